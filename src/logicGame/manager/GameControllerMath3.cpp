#include "logicGame/manager/GameControllerMath3.h"

#include <array>
#include <utility>

#include "AppLog.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/elements/CellData.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/event/LogicGameEvent.h"
#include "logicGame/event/UsersEvent.h"
#include "logicGame/manager/IFieldView.h"
#include "logicGame/manager/ILevelScreen.h"

GameControllerMath3::GameControllerMath3(GameData& model, IFieldView& fieldView, ILevelScreen& levelScreen)
    : _modelDataGame(&model),
      _fieldView(&fieldView),
      _levelScreen(&levelScreen),
      _fallsPlayed(_life.guard([this] { onFullDownComplete(); })) {
    _listeners.push_back(model.logicEvents().add(LogicGameEvent::CHANGE_STATE,
                                                 [this](const LogicGameEvent& e) { onChangeState(e); }));
    IFieldView::UsersDispatcher& users = fieldView.usersEvents();
    _listeners.push_back(
        users.add(UsersEvent::CHANGE_POSITION, [this](const UsersEvent& e) { onRearrange(e); }));
    _listeners.push_back(
        users.add(UsersEvent::USE_BOOSTER, [this](const UsersEvent& e) { onUseBooster(e); }));
    _listeners.push_back(
        users.add(UsersEvent::ADD_SECONDARY_AWARD, [this](const UsersEvent& e) { onAddSecondaryAward(e); }));
}

GameControllerMath3::~GameControllerMath3() {
    destroy();
}

void GameControllerMath3::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    _listeners.clear();
    _interval.cancel();
    _intervalState = -1;
    _noMovesLoss.cancel();
    // A fall the board view is still playing must not call into a controller that is gone.
    _life.revoke();
}

void GameControllerMath3::start() {
    setState(stSTART);
}

int GameControllerMath3::pendingState() const {
    return _interval.pending() ? _intervalState : -1;
}

// ---- Transitions ----------------------------------------------------------------------------------

void GameControllerMath3::setStateAfterTime(int state, int delayMs, int arg1, int arg2) {
    if (_destroyed) return;
    _interval.cancel();
    _intervalState = state;
    _intervalArgs = {arg1, arg2};
    // The call carries only the controller, small enough for the clock to keep without allocating;
    // destroy() cancels it.
    _interval = platform::Clocks::runtime().afterMs(delayMs, [this] {
        const int next = std::exchange(_intervalState, -1);
        setState(next, _intervalArgs[0], _intervalArgs[1]);
    });
}

void GameControllerMath3::setState(int state, int arg1, int arg2) {
    if (_destroyed) return;
    GameData& model = *_modelDataGame;
    switch (state) {
        case stSTART:
            _fieldView->reDraw();
            checkPossibleMove();
            // Uses up the first write of the starting barrels' fuses; nothing runs out at the start.
            model.checkEndGameCounters();
            setStateAfterTime(stWAIT, DELAY_START);
            break;
        case stWAIT:
            _fieldView->setActive(true);
            break;
        case stPERMUTATION:
            _boosterTurn = false;
            model.changePlace(arg1, arg2);  // answers stCHANGE or stNOCHANGE inside
            break;
        case stNOCHANGE:
            _levelScreen->playEffect("SwitchNegative1");
            setStateAfterTime(stWAIT, DELAY_NOCHANGE);
            break;
        case stCHANGE: {
            _levelScreen->pause();
            _levelScreen->playEffect("Switch1");
            _fieldView->setActive(false);
            _fieldView->destroyPossibleAnimation();
            if (MovesCounterHelper* counter = model.infoMoves())
                counter->setMovesCount(counter->movesCount() + 1);
            CellData::reset();
            // The counter never goes below 0, and a timed level counts seconds there, not moves.
            if (!model.levelInfo().isOnTime() && _levelScreen->moves() > 0)
                _levelScreen->setMoves(_levelScreen->moves() - 1);
            setStateAfterTime(stDELETE, DELAY_DELETE, arg1, arg2);
            break;
        }
        case stDELETE: {
            if (_levelScreen->hideAfterChange()) _levelScreen->clearTutorial();
            const std::array<int, 2> cells{arg1, arg2};
            model.deleteGroupsCollection(cells);  // answers stDOWN, stEND_DELETE or stNO_DELETE
            break;
        }
        case stDOWN:
            _fieldView->fullDown(model.allTracks, _fallsPlayed);
            break;
        case stEND_DELETE:
            _levelScreen->clearTutorial();
            CellData::reset();
            if (++_cascadeWaves < MAX_CASCADE_WAVES) {
                setStateAfterTime(stDELETE, DELAY_CASCADE);
            } else {
                AppLog::tr("[GameControllerMath3] the cascade stopped after", _cascadeWaves,
                           "waves; the board does not settle");
                setStateAfterTime(stNO_DELETE, DELAY_CASCADE);
            }
            break;
        case stNO_DELETE:
            _cascadeWaves = 0;
            _levelScreen->resume();
            CellData::reset();
            setStateAfterTime(stWAIT, DELAY_WAIT);
            checkPossibleMove();
            // Fuses burn down on swap turns only.
            if (!_boosterTurn)
                if (MovesCounterHelper* counter = model.infoMoves())
                    counter->setEndGameCounter(model.checkEndGameCounters());
            // The end check may set off the last bombs at once: their stUSE_BOOSTER runs inside it
            // and replaces the armed stWAIT, and the flag cleared below makes that wave's turn end as
            // no booster turn.
            _levelScreen->checkEndGame();
            if (_levelScreen->isResultDecided()) _noMovesLoss.cancel();
            _boosterTurn = false;
            break;
        case stBOOSTER:
            _fieldView->setActive(false);
            CellData::reset();
            // Answers stUSE_BOOSTER inside; a refused booster names no state, and the board would
            // stay without input.
            if (!model.applyBooster(arg1, arg2)) setStateAfterTime(stWAIT, 0);
            break;
        case stUSE_BOOSTER:
            _fieldView->setActive(false);
            _boosterTurn = true;
            setStateAfterTime(stDELETE, 0);
            break;
        default:
            // The reserved codes are requested by nobody; one arriving anyway changes nothing.
            AppLog::tr("[GameControllerMath3] setState :: no action for state", state);
            return;
    }
    _currentState = state;
    if (state == stWAIT) _levelScreen->onControllerWait();
}

