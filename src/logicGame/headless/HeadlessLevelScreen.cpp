/*
 * Runs the rules around a board played without a screen: moves or seconds left, targets, the
 * secondary award, the tutorial and the result. begin starts the tutorial and the clock; after
 * that checkEndGame is the centre, asking LevelEndRules what comes next and acting on it. An award
 * or the bombs change the board and leave the decision to a later check, while a win or loss sets
 * _status, which closes the level for good. Timed shots and the countdown call back into this
 * object, so their handles are kept and cancelled on destruction.
 */
#include "logicGame/headless/HeadlessLevelScreen.h"

#include <algorithm>

#include "AppLog.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/headless/HeadlessBoardView.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/manager/LevelEndRules.h"
#include "utils/ArrayHelper.h"
#include "utils/ConvertHelper.h"

namespace {

// The secondary task's award shots take this long to reach their cells; the cat's lightning one
// second more.
constexpr double SHOT_SECONDS = 0.5;
constexpr double LIGHTNING_SECONDS = 1.0;

}  // namespace

HeadlessLevelScreen::HeadlessLevelScreen(GameData& model, HeadlessBoardView& view)
    : _model(&model), _view(&view) {
    const LevelInfoData& level = model.levelInfo();
    _timed = level.isOnTime();
    // One counter serves both kinds of level: seconds when timed, moves otherwise.
    _moves = _timed ? level.timeLimit() : level.moveLimit();
    _targets = TaskRules::distinctById(TaskRules::mainTargets(level));
    // One secondary target and its award are drawn as the level screen's panel draws them.
    const bool tutorial = level.levelInfoObj()->contains("tutor_steps");
    if (const auto task = TaskRules::drawSecondaryTask(level, true, tutorial)) {
        _secondary = {task->target};
        _awardIdx = task->awardIdx;
    }
    // The panel is shared through ChestHelper, so the newest screen takes it over.
    ChestHelper::setSecondaryTaskPanel(this);
    view.onAddMoves = [this](int n) { addMoves(n); };
}

// The view must still be alive here, as its hook is reset. Timers are cancelled because their
// callbacks hold this. The panel is cleared only if it is still this one, so a newer screen's
// registration survives.
HeadlessLevelScreen::~HeadlessLevelScreen() {
    _countdown.cancel();
    for (platform::CallHandle& h : _shots) h.cancel();
    _view->onAddMoves = nullptr;
    if (ChestHelper::secondaryTaskPanel() == this) ChestHelper::setSecondaryTaskPanel(nullptr);
}

void HeadlessLevelScreen::begin() {
    if (_model->levelInfo().levelInfoObj()->contains("tutor_steps")) {
        _tutorial.emplace(*_model->levelInfo().levelInfoObj());
        nextTutorialStep();
    }
    if (_timed) startCountdown();
}

// ---- Counters -----------------------------------------------------------------------------------

int HeadlessLevelScreen::score() const {
    return _view->score();
}

int HeadlessLevelScreen::stars() const {
    const auto& thresholds = _model->levelInfo().scoreTargets();
    if (!thresholds) return 0;
    // Counts the thresholds reached, equality included: with 1000, 2000 and 3000, a score of 2000
    // gives 2 stars. A level without thresholds gives 0, so its main task cannot complete.
    return static_cast<int>(
        std::count_if(thresholds->begin(), thresholds->end(), [this](int t) { return score() >= t; }));
}

int HeadlessLevelScreen::targetCount(const Target& t) const {
    int n = 0;
    if (t.id == StaticData::SCORE)
        n = score();
    else if (t.id == StaticData::STARS)
        n = stars();
    else
        n = _view->counted(t.id);
    // Capped at the need: 14 counted of 10 needed shows 10, and targetMet still holds.
    return std::min(n, t.need);
}

bool HeadlessLevelScreen::mainTaskComplete() const {
    // At least one star is required besides the targets; with an empty target list the star alone
    // decides.
    return stars() >= 1 &&
           std::all_of(_targets.begin(), _targets.end(), [this](const Target& t) { return targetMet(t); });
}

bool HeadlessLevelScreen::secondaryTaskComplete() const {
    // The empty check matters, since all_of is true for an empty list and a level without a
    // secondary task would otherwise earn an award.
    return !_secondary.empty() && std::all_of(_secondary.begin(), _secondary.end(),
                                              [this](const Target& t) { return targetMet(t); });
}

