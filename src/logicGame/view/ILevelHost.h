#pragma once

namespace platform {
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

    static ILevelHost* current() { return _current; }
    // nullptr uninstalls; a host uninstalls itself before it goes.
    static void install(ILevelHost* host) { _current = host; }

  private:
    static inline ILevelHost* _current = nullptr;
};
