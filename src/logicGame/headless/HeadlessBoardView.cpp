/*
 * Plays a board's events without drawing and keeps the running score and target counts. The
 * constructor subscribes to the model, its pieces and its cells; from then on piece and cell
 * events are turned into points and counts through BoardTally. Falls and prism packs complete
 * inside the call that delivers them, so the model's callbacks run before that call returns.
 * Requests from the owner go the other way, out through the users dispatcher.
 */
#include "logicGame/headless/HeadlessBoardView.h"

#include "logicGame/data/elements/CellData.h"
#include "logicGame/data/elements/SpeckData.h"
#include "logicGame/data/helpers/AddMovesHelper.h"
#include "logicGame/data/helpers/BoardTally.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/event/CellEvent.h"
#include "logicGame/event/SpeckEvent.h"

namespace {

// Positions in a cell's _shownLayers pair and in the views array of onCellUpdate; both must keep
// the same order.
constexpr size_t FIRST = 0;
constexpr size_t THIRD = 1;

}  // namespace

HeadlessBoardView::HeadlessBoardView(GameData& model) : _model(&model) {
    _counted.reserve(32);
    // New pieces announce themselves by id here, while the loop below covers those already on the
    // board. Without both, some pieces would change unheard and have no slot in _badge.
    _listeners.push_back(model.logicEvents().add(
        LogicGameEvent::EVENT_SPECK_ADD, [this](const LogicGameEvent& e) { listenToSpeck(e.data()); }));
    _listeners.push_back(model.fieldEvents().add(FieldEvent::EVENT_PRISMA_ACTIVATE,
                                                 [this](const FieldEvent& e) { onPrismaActivate(e); }));
    for (int id = 0; id < model.lengthListSpeak(); ++id) listenToSpeck(id);

    const int cells = model.rows() * model.cols();
    _shownLayers.resize(static_cast<size_t>(cells));
    CellData::Dispatcher* cellEvents = CellData::dispatcher();
    for (int n = 0; n < cells; ++n) {
        const CellData& cell = *model.getCellByNumber(n);
        // The starting layers are stored before any break is heard, because onCellUpdate pays for
        // a break by what was shown before it.
        _shownLayers[static_cast<size_t>(n)] = {BoardTally::shownLayer(BoardTally::LayerView::First, cell),
                                                BoardTally::shownLayer(BoardTally::LayerView::Third, cell)};
        if (cellEvents)
            _listeners.push_back(cellEvents->add(n, [this](const CellEvent& e) { onCellUpdate(e); }));
    }
}

HeadlessBoardView::~HeadlessBoardView() {
    destroy();
}

void HeadlessBoardView::destroy() {
    // Each listener captures this, so the subscriptions must be gone before the object is.
    // Clearing an empty list does nothing, which lets the destructor follow an explicit call.
    _listeners.clear();
}

void HeadlessBoardView::listenToSpeck(int id) {
    if (id < 0) return;
    // Grows the badge list to reach this id: with 40 entries, id 40 resizes it to 41 and the new
    // slot starts without a badge. strip indexes by id unchecked and relies on this.
    if (static_cast<size_t>(id) >= _badge.size()) _badge.resize(static_cast<size_t>(id) + 1, 0);
    if (SpeckData::Dispatcher* d = SpeckData::dispatcher())
        _listeners.push_back(d->add(id, [this](const SpeckEvent& e) { onSpeckUpdate(e); }));
}

// ---- The controller's side -----------------------------------------------------------------------

void HeadlessBoardView::initPossibleCombination(const GameData::CellList& cells) {
    _hint.clear();
    for (const CellData* c : cells) _hint.push_back(c->id());
}

// There is no animation to wait for, so the callback runs before this returns and may lead to
// further falls from inside the call. onFall comes first, while the model is still as the fall
// left it.
void HeadlessBoardView::fullDown(const FallTracks& /*tracks*/, const std::function<void()>& callback) {
    ++_falls;
    if (onFall) onFall();
    if (callback) callback();
}

void HeadlessBoardView::requestSwap(int cell1, int cell2) {
    _users.dispatch(UsersEvent::CHANGE_POSITION, UsersEvent::changePosition(cell1, cell2));
}

void HeadlessBoardView::requestBooster(int cell, int boosterId) {
    _users.dispatch(UsersEvent::USE_BOOSTER, UsersEvent::useBooster(cell, boosterId));
}

