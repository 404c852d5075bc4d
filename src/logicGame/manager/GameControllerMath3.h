#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"

class CellData;
class GameData;
class IFieldView;
class ILevelScreen;
class LogicGameEvent;
class UsersEvent;

// The turn controller of a level. It steps the board model through a turn: it asks it to swap, to
// remove groups, to apply a booster or an award; it hands the fall tracks to the board view; it
// paces the steps with short fixed delays; it switches the board's input; and at the end of every
// turn it checks that a move is still possible and hands the end-of-turn decision to the level.
//
// The model names most states by its "game change state" event, and the controller runs those at
// once, often inside the model's own call. The controller's own transitions wait on one-shot runtime
// timers, and at most one of them is pending: a newer one replaces it.
//
// Its state codes are public so that the board model can name the controller's next state before
// and without knowing the controller itself.
class GameControllerMath3 {
  public:
    // Named by the board model.
    static constexpr int stCHANGE = 1;        // a swap was accepted (both cell numbers come along)
    static constexpr int stNOCHANGE = 2;      // a swap was refused; both pieces went back
    static constexpr int stDOWN = 3;          // fall tracks are ready to play
    static constexpr int stEND_DELETE = 5;    // nothing fell, or a fall was played: look again
    static constexpr int stNO_DELETE = 6;     // nothing is left to remove: the turn ends
    static constexpr int stUSE_BOOSTER = 22;  // a booster, an award or the last bombs are on the board
    // Entered by the controller itself.
    static constexpr int stDELETE = 4;  // find and remove groups
    static constexpr int stSTART = 10;
    static constexpr int stWAIT = 11;
    static constexpr int stPERMUTATION = 12;
    static constexpr int stBOOSTER = 21;
    // Reserved: no part of the game requests them.
    static constexpr int stCOMPLETE = 15;
    static constexpr int stCLOSE_LEVEL = 20;
    static constexpr int stCANT_USE_BOOSTER = 23;
    static constexpr int stDETONATE_BOMBS = 24;
    static constexpr int stAWARDING_FOR_SECONDARY_TASK = 24;

    // The controller's own delays, in milliseconds.
    static constexpr int DELAY_PERMUTATION = 50;  // before a requested swap is judged
    static constexpr int DELAY_NOCHANGE = 50;     // before input returns after a refused swap
    static constexpr int DELAY_DELETE = 200;      // before removal starts after an accepted swap
    static constexpr int DELAY_AFTER_FALL = 100;  // after a played fall
    static constexpr int DELAY_CASCADE = 300;     // between cascade waves
    static constexpr int DELAY_WAIT = 100;        // before input returns at the end of a turn
    static constexpr int DELAY_BOOSTER = 200;     // before a requested booster acts
    static constexpr int DELAY_START = 400;       // after the start
    // A turn ends after this many cascade waves even if the board still holds runs: a level whose
    // refills keep making runs would otherwise never give the board back.
    static constexpr int MAX_CASCADE_WAVES = 100;
    // The no-moves loss waits this long on the global clock.
    static constexpr double NO_MOVES_LOSS_DELAY = 5.0;

    // The model and both views must outlive the controller, or its destroy must come first.
    GameControllerMath3(GameData& model, IFieldView& fieldView, ILevelScreen& levelScreen);
    ~GameControllerMath3();
    GameControllerMath3(const GameControllerMath3&) = delete;
    GameControllerMath3& operator=(const GameControllerMath3&) = delete;

    // Enters stSTART. Called once, right after construction.
    void start();
    // Runs the state's action at once and then records it as the current state. The arguments are
    // the two cells of a swap, a cell and a booster id for stBOOSTER, or -1.
    void setState(int state, int arg1 = -1, int arg2 = -1);
    // No turn is running: the current state is stWAIT.
    bool gameIsWait() const { return _currentState == stWAIT; }
    int currentState() const { return _currentState; }
    // The running turn came from a booster, an award or the last bombs rather than from a swap.
    bool boosterTurn() const { return _boosterTurn; }
    // The state the pending transition will enter, -1 when none is pending.
    int pendingState() const;
    bool noMovesLossPending() const { return _noMovesLoss.pending(); }

    // Stops listening, cancels the pending transition and the pending no-moves loss. Nothing of the
    // controller runs afterwards. Safe to call twice.
    void destroy();

  private:
    void setStateAfterTime(int state, int delayMs, int arg1 = -1, int arg2 = -1);
    void onChangeState(const LogicGameEvent& e);
    void onRearrange(const UsersEvent& e);
    void onUseBooster(const UsersEvent& e);
    void onAddSecondaryAward(const UsersEvent& e);
    void onFullDownComplete();
    // A request of the player waits for its transition; a second one must not take its place.
    bool requestPending() const;
    void checkPossibleMove();
    void armNoMovesLoss();

    GameData* _modelDataGame;
    IFieldView* _fieldView;
    ILevelScreen* _levelScreen;
    int _currentState = -1;
    bool _boosterTurn = false;
    bool _destroyed = false;
    int _cascadeWaves = 0;  // of the running turn

    platform::CallHandle _interval;  // the pending transition
    int _intervalState = -1;         // and the state it enters
    std::array<int, 2> _intervalArgs{-1, -1};
    // The possible move of the last check, kept for its buffer.
    std::vector<CellData*> _possibleMove;
    platform::CallHandle _noMovesLoss;
    std::vector<platform::Subscription> _listeners;
    platform::LifeToken _life;
    // Made once: a guarded callback is too large for std::function's own storage, and every fall
    // hands it to the view.
    std::function<void()> _fallsPlayed;
};
