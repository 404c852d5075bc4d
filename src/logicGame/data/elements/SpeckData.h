#pragma once
#include <memory>

#include "logicGame/event/SpeckEvent.h"
#include "platform/core/EventDispatcher.h"

struct DeletedInfo;

// One piece record of the board model. Its id is its index in the model's piece list and in the
// board view's list of piece views; records are appended for new pieces and never reused. Every
// change a view must show goes out at once on the static dispatcher, keyed by the id.
class SpeckData {
  public:
    using Dispatcher = platform::EventDispatcher<SpeckEvent, int>;

    // Made when the board model is built and dropped at its end; events sent without one reach
    // nobody.
    static void intiDispatcher();
    static void destroyDispatcher();
    static Dispatcher* dispatcher() { return _dispatcher.get(); }

    // Lives and fuse initialised for the code; on the board, not takeable.
    SpeckData(int id, int code, int row, int column);

    int id() const { return _id; }
    // The piece code; the model writes it without an event.
    int type = -1;
    int cI = -1;
    int cJ = -1;
    int lives = 1;
    // The piece is off the board.
    bool empty = false;
    // Appended for a new piece and not yet placed (between addNew and create or putOn).
    bool canTake = false;
    bool move = true;

    // A barrel's fuse in moves, -1 for any other kind.
    int gameCounter() const { return _gameCounter; }
    // The first write after the fuse was initialised is swallowed, so a barrel loses no count on
    // the move that brought it onto the board; the event goes out either way.
    void setGameCounter(int value);
    bool isNewForCounter() const { return _isNewForCounter; }

    void create(int row, int column, int code);
    void addNew();
    void putOn(int row, int column);
    void changePlace(int row, int column);
    void setCellCoords(int row, int column);
    void back();
    void removeLife();
    void convertGem();
    void convertBox();
    void conversion(const DeletedInfo& info);
    void remixType(int code);
    void remove();
    void deleteSpeck(const DeletedInfo& info);

  private:
    void initLivesAndFuse();
    void initFuse();
    void send(SpeckEvent::Change change, const DeletedInfo* info = nullptr, int ci = -1, int cj = -1) const;

    static inline std::unique_ptr<Dispatcher> _dispatcher;

    int _id;
    int _gameCounter = -1;
    bool _isNewForCounter = false;
};