// ---- Events ---------------------------------------------------------------------------------------

void GameControllerMath3::onChangeState(const LogicGameEvent& e) {
    AppLog::tr("[GameControllerMath3] onChangeState", e.data());
    setState(e.data(), e.idCell1(), e.idCell2());
}

bool GameControllerMath3::requestPending() const {
    const int pending = pendingState();
    return pending == stPERMUTATION || pending == stBOOSTER;
}

void GameControllerMath3::onRearrange(const UsersEvent& e) {
    if (requestPending()) {
        AppLog::tr("[GameControllerMath3] onRearrange :: ignored, a request is pending");
        return;
    }
    setStateAfterTime(stPERMUTATION, DELAY_PERMUTATION, e.idCell1(), e.idCell2());
}

void GameControllerMath3::onUseBooster(const UsersEvent& e) {
    // Only between turns: the booster's transition would otherwise replace the running turn's next one.
    if (!gameIsWait() || requestPending()) {
        AppLog::tr("[GameControllerMath3] onUseBooster :: ignored, a turn runs or a request is pending");
        return;
    }
    setStateAfterTime(stBOOSTER, DELAY_BOOSTER, e.idCell1(), e.data().boosterId);
}

void GameControllerMath3::onAddSecondaryAward(const UsersEvent& e) {
    // The model answers stUSE_BOOSTER after the last cell of a hamster award; the others only
    // convert pieces.
    _modelDataGame->applyAwardForSecondaryTask(e.idCell1(), e.data().awardId, e.data().isLast);
}

void GameControllerMath3::onFullDownComplete() {
    GameData& model = *_modelDataGame;
    if (model.hasActiveDynamites()) {
        CellData::reset();
        model.explodeDynamites();  // answers as after stDELETE
        return;
    }
    model.allTracks.clear();
    setStateAfterTime(stEND_DELETE, DELAY_AFTER_FALL);
}

// ---- Possible moves -------------------------------------------------------------------------------

void GameControllerMath3::checkPossibleMove() {
    GameData& model = *_modelDataGame;
    GameData::CellList& cells = _possibleMove;
    model.getRandomPossibleCombination(cells);
    if (cells.empty()) {
        AppLog::tr("[GameControllerMath3] Oops, no possible combination! Try remix!");
        _levelScreen->playEffect("AlmazPerevorot");
        model.remix();
        model.getRandomPossibleCombination(cells);
    }
    if (cells.empty()) {
        AppLog::tr("[GameControllerMath3] It is The END!");
        armNoMovesLoss();
        return;
    }
    // The board can be played again: an earlier verdict of no moves is void.
    _noMovesLoss.cancel();
    _fieldView->initPossibleCombination(cells);
}

void GameControllerMath3::armNoMovesLoss() {
    // One verdict at a time: a later stuck check keeps the first one's moment.
    if (_noMovesLoss.pending()) return;
    _noMovesLoss = platform::Clocks::global().delayedCall(NO_MOVES_LOSS_DELAY, _life.guard([this] {
        if (_levelScreen->isResultDecided()) return;
        _levelScreen->looseGameNoPossibleMoves();
    }));
}
