/*
 * Plays a level without a screen by feeding swaps to the board view and moving a virtual clock
 * whenever the game has something scheduled. The constructor loads the level and wires model,
 * view, screen and controller together; if the load fails those pointers stay null, and the public
 * queries test ok() first. Each step lets the player's thinking time pass, picks a swap, requests
 * it, runs the clock until the board waits again and records a Turn. The clocks and the log switch
 * are shared with the rest of the program, so they are replaced on construction and restored on
 * destruction.
 */
#include "logicGame/headless/HeadlessPlay.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "AppLog.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/businessLogic/TaskRules.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/headless/HeadlessBoardView.h"
#include "logicGame/headless/HeadlessLevelScreen.h"
#include "logicGame/manager/GameControllerMath3.h"

namespace {

// A play that keeps running without ever waiting for the player has lost its way.
constexpr int64_t SETTLE_LIMIT_MICROS = 600'000'000;

// The row distance and the column distance must add up to 1: (2,3) and (2,4) pass, the diagonal
// (2,3) and (3,4) gives 2, and a cell paired with itself gives 0.
bool neighbours(const CellData& a, const CellData& b) {
    return std::abs(a.coordI() - b.coordI()) + std::abs(a.coordJ() - b.coordJ()) == 1;
}

// The header writes the array size as a plain 3. If the rules' maximum changed alone, snapshot()
// would quietly cut the target list, so the build stops here instead.
static_assert(std::tuple_size_v<decltype(HeadlessPlay::Targets::items)> == TaskRules::MAX_MAIN_TARGETS);

// Three cells that stand in a row or a column, one after the other, in any order.
bool consecutive(std::array<std::pair<int, int>, 3> cells) {
    // Pairs sort by row, then by column, so (4,2), (4,4), (4,3) become columns 2, 3, 4 of row 4,
    // and one comparison per direction is enough. A repeated cell fails the +1 steps.
    std::sort(cells.begin(), cells.end());
    const auto [i0, j0] = cells[0];
    const auto [i1, j1] = cells[1];
    const auto [i2, j2] = cells[2];
    return (i0 == i1 && i1 == i2 && j1 == j0 + 1 && j2 == j1 + 1) ||
           (j0 == j1 && j1 == j2 && i1 == i0 + 1 && i2 == i1 + 1);
}

}  // namespace

// The earlier clocks and the log switch are read in the initialiser list, before the body replaces
// them. The clock and the random scope are in place before the level loads and the game objects
// are built, so whatever those schedule or draw through the shared access points belongs to this
// play.
HeadlessPlay::HeadlessPlay(std::shared_ptr<nlohmann::json> record, uint64_t seed, Options options)
    : _options(options),
      _seed(seed),
      _random(std::make_shared<platform::SeededRandom>(seed)),
      _record(std::move(record)),
      _previousRuntime(&platform::Clocks::runtime()),
      _previousGlobal(&platform::Clocks::global()),
      _logWasKept(AppLog::keeping()) {
    // Lines dropped after every turn need not be built at all.
    if (!_options.keepLog) AppLog::setKeeping(false);
    platform::Clocks::setRuntime(&_clock);
    platform::Clocks::setGlobal(&_clock);
    LevelInfoData::Loaded loaded = LevelInfoData::load(_record, 0);
    // Returning here leaves _model null, which is what ok() tests. The object is still fully
    // constructed, so the destructor runs and puts the clocks and the log switch back.
    if (!loaded) {
        _error = loaded.error;
        return;
    }
    _level = loaded.level;
    _model = std::make_unique<GameData>(*_level);
    _view = std::make_unique<HeadlessBoardView>(*_model);
    _screen = std::make_unique<HeadlessLevelScreen>(*_model, *_view);
    _controller = std::make_unique<GameControllerMath3>(*_model, *_view, *_screen);
    // Screen and controller need each other: the controller takes the screen by reference when it
    // is built, so the screen gets its controller afterwards.
    _screen->setController(_controller.get());
    // The turns' records grow without moving for a play of the usual length.
    _turns.reserve(static_cast<size_t>(std::clamp(_options.turns, 0, 1000)));
}