void HeadlessLevelScreen::addMoves(int n) {
    if (isResultDecided()) return;
    if (!_timed) {
        _moves += n;
        return;
    }
    // Seconds come only while the task is open; a running countdown goes on from the new value.
    if (mainTaskComplete()) return;
    _moves += n;
    // Only a clock that ran out needs a restart; a running or paused one picks up the new value at
    // its next tick.
    if (_clockOut) {
        _clockOut = false;
        startCountdown();
    }
}

// ---- The countdown of a timed level -------------------------------------------------------------

void HeadlessLevelScreen::startCountdown() {
    if (!_timed || isResultDecided() || _bombsAsked) return;
    // Cancelling first keeps a single timer, so two calls cannot make the seconds run double.
    _countdown.cancel();
    _countdownRunning = true;
    _countdown = platform::Clocks::runtime().everyMs(1000, 0, [this] { onSecond(); });
}

void HeadlessLevelScreen::stopCountdown() {
    _countdown.cancel();
    _countdownRunning = false;
}

void HeadlessLevelScreen::pause() {
    // Only the timer stops. _countdownRunning stays set, which is how resume tells a paused clock
    // from one that ended. The part of a second already passed is lost, as resume starts a full
    // one.
    if (_countdownRunning) _countdown.cancel();
}

void HeadlessLevelScreen::resume() {
    if (_countdownRunning && !_countdown.pending()) startCountdown();
}

// From 2 the first tick leaves 1 and returns; the second reaches 0, stops the clock and marks the
// time-out.
void HeadlessLevelScreen::onSecond() {
    if (_moves > 0) --_moves;
    if (_moves > 0) return;
    stopCountdown();
    _clockOut = true;
    // With the board waiting the end is decided now; otherwise the end of the running turn or award
    // decides it, or the controller's next wait when it is between two steps.
    _timeOutPending = true;
    if (_controller && _controller->gameIsWait() && _controller->pendingState() == -1 && !_awardFlying)
        checkEndGame();
}

void HeadlessLevelScreen::onControllerWait() {
    if (_timeOutPending && !_awardFlying) checkEndGame();
}

// ---- The end of a turn --------------------------------------------------------------------------

void HeadlessLevelScreen::checkEndGame() {
    if (isResultDecided()) return;
    // As on the screen, the tutorial moves on before a flying award puts the decision off.
    nextTutorialStep();
    if (_awardFlying) return;
    // Cleared only past the flying check, so a time-out that meets an award in flight stays
    // pending.
    _timeOutPending = false;

    const MovesCounterHelper* counters = _model->infoMoves();
    // The clock counts as gone once it ran out or the bombs were asked for, and a secondary task
    // already paid reads as incomplete, so neither can trigger its action twice.
    const LevelEndRules::Decision d =
        LevelEndRules::decide({.timed = _timed,
                               .clockExists = !_clockOut && !_bombsAsked,
                               .moves = _moves,
                               .mainComplete = mainTaskComplete(),
                               .secondaryComplete = !_secondaryDone && secondaryTaskComplete(),
                               .barrelOut = counters && counters->endGameCounter().has_value()});
    switch (d.action) {
        case LevelEndRules::Action::Award:
            // Set before the delivery, because deliverAward calls back into checkEndGame when it
            // finds no cell and would otherwise come here again.
            _secondaryDone = true;
            ChestHelper::setCanAdd(true);
            deliverAward();
            return;
        case LevelEndRules::Action::Bombs:
            stopCountdown();
            _bombsAsked = true;
            // The remainder is saved before the bombs use it up: with 7 left, leftAtWin gives 7
            // whatever movesAfter is. The later win skips its own save because _bombsAsked is set.
            _leftWhenMet = _moves;
            _moves = d.movesAfter;
            _touchable = false;
            _model->addAndBlowBombs(d.bombs);
            return;
        case LevelEndRules::Action::Win:
            if (!_bombsAsked) _leftWhenMet = _moves;
            win();
            return;
        case LevelEndRules::Action::OutOfMoves:
            // The bot buys nothing: the out-of-moves window loses.
            lose(d.counters ? StaticData::STATUS_LOOSE_BAD_MOVE.data()
                            : StaticData::STATUS_LOOSE_NO_MOVES.data());
            return;
        case LevelEndRules::Action::PlayOn:
            return;
    }
}