void HeadlessBoardView::relayAward(int cell, int awardId, bool isLast) {
    _users.dispatch(UsersEvent::ADD_SECONDARY_AWARD, UsersEvent::addSecondaryAward(cell, awardId, isLast));
}

// A target that was never counted has no entry and reads 0.
int HeadlessBoardView::counted(int targetId) const {
    for (const auto& [id, n] : _counted)
        if (id == targetId) return n;
    return 0;
}

void HeadlessBoardView::count(int targetId) {
    for (auto& [id, n] : _counted)
        if (id == targetId) {
            ++n;
            return;
        }
    _counted.emplace_back(targetId, 1);
}

// ---- Shown changes -------------------------------------------------------------------------------

void HeadlessBoardView::onSpeckUpdate(const SpeckEvent& e) {
    using Change = SpeckEvent::Change;
    const SpeckData* s = _model->speck(e.id);
    if (!s) return;
    switch (e.change) {
        case Change::Delete: {
            // The kind, points and target come from the model's code, which may already differ from
            // the drawn one (two special pieces swapped together).
            strip(e.id);
            // An event without info is scored with a default record. Each award is added
            // separately, so the cap in award applies at every step.
            const BoardTally::Awards awards =
                BoardTally::removalAwards(s->type, e.info ? *e.info : DeletedInfo{});
            for (const int p : awards.list()) award(p);
            count(BoardTally::removalTargetId(s->type));
            break;
        }
        case Change::Remove:
            strip(e.id);
            break;
        case Change::Conversion:
            if (e.info) award(BoardTally::conversionAward(*e.info));
            break;
        case Change::ConvertBox:
            award(BoardTally::BOX_CONVERSION_AWARD);
            break;
        case Change::Create:
            // Only new pieces may carry the badge, never those of the starting board.
            if (AddMovesHelper::canAdd(s->type)) {
                AddMovesHelper::add();
                _badge[static_cast<size_t>(e.id)] = 1;
            }
            break;
        default:
            break;
    }
}

// Takes the badge off at most once. The flag is cleared before the helper and the callback run, so
// a Remove followed by a Delete of the same piece gives its bonus a single time.
void HeadlessBoardView::strip(int speckId) {
    char& badge = _badge[static_cast<size_t>(speckId)];
    if (!badge) return;
    badge = 0;
    AddMovesHelper::remove();
    if (onAddMoves)
        onAddMoves(_model->levelInfo().isOnTime() ? StaticData::ADD_SPECK_TIMES
                                                  : StaticData::ADD_SPECK_MOVES);
}

void HeadlessBoardView::onCellUpdate(const CellEvent& e) {
    const CellData* cell = _model->getCellByNumber(e.id);
    if (!cell) return;
    // A reference to the stored pair: the loop reads the layers shown before the change, and the
    // assignment at the end replaces them. Refreshing first would pay for the layer underneath
    // instead of the broken one.
    std::array<int, 2>& shown = _shownLayers[static_cast<size_t>(e.id)];
    if (e.change == CellEvent::Change::ExplodeCell) {
        constexpr BoardTally::LayerView views[] = {BoardTally::LayerView::First,
                                                   BoardTally::LayerView::Third};
        for (size_t v = FIRST; v <= THIRD; ++v) {
            // Each view decides for itself whether the broken code is its own, so a code that
            // neither view counts brings no points and no count.
            if (!BoardTally::countsBrokenLayer(views[v], e.explodeCell)) continue;
            count(e.explodeCell);
            award(BoardTally::brokenLayerAward(shown[v]));
        }
    }
    shown = {BoardTally::shownLayer(BoardTally::LayerView::First, *cell),
             BoardTally::shownLayer(BoardTally::LayerView::Third, *cell)};
}

void HeadlessBoardView::onPrismaActivate(const FieldEvent& e) {
    // A prism's sound cue carries no pack.
    if (!e.isPrismPack()) return;
    ++_prismPacks;
    const FieldEvent::Data& d = e.data();
    std::vector<DeletedInfo> targets = d.cells;
    // Works on a copy, as the event's record is const. The helper is given the number of cells on
    // the board and may change the list before the removals.
    BoardTally::prismTargets(targets, _model->rows() * _model->cols());
    // The handlers go with the event; copies outlive the dispatch, as a lightning effect's would.
    const auto removeFn = d.removeFn;
    const auto callback = d.callback;
    // All removals come before the single callback, which also runs when the target list is empty;
    // otherwise the model would wait for a pack that never ends.
    for (const DeletedInfo& r : targets)
        if (removeFn) removeFn(r);
    if (callback) callback();
}