HeadlessPlay::~HeadlessPlay() {
    // The level screen's teardown order: the controller, the views, then the model.
    _controller.reset();
    _screen.reset();
    _view.reset();
    _model.reset();
    // The shared instance is dropped only while it is still this play's level; one that has been
    // set since then is left alone.
    if (_level && LevelInfoData::instance() == _level) LevelInfoData::resetInstance();
    _level.reset();
    _clock.clear();
    // The shared clocks point at the member _clock, so they must be redirected before that member
    // is destroyed.
    platform::Clocks::setRuntime(_previousRuntime);
    platform::Clocks::setGlobal(_previousGlobal);
    AppLog::setKeeping(_logWasKept);
}

// ---- Playing ------------------------------------------------------------------------------------

bool HeadlessPlay::readyForPlayer() const {
    // A waiting controller is not enough: a state may be pending behind it, or the screen or the
    // view may not take input yet. The pointers are used unchecked, so call this only when ok().
    return _controller->gameIsWait() && _controller->pendingState() == -1 && _screen->touchable() &&
           _view->active();
}

// Jumps from one scheduled moment to the next instead of ticking, so a long animation costs one
// advance. It returns as soon as a swap can be made or a result exists, or else sets _stalled,
// which over() treats as the end.
void HeadlessPlay::settle() {
    int64_t waited = 0;
    while (!_screen->isResultDecided() && !readyForPlayer()) {
        const int64_t next = _clock.microsToNext();
        // A negative delay means that nothing is scheduled, so waiting longer could not change
        // anything. The limit of 600 virtual seconds catches the opposite case, calls that keep
        // scheduling further calls.
        if (next < 0 || waited > SETTLE_LIMIT_MICROS) {
            AppLog::tr("[HeadlessPlay] stalled in state", _controller->currentState());
            _stalled = true;
            return;
        }
        _clock.advanceMicros(next);
        waited += next;
    }
}

void HeadlessPlay::runFor(int64_t micros) {
    const int64_t end = _clock.nowMicros() + micros;
    while (!_screen->isResultDecided() && _clock.nowMicros() < end) {
        const int64_t next = _clock.microsToNext();
        // The step is cut at the end time. With 1,000,000 microseconds to run and calls due after
        // 300,000 and then 900,000 more, the steps are 300,000 and 700,000, and the second call
        // stays for later.
        const int64_t step = next < 0 ? end - _clock.nowMicros() : std::min(next, end - _clock.nowMicros());
        _clock.advanceMicros(step);
    }
}

void HeadlessPlay::start() {
    // Repeated calls do nothing, which lets step() and run() both call this without checking.
    if (!ok() || _started) return;
    _started = true;
    _controller->start();
    _screen->begin();
    settle();
    // Taken after settling, so it shows the board from which the first swap is chosen.
    _startCodes = codes();
}

bool HeadlessPlay::over() const {
    // ok() must come first: without a level there is no _screen to ask.
    return !ok() || _stalled || _screen->isResultDecided() ||
           static_cast<int>(_turns.size()) >= _options.turns;
}

// Returns whether the play goes on, not whether a turn was played: when the board is busy after
// the thinking time, it only settles and records nothing.
bool HeadlessPlay::step(const AfterTurn& afterTurn) {
    start();
    if (over()) return false;
    runFor(int64_t{_options.thinkMs} * 1000);
    // The thinking time can itself decide the level, for example when a timed level runs out.
    if (_screen->isResultDecided()) return false;
    if (!readyForPlayer()) {
        // Something started while the player looked (an award's shot arrived): let it finish.
        settle();
        return !over();
    }
    const std::optional<Swap> swap = pickSwap();
    if (!swap) {
        // A stuck board: the verdict of no moves is on its way.
        runFor(static_cast<int64_t>(GameControllerMath3::NO_MOVES_LOSS_DELAY * 1e6) + 1);
        // The wait covers the whole delay plus one microsecond, as the conversion to an integer
        // cuts off fractions. If there is still no verdict, marking the play stalled keeps a
        // caller's loop from coming back forever.
        if (!_screen->isResultDecided()) _stalled = true;
        return false;
    }
    const int before = acceptedSwaps();
    _view->requestSwap(swap->cell1, swap->cell2);
    settle();
    // Acceptance is read from the model's move counter, compared across the settling. The number
    // is the size before the push plus one, so turns count from 1.
    _turns.push_back(snapshot(static_cast<int>(_turns.size()) + 1, *swap, acceptedSwaps() != before));
    _turns.back().refusal = refusalOf(*swap);
    if (afterTurn) afterTurn(*this, _turns.back());
    if (!_options.keepLog) AppLog::clear();
    return !over();
}

