#pragma once
#include <functional>

#include "logicGame/data/GameData.h"
#include "logicGame/event/UsersEvent.h"
#include "platform/core/EventDispatcher.h"

class FallTracks;

// What the turn controller needs of the board view: the player's requests as events, the board's
// input gate, the hint, and the playing of a fall. The on-screen board and the headless board both
// answer it.
class IFieldView {
  public:
    using UsersDispatcher = platform::EventDispatcher<UsersEvent, UsersEvent::Type>;

    virtual ~IFieldView() = default;

    // "change position", "use_booster", "add_secondary_award" (and "select_cell", which the
    // controller does not follow).
    virtual UsersDispatcher& usersEvents() = 0;
    // Every piece to its cell.
    virtual void reDraw() = 0;
    // The board's touch input on or off.
    virtual void setActive(bool on) = 0;
    // The hint on the pieces of one possible move, and its end.
    virtual void initPossibleCombination(const GameData::CellList& cells) = 0;
    virtual void destroyPossibleAnimation() = 0;
    // Plays the tracks step after step and calls back once at the end. The tracks are the model's
    // own and stay as they are until the callback has run. The callback is the controller's one for
    // every fall; a view that calls it later keeps a copy.
    virtual void fullDown(const FallTracks& tracks, const std::function<void()>& callback) = 0;
};
