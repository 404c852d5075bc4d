#pragma once
#include <optional>

#include "platform/display/Geometry.h"

class VCellFirstLayer;
namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Juggler;
}  // namespace platform

// What the board's views need of the level screen that hosts them: the screen itself (score popups
// and the prism chain stand on top of it), the level's own clock (break clips and effects run on it
// and stop with the level), the score shown by the score panel, and the task panels' counters. The
// level screen installs itself while it lives; tests install a stand-in. With no host the views
// show their changes at once and count nothing.
class ILevelHost {
  public:
    virtual ~ILevelHost() = default;

    virtual platform::DisplayObjectContainer* levelScreen() = 0;
    virtual platform::Juggler* levelClock() = 0;
    // The total the score panel shows; writing it moves the stars and the score target.
    virtual int score() const = 0;
    virtual void setScore(int score) = 0;
    // Adds to the task item of the target id on the main and secondary task panels; an id without
    // an item is ignored.
    virtual void updateCounter(int targetId, int amount) = 0;

    // Where the pieces' flights end and the extra-moves badges go. A host without these panels keeps
    // the defaults: removed pieces find no item to fly to, and a badge brings its moves without a
    // flight.
    // The screen position of the open item of a target id on the main task panel, else on the
    // secondary one; none when neither holds an item for it that is not complete yet.
    virtual std::optional<platform::Point> getItemCoords(int /*targetId*/) { return std::nullopt; }
    // The screen position of the score panel's chest icon.
    virtual std::optional<platform::Point> getChestCoords() { return std::nullopt; }
    // Shows the count of the chests destroyed in this play on the score panel.
    virtual void updateChestCount() {}
    // The moves counter, into which an extra-moves badge moves for its flight, and its text field,
    // where the flight ends.
    virtual platform::DisplayObjectContainer* movesPanel() { return nullptr; }
    virtual platform::DisplayObject* getMovesDO() { return nullptr; }
    // More moves (or seconds on a timed level) for the play.
    virtual void addMoves(int /*n*/) {}
    // Whether the level's tutorial lets the player swap these two cells; a level without a tutorial
    // step lets every pair.
    virtual bool isObjectsReady(const VCellFirstLayer& /*a*/, const VCellFirstLayer& /*b*/) { return true; }

    static ILevelHost* current() { return _current; }
    // The running level's clock, null with no host.
    static platform::Juggler* currentClock() { return _current ? _current->levelClock() : nullptr; }
    // nullptr uninstalls; a host uninstalls itself before it goes.
    static void install(ILevelHost* host) { _current = host; }

  private:
    static inline ILevelHost* _current = nullptr;
};