void HeadlessPlay::run(const AfterTurn& afterTurn) {
    start();
    while (step(afterTurn)) {
    }
}

// Turns a move from the model into the two cells to exchange. For a run with partners (4,2) and
// (4,3) and the mover at (3,4), the neighbour (4,4) completes columns 2 to 4, so the swap is (3,4)
// with (4,4).
std::optional<HeadlessPlay::Swap> HeadlessPlay::swapOf(const GameData::CellList& move) const {
    if (move.size() == 2) {
        if (!neighbours(*move[0], *move[1])) return std::nullopt;
        return Swap{move[0]->id(), move[1]->id()};
    }
    if (move.size() != 3) return std::nullopt;
    // A run move lists the two partners and the cell the moving piece comes from, standing where
    // it would arrive; the arrival is the mover's neighbour that lines up with the partners.
    for (size_t m = 0; m < 3; ++m) {
        // The list does not say which cell moves, so each of the three is tried as the mover.
        const CellData& mover = *move[m];
        const CellData& p = *move[(m + 1) % 3];
        const CellData& q = *move[(m + 2) % 3];
        for (const auto& [di, dj] : GameData::listSmallIndex) {
            const CellData* arrival = _model->getCell(mover.coordI() + di, mover.coordJ() + dj);
            // A neighbour off the board gives null, and a partner cannot be the arrival, since it
            // already holds a place in the run.
            if (!arrival || arrival == &p || arrival == &q) continue;
            if (consecutive({{{arrival->coordI(), arrival->coordJ()},
                              {p.coordI(), p.coordJ()},
                              {q.coordI(), q.coordJ()}}}))
                return Swap{mover.id(), arrival->id()};
        }
    }
    return std::nullopt;
}

std::optional<HeadlessPlay::Swap> HeadlessPlay::pickSwap() {
    if (_scripted < _options.swaps.size()) {
        // The index advances whether or not the board takes the swap, so a refused entry is not
        // tried again. The cells are not checked here; refusalOf() reports bad ones.
        const auto [cell1, cell2] = _options.swaps[_scripted++];
        return Swap{cell1, cell2};
    }
    if (_options.bot == Bot::Random) {
        // The hint is one possible move drawn at random, runs first, by the controller's check at
        // the end of the turn: the random player takes it.
        _hinted.clear();
        for (const int n : _view->hint())
            if (CellData* c = _model->getCellByNumber(n)) _hinted.push_back(c);
        const std::optional<Swap> s = swapOf(_hinted);
        // A secondary task's award lands after the turn's check and changes the board under the
        // hint; a hint the board has just refused is stale, and the model's first move stands in.
        const bool refusedLast = s && !_turns.empty() && !_turns.back().accepted &&
                                 _turns.back().cell1 == s->cell1 && _turns.back().cell2 == s->cell2;
        if (s && !refusedLast) return s;
    }
    // The first possible move in the model's order: runs, pairs, prisms.
    const GameData::PossibleCombinations all = _model->getPossibleCombinations();
    // Moves that swapOf() cannot express are passed over. An empty result tells step() that the
    // board is stuck.
    for (const auto* lists : {&all.runMoves, &all.bombPairs, &all.prismMoves})
        for (const GameData::CellList& move : *lists)
            if (const std::optional<Swap> s = swapOf(move)) return s;
    return std::nullopt;
}

HeadlessPlay::Turn HeadlessPlay::snapshot(int number, Swap swap, bool accepted) const {
    Turn t;
    t.number = number;
    t.cell1 = swap.cell1;
    t.cell2 = swap.cell2;
    t.accepted = accepted;
    t.score = _screen->score();
    t.moves = _screen->moves();
    for (const HeadlessLevelScreen::Target& target : _screen->targets()) {
        // The array has a fixed size, so further targets are left out rather than written past its
        // end.
        if (t.targets.count == t.targets.items.size()) break;
        t.targets.items[t.targets.count++] = {_screen->targetCount(target), target.need};
    }
    if (_options.recordBoards) t.codes = codes();
    return t;
}