void HeadlessLevelScreen::looseGameNoPossibleMoves() {
    // The message window's only button loses the level.
    lose(StaticData::STATUS_LOOSE_EXIT.data());
}

void HeadlessLevelScreen::win() {
    stopCountdown();
    _status = StaticData::STATUS_WIN;
    const LevelInfoData& level = _model->levelInfo();
    _best = LevelEndRules::bestResult(level.complete(), score(), stars());
    // A chest already granted on this level is drawn for nothing, as on the screen.
    const bool granted = _best.value("chest", 0) == 1;
    nlohmann::json& wins = _model->levelInfo().chestWins();
    // Empties the chest counter one by one; the decrement also runs after continue. A counter of 2
    // means two draws, and a draw without a prize adds nothing.
    for (; ChestHelper::chestCounter() > 0; ChestHelper::setChestCounter(ChestHelper::chestCounter() - 1)) {
        if (granted) continue;
        if (auto prize = LevelEndRules::drawChestPrize(level.randomChest()))
            wins.push_back(std::move(*prize));
    }
}

// The first result stands, so a loss reported after a win changes nothing. The status must be
// null-terminated, as it is copied into a string.
void HeadlessLevelScreen::lose(const char* status) {
    if (isResultDecided()) return;
    stopCountdown();
    _status = status;
}

const nlohmann::json& HeadlessLevelScreen::chestWins() const {
    return _model->levelInfo().chestWins();
}

// ---- The secondary task's award -----------------------------------------------------------------

void HeadlessLevelScreen::deliverAward() {
    // The award index counts from 0 and booster ids from 1, so index 0 gives id 1.
    const int awardId = _awardIdx + 1;
    const GameData::CellList picked =
        _model->getRandomNormalCells(awardId == StaticData::BOOSTER_ID_CAT ? 1 : 3);
    // With nowhere to land, the award counts as delivered and the end is decided at once.
    if (picked.empty()) {
        _refreshView = true;
        checkEndGame();
        return;
    }
    std::vector<int> cells;
    for (const CellData* c : picked) cells.push_back(c->id());
    _touchable = false;
    _awardFlying = true;
    shootAward(awardId, std::move(cells), 0);
}

// Shots fly one after another, each landing scheduling the next: three cells are reached after
// 0.5, 1.0 and 1.5 seconds, while the cat's single shot takes 1.5. The list must not be empty, as
// next is used as an index.
void HeadlessLevelScreen::shootAward(int awardId, std::vector<int> cells, size_t next) {
    const double flight =
        awardId == StaticData::BOOSTER_ID_CAT ? SHOT_SECONDS + LIGHTNING_SECONDS : SHOT_SECONDS;
    // Drops handles that are done, so the list holds little more than the shot in flight.
    std::erase_if(_shots, [](const platform::CallHandle& h) { return !h.pending(); });
    _shots.push_back(platform::Clocks::global().delayedCall(flight, [this, awardId, cells, next] {
        const bool last = next + 1 == cells.size();
        // Relayed while _awardFlying is still set, so a checkEndGame reached from here puts its
        // decision off until the last shot has landed.
        _view->relayAward(cells[next], awardId, last);
        if (!last) {
            shootAward(awardId, cells, next + 1);
            return;
        }
        _refreshView = true;
        _touchable = !_bombsAsked;
        _awardFlying = false;
        // After a hamster award no check is made here; a pending time-out is then taken up at the
        // controller's next wait or the next turn's end.
        if (awardId != StaticData::BOOSTER_ID_HAMSTER) checkEndGame();
    }));
}

// ---- Tutorial -----------------------------------------------------------------------------------

void HeadlessLevelScreen::nextTutorialStep() {
    if (!_tutorial) return;
    // While steps remain, the tutorial is kept. Once finished it is closed on the level and
    // dropped, so later calls return at the top.
    if (_tutorial->next(_model, mainTaskComplete()) != TutorialSteps::Next::Finished) return;
    TutorialSteps::end(_model->levelInfo());
    _tutorial.reset();
}

bool HeadlessLevelScreen::hideAfterChange() const {
    return _tutorial && _tutorial->currentHas("hide_after_change");
}

// No overlay to take away: the step's refills run on until the next step, as on the screen.
void HeadlessLevelScreen::clearTutorial() {}
