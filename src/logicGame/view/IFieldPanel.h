#pragma once
#include <memory>
#include <optional>

#include "logicGame/view/animations/LineBlastMarks.h"
#include "platform/display/Geometry.h"

class GameData;
class VSpeck;
namespace platform {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace platform

// What the piece views and the board's effects need of the board view that shows them: the board
// itself (effects and flying pieces stand on it, above its layers), its cells and pieces by number,
// its model, the cell centres and the centre of its frame. The board view installs itself while it
// lives; with no board the views and effects start nothing.
//
// The marks of the strip blasts running on the board belong to the board: a new board starts with
// none, and the blasts still running when the board goes end with it and clear their marks.
class IFieldPanel {
  public:
    IFieldPanel() : _lineBlasts(std::make_shared<LineBlastMarks>()) {}
    virtual ~IFieldPanel() {
        if (_current == this) _current = nullptr;
    }
    IFieldPanel(const IFieldPanel&) = delete;
    IFieldPanel& operator=(const IFieldPanel&) = delete;

    // The board view as a display object.
    virtual platform::DisplayObjectContainer& fieldView() = 0;
    // The first-layer view of a cell, by row and column or by number; null off the board. It stands
    // at (column * 100, row * 100) among the piece views.
    virtual platform::DisplayObject* getCellByCoords(int i, int j) = 0;
    virtual platform::DisplayObject* getCellById(int n) = 0;
    // The piece view of a piece id, null for an id without one.
    virtual VSpeck* getSpeckById(int id) = 0;
    virtual GameData* modelDataGame() = 0;
    // The centre of the board's frame, in the board view's coordinates.
    virtual platform::Point getCenterOfLayer() = 0;
    // The centre of a cell where the piece views stand, none for a cell off the board.
    virtual std::optional<platform::Point> cellCentre(int i, int j) const = 0;

    const std::shared_ptr<LineBlastMarks>& lineBlasts() const { return _lineBlasts; }

    static IFieldPanel* instance() { return _current; }
    // nullptr uninstalls; a board uninstalls itself when it goes.
    static void install(IFieldPanel* board) { _current = board; }

  private:
    std::shared_ptr<LineBlastMarks> _lineBlasts;
    static inline IFieldPanel* _current = nullptr;
};