std::string HeadlessPlay::refusalOf(Swap swap) const {
    const int cells = _model->rows() * _model->cols();
    // The range check has to precede the neighbour check, which dereferences both cells. On a 9 by
    // 9 board the valid numbers are 0 to 80. An empty answer only means that the swap is well
    // formed; the board may still have refused it, which `accepted` shows.
    for (const int n : {swap.cell1, swap.cell2})
        if (n < 0 || n >= cells)
            return "cell " + std::to_string(n) + " is off the board (cells 0 to " +
                   std::to_string(cells - 1) + ")";
    if (!neighbours(*_model->getCellByNumber(swap.cell1), *_model->getCellByNumber(swap.cell2)))
        return "cells " + std::to_string(swap.cell1) + " and " + std::to_string(swap.cell2) +
               " are no neighbours";
    return "";
}

std::vector<std::vector<int>> HeadlessPlay::codes() const {
    std::vector<std::vector<int>> out(static_cast<size_t>(_model->rows()),
                                      std::vector<int>(static_cast<size_t>(_model->cols())));
    for (int i = 0; i < _model->rows(); ++i)
        for (int j = 0; j < _model->cols(); ++j)
            out[static_cast<size_t>(i)][static_cast<size_t>(j)] = _model->mapCode(i, j);
    return out;
}

// ---- Results ------------------------------------------------------------------------------------

std::string HeadlessPlay::result() const {
    if (!ok()) return "refused";
    // A decided result outranks a stall, so the status of a finished level is never hidden.
    if (_screen->isResultDecided()) return _screen->status();
    return _stalled ? "stalled" : "unfinished";
}

int HeadlessPlay::acceptedSwaps() const {
    return ok() && _model->infoMoves() ? _model->infoMoves()->movesCount() : 0;
}

int HeadlessPlay::score() const {
    return ok() ? _screen->score() : 0;
}

int HeadlessPlay::stars() const {
    return ok() ? _screen->stars() : 0;
}

namespace {

nlohmann::json turnJson(const HeadlessPlay::Turn& t) {
    nlohmann::json targets = nlohmann::json::array();
    int met = 0;
    // Each target becomes a [shown, need] pair. With 3 of 10 and 5 of 5, targets_met is 1.
    for (const auto& [count, need] : t.targets) {
        targets.push_back({count, need});
        met += count >= need ? 1 : 0;
    }
    nlohmann::json out = {
        {"turn", t.number}, {"swap", {t.cell1, t.cell2}}, {"accepted", t.accepted}, {"score", t.score},
        {"moves", t.moves}, {"targets", targets},         {"targets_met", met},     {"board", t.codes}};
    if (!t.refusal.empty()) out["refused"] = t.refusal;
    return out;
}

}  // namespace

nlohmann::json HeadlessPlay::transcript() const {
    nlohmann::json turns = nlohmann::json::array();
    for (const Turn& t : _turns) turns.push_back(turnJson(t));
    // A play that was refused still gives a complete transcript: level 0, zero figures and an
    // empty list of chest wins.
    nlohmann::json out = {{"level", ok() ? _level->id() : 0},
                          {"seed", _seed},
                          {"bot", _options.bot == Bot::First ? "first" : "random"},
                          {"start", _startCodes},
                          {"turns", turns}};
    out["result"] = {{"status", result()},
                     {"score", score()},
                     {"stars", stars()},
                     {"turns", _turns.size()},
                     {"accepted_swaps", acceptedSwaps()},
                     {"chest_wins", ok() ? _screen->chestWins() : nlohmann::json::array()}};
    return out;
}

std::string HeadlessPlay::transcriptText() const {
    const nlohmann::json t = transcript();
    // The outer object is laid out by hand so that each turn gets its own line, while dump()
    // quotes and escapes the values; the whole is still one JSON document. The const lookups need
    // keys that exist, so a key renamed in transcript() must be renamed here too.
    std::string out = "{\"level\": " + t["level"].dump() + ", \"seed\": " + t["seed"].dump() +
                      ", \"bot\": " + t["bot"].dump() + ",\n\"start\": " + t["start"].dump() +
                      ",\n\"turns\": [";
    const nlohmann::json& turns = t["turns"];
    for (size_t k = 0; k < turns.size(); ++k) out += (k ? ",\n  " : "\n  ") + turns[k].dump();
    out += turns.empty() ? "],\n" : "\n],\n";
    out += "\"result\": " + t["result"].dump() + "}\n";
    return out;
}
