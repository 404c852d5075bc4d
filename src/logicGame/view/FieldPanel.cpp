/*
 * Builds the views of a board from its model and keeps them in step with it. init must run its
 * three stages in order: cells fill the centre table, pieces are placed from that table above the
 * board, and downCell sends them to their places. From then on model, cell and piece events reach
 * the views through listeners that look views up by number. A fall is played one step at a time,
 * each step starting when all reports of the last are in, and its callback runs at the end.
 * destroy undoes all this, cutting listeners and callbacks before views.
 */
#include "logicGame/view/FieldPanel.h"

#include <algorithm>
#include <string>

#include "AppLog.h"
#include "Dimansion.h"
#include "logicGame/data/elements/FallTracks.h"
#include "logicGame/event/CellEvent.h"
#include "logicGame/event/SpeckEvent.h"
#include "logicGame/view/FieldDrawer.h"
#include "logicGame/view/animations/ConvertAnimation.h"
#include "logicGame/view/animations/PrismaAnimation.h"
#include "logicGame/view/animations/PromotionText.h"
#include "logicGame/view/elements/VCell4Layer.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "logicGame/view/elements/VCellThreeLayer.h"
#include "logicGame/view/elements/VSpeck.h"
#include "managers/Sounds.h"
#include "platform/input/TouchEvent.h"

namespace {
// Off the board, where views wait that the model has not placed yet.
constexpr float PARKED = -100;
constexpr int HINT_INTERVAL_MS = 5000;
}  // namespace

FieldPanel::FieldPanel(GameData& model) : _modelDataGame(&model) {
    // Each layer is owned by its parent container; the members only point to it. The order of the
    // addChild calls is the drawing order, so the fourth layer lies on top.
    _layerBorders = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _layerGame = _layerBorders->addChild(std::make_unique<platform::DisplayObjectContainer>());
    _layer3Game = _layerBorders->addChild(std::make_unique<platform::DisplayObjectContainer>());
    _layer4Game = _layerBorders->addChild(std::make_unique<platform::DisplayObjectContainer>());
    // The topmost layer would otherwise take touches meant for the game layer, where the listener
    // is.
    _layer4Game->setTouchable(false);
    _touchListener =
        platform::TouchEvent::listen(*_layerGame, [this](const platform::TouchEvent& e) { onTouch(e); });
    clearPosition();

    // These handlers capture this, so the subscriptions are held in the board and dropped by
    // destroy.
    _modelListeners.push_back(model.logicEvents().add(
        LogicGameEvent::EVENT_SPECK_ADD, [this](const LogicGameEvent& e) { onAddNewSpeck(e.data()); }));
    _modelListeners.push_back(model.fieldEvents().add(FieldEvent::EVENT_PRISMA_ACTIVATE,
                                                      [this](const FieldEvent& e) { onActivatePrisma(e); }));
    _modelListeners.push_back(model.fieldEvents().add(
        FieldEvent::EVENT_NEW_COMBO, [this](const FieldEvent& e) { onCountCombo(e.data().countCombo); }));
    _instance = this;
    IFieldPanel::install(this);
}

FieldPanel::~FieldPanel() = default;

void FieldPanel::init() {
    createField();
    createSpeaks();
    downCell();
}

// ---- Building ----------------------------------------------------------------------------------------

void FieldPanel::createField() {
    GameData& model = *_modelDataGame;
    // The three layers are already children here, and the drawer inserts at index 0, so its
    // pictures end up beneath them.
    FieldDrawer::draw(model, *_layerBorders);
    const int rows = model.rows(), cols = model.cols();
    const int w = Dimansion::cellWidth(), h = Dimansion::cellHeight();
    // A smaller board after a larger one must not find the larger board's cells in the table.
    listCoordinatesCentreCells.assign(size_t(rows), std::vector<Centre>(size_t(cols)));
    _cellsBg.assign(size_t(rows), std::vector<VCellFirstLayer*>(size_t(cols), nullptr));
    CellData::Dispatcher* cells = CellData::dispatcher();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            CellData& cell = *model.getCell(i, j);
            // Cells are numbered row by row: with 3 columns, cell (1,2) is number 5. The number is
            // also the index into the three view lists, so each list must gain exactly one entry
            // per cell.
            const int n = int(_listCells.size());
            const float x = float(j * w), y = float(i * h);
            auto first = std::make_unique<VCellFirstLayer>(n, cell);
            first->setPosition(x, y);
            auto third = std::make_unique<VCellThreeLayer>(n, cell);
            third->setPosition(x, y);
            // A column's view goes to the bottom of the third layer, so the views of other cells
            // are drawn over it.
            auto* thirdView = cell.isColumn() ? _layer3Game->addChildAt(std::move(third), 0)
                                              : _layer3Game->addChild(std::move(third));
            auto top = std::make_unique<VCell4Layer>(n, cell);
            top->setPosition(x, y);
            _listCellsLayer4.push_back(_layer4Game->addChild(std::move(top)));
            // Halves are whole numbers: with a cell width of 75, column 2 has its centre at 150 +
            // 37 = 187.
            listCoordinatesCentreCells[size_t(i)][size_t(j)] = {float(int(x) + w / 2), float(int(y) + h / 2)};
            auto* firstView = _layerGame->addChild(std::move(first));
            _listCells.push_back(firstView);
            _listCellsLayer3.push_back(thirdView);
            _cellsBg[size_t(i)][size_t(j)] = firstView;
            // Without a dispatcher the cells are still built, but no cell events reach them.
            if (cells)
                _cellListeners.push_back(cells->add(n, [this, n](const CellEvent& e) {
                    // The views are looked up by number at each event, so the handler finds
                    // nothing once clear has emptied the lists.
                    if (size_t(n) < _listCells.size()) {
                        if (auto* v = _listCells[size_t(n)]) v->onUpdate(e);
                        if (auto* v = _listCellsLayer3[size_t(n)]) v->onUpdate(e);
                    }
                }));
        }
    }
    // The cells' own rectangle, so that pieces waiting above the board stay hidden.
    _layerGame->setClipRect(platform::Rect{0, 0, float(cols * w), float(rows * h)});
    // Comes last because an override measures and places a board whose cells and clip are
    // complete.
    alignField();
}

// The one place where a piece view is made, so list entry and listener always come together. Gives
// null when the model has no piece with this id.
VSpeck* FieldPanel::makeSpeckView(int id) {
    SpeckData* data = _modelDataGame->speck(id);
    if (!data) return nullptr;
    auto* view = _layerGame->addChild(std::make_unique<VSpeck>(*data));
    // Ids may arrive with gaps. The skipped entries are null, which getSpeckById reports as no
    // view.
    if (size_t(id) >= _listSpeck.size()) _listSpeck.resize(size_t(id) + 1, nullptr);
    _listSpeck[size_t(id)] = view;
    if (SpeckData::Dispatcher* specks = SpeckData::dispatcher())
        _speckListeners.push_back(specks->add(id, [this, id](const SpeckEvent& e) {
            // The id is captured instead of the view, so an event after the list is emptied finds
            // null and is dropped.
            if (VSpeck* v = getSpeckById(id)) v->onUpdate(e);
        }));
    return view;
}

void FieldPanel::createSpeaks() {
    const float boardHeight = float(_modelDataGame->rows() * Dimansion::cellHeight());
    for (int id = 0; id < _modelDataGame->lengthListSpeak(); ++id) {
        const SpeckData& data = *_modelDataGame->speck(id);
        VSpeck* view = makeSpeckView(id);
        if (!view) continue;
        view->changeType();
        // Each piece starts exactly one board height above its own cell. With 8 rows of 60, a
        // centre at y = 30 becomes -450, which is above the clip rectangle and so hidden.
        if (auto at = takeNeedCoordinates(data.cI, data.cJ)) {
            view->setPosition(at->x, at->y - boardHeight);
        } else {
            // A piece whose cell is not in the table waits outside the clip until it is placed.
            view->setPosition(PARKED, PARKED);
        }
    }
}

// Brings every piece view in line with the model; init and reDraw both end here. Views that exist
// go to their place, and pieces that have none yet get one and are put there promptly.
void FieldPanel::downCell() {
    for (int id = 0; id < _modelDataGame->lengthListSpeak(); ++id) {
        if (VSpeck* view = getSpeckById(id)) {
            view->putOnPlace();
            view->changeType();
        } else if ((view = makeSpeckView(id))) {
            view->setPosition(PARKED, PARKED);
            view->putOnPlacePromptly();
        }
    }
}

void FieldPanel::reDraw() {
    downCell();
}

void FieldPanel::onAddNewSpeck(int id) {
    // A piece that already has a view is left alone; a second view would take over its list entry
    // and leave the first on the layer with nothing pointing to it.
    if (_destroyed || getSpeckById(id)) return;
    if (VSpeck* view = makeSpeckView(id)) {
        view->setPosition(PARKED, PARKED);
        view->putOnPlacePromptly();
    }
}

// ---- Lookups -----------------------------------------------------------------------------------------

VCellFirstLayer* FieldPanel::getCellByCoords(int i, int j) {
    // The row is checked before its length is read, so a position off the board, or a call after
    // clear, gives null.
    if (i < 0 || j < 0 || size_t(i) >= _cellsBg.size() || size_t(j) >= _cellsBg[size_t(i)].size())
        return nullptr;
    return _cellsBg[size_t(i)][size_t(j)];
}

VCellFirstLayer* FieldPanel::getCellById(int n) {
    return n >= 0 && size_t(n) < _listCells.size() ? _listCells[size_t(n)] : nullptr;
}

VCellThreeLayer* FieldPanel::getThirdLayerById(int n) const {
    return n >= 0 && size_t(n) < _listCellsLayer3.size() ? _listCellsLayer3[size_t(n)] : nullptr;
}

VCell4Layer* FieldPanel::getTopLayerById(int n) const {
    return n >= 0 && size_t(n) < _listCellsLayer4.size() ? _listCellsLayer4[size_t(n)] : nullptr;
}

VSpeck* FieldPanel::getSpeckById(int id) {
    return id >= 0 && size_t(id) < _listSpeck.size() ? _listSpeck[size_t(id)] : nullptr;
}

VCellFirstLayer* FieldPanel::viewOfCell(const CellData* cell) {
    return cell ? getCellByCoords(cell->coordI(), cell->coordJ()) : nullptr;
}

// Reads the static table, so the answer belongs to the board built last, whichever board is asked.
// Outside that table there is no centre.
std::optional<FieldPanel::Centre> FieldPanel::takeNeedCoordinates(int i, int j) {
    if (i < 0 || j < 0 || size_t(i) >= listCoordinatesCentreCells.size()) return std::nullopt;
    const auto& row = listCoordinatesCentreCells[size_t(i)];
    if (size_t(j) >= row.size()) return std::nullopt;
    return row[size_t(j)];
}

platform::Point FieldPanel::getCenterOfLayer() {
    // The size is measured in the layer's own space and halved in whole numbers: x = 10 and width
    // 301 give 10 + 150 = 160.
    const platform::Rect b = _layerBorders->bounds(_layerBorders);
    return {float(int(_layerBorders->x()) + (int(b.width) >> 1)),
            float(int(_layerBorders->y()) + (int(b.height) >> 1))};
}

bool FieldPanel::hasBombs() const {
    return _modelDataGame->hasBombs();
}

std::vector<VCellFirstLayer*> FieldPanel::getSimpleCells(int n) {
    std::vector<VCellFirstLayer*> out;
    // Cells without a view are dropped, so the result can be shorter than the model's list.
    for (CellData* cell : _modelDataGame->getRandomNormalCells(n))
        if (VCellFirstLayer* v = viewOfCell(cell)) out.push_back(v);
    return out;
}

std::vector<VCellFirstLayer*> FieldPanel::getCellsBySpeckTypes(std::span<const int> kinds) {
    std::vector<VCellFirstLayer*> out;
    // The result is grouped in the order of the kinds given. Duplicates are kept: a kind listed
    // twice brings its cells twice.
    for (int kind : kinds)
        for (CellData* cell : _modelDataGame->getAllCellsByType(kind))
            if (VCellFirstLayer* v = viewOfCell(cell)) out.push_back(v);
    return out;
}

void FieldPanel::addAwardForSecondaryTask(const VCellFirstLayer* cell, int awardId, bool isLast) {
    if (!cell) return;
    _users.dispatch(UsersEvent::ADD_SECONDARY_AWARD,
                    UsersEvent::addSecondaryAward(cell->idCell(), awardId, isLast));
}

void FieldPanel::addAndBlowBombs(int n) {
    _modelDataGame->addAndBlowBombs(n);
}

// ---- Falls -------------------------------------------------------------------------------------------

void FieldPanel::fullDown(const FallTracks& tracks, const std::function<void()>& callback) {
    AppLog::tr("[FieldPanel] fullDown");
    // Only the address is kept, so the tracks must stay alive and unchanged until the callback
    // runs.
    _tracks = &tracks;
    _nextStep = 0;
    _callback = callback;
    // With nothing to play, the callback runs before this call returns.
    if (tracks.empty()) return fullDownFinish();
    Sounds::playEffect(Sounds::SOUND_DROP_DOWN_SHORT, true, true);
    playNextTrack();
}

void FieldPanel::playNextTrack() {
    AppLog::tr("[FieldPanel] playNextTrack");
    // Steps that finish at once (no piece, or none that moves) go on in this loop, not by recursion.
    while (_tracks) {
        // The index moves on as soon as a step is taken, so reaching the size means the last step
        // has also finished.
        if (_nextStep >= _tracks->size()) {
            AppLog::tr("[FieldPanel] playNextTrack :: FullDown the end!");
            return fullDownFinish();
        }
        const TrackStep& step = (*_tracks)[_nextStep++];
        if (step.empty()) continue;
        AppLog::tr("[FieldPanel] startAnimationTracks :: Length=", int(step.size()));
        // The number is never reset between falls, so a report from an earlier fall cannot match a
        // step of this one.
        const uint64_t stepId = ++_step;
        // One report more than pieces, taken back below, so that reports given at once cannot end
        // the step while it is still being handed out.
        _waiting = step.size() + 1;
        for (const TrackStep::Entry& entry : step.entries()) {
            if (VSpeck* view = getSpeckById(entry.speckId)) {
                // The report goes through the life token, which destroy revokes, so a piece still
                // moving does not call into a board that has ended.
                view->moveTo(entry.moves, _life.guard([this, stepId] { onTrackDone(stepId); }));
            } else {
                // A piece without a view has nothing to play: it is done.
                --_waiting;
            }
        }
        // Takes back the extra report. For three pieces, one without a view, the count goes 4,
        // then 3, then 2 here, and the two moving pieces bring it to 0. If all were done at once
        // it is 0 here and the loop takes the next step.
        if (--_waiting > 0) return;
    }
}

void FieldPanel::onTrackDone(uint64_t stepId) {
    // Drops reports of earlier steps, and those that come after the fall is over, when the count
    // is 0 and one more subtraction would wrap round.
    if (stepId != _step || _waiting == 0) return;
    if (--_waiting == 0) playNextTrack();
}

void FieldPanel::fullDownFinish() {
    // The fall is marked as over before the callback runs, so the callback sees playingFall false
    // and may start another fall.
    _tracks = nullptr;
    _waiting = 0;
    Sounds::stopSound(Sounds::SOUND_DROP_DOWN_SHORT);
    Sounds::playEffect(Sounds::SOUND_DROP_DOWN_FINISH, true);
    // The callback is moved out of the member first. If it calls fullDown, the new callback is
    // stored without destroying the one that is running.
    if (auto callback = std::exchange(_callback, nullptr)) callback();
}

// ---- Hint --------------------------------------------------------------------------------------------

void FieldPanel::initPossibleCombination(const GameData::CellList& cells) {
    // Ends the previous hint first, so only one interval runs and pieces of the old hint stop
    // moving.
    destroyPossibleAnimation();
    // Empty entries and cells whose piece has no view are skipped; the hint then shows the pieces
    // that remain.
    for (const CellData* cell : cells)
        if (cell)
            if (VSpeck* v = getSpeckById(cell->speckId)) _possibleSpecks.emplace_back(v);
    _possibleInterval = platform::Clocks::runtime().everyMs(HINT_INTERVAL_MS, 0,
                                                            _life.guard([this] { animatePossibleCells(); }));
}

void FieldPanel::animatePossibleCells() {
    for (auto& v : _possibleSpecks)
        if (VSpeck* s = v.get()) s->startHelpAnimation();
}

void FieldPanel::destroyPossibleAnimation() {
    // The interval goes first, so it cannot start the animation again on pieces stopped below.
    // With no hint running the list is empty and nothing is stopped.
    _possibleInterval.cancel();
    for (auto& v : _possibleSpecks)
        if (VSpeck* s = v.get()) s->stopHelpAnimation();
    _possibleSpecks.clear();
}

// ---- Combos, prisms and the barrel -------------------------------------------------------------------

void FieldPanel::onCountCombo(int count) {
    PromotionText::say(count);
    // Sound names exist here for 1 to 9 only: a count of 12 plays "Combo91" and 0 plays "Combo11".
    // The text above gets the count unclamped.
    Sounds::playEffect("Combo" + std::to_string(std::clamp(count, 1, 9)) + "1");
}

void FieldPanel::onActivatePrisma(const FieldEvent& e) {
    const FieldEvent::Data& data = e.data();
    // An event that is not a prism pack only makes a sound, chosen by its type; a type not listed
    // is silent.
    if (!e.isPrismPack()) {
        if (data.type == FieldEvent::PRISM_ALL)
            Sounds::playEffect(Sounds::SOUND_PRISM_PRISM_BOOM1);
        else if (data.type == FieldEvent::PRISM_LINE)
            Sounds::playEffect(Sounds::SOUND_LINE_PRISM_BOOM2);
        else if (data.type == FieldEvent::PRISM_BOMB)
            Sounds::playEffect(Sounds::SOUND_SQUARE_PRISM_BOOM2);
        else if (data.type == FieldEvent::PRISM_NORMAL)
            Sounds::playEffect(Sounds::SOUND_PRISMATIC_BOOM2);
        return;
    }
    std::vector<DeletedInfo> targets;
    // Targets without a cell view on this board are left out, so each one handed on can be looked
    // up by its number.
    for (const DeletedInfo& r : data.cells)
        if (getCellById(r.idCell)) targets.push_back(r);
    // The chain gets the event's removal function and callback along with the targets. The view of
    // the active prism may be null when its cell is not on the board.
    _prismaAnimation = PrismaAnimation::start(std::move(targets), data.removeFn, data.callback,
                                              viewOfCell(data.activePrism));
}

void FieldPanel::blowEndGameCounterElement(const MovesCounterHelper::EndGameCounter& entry) {
    if (StaticData::isKind(entry.code) != StaticData::SPEAK_KIND_BARREL) return;
    const VCellFirstLayer* cell = getCellByCoords(entry.i, entry.j);
    VSpeck* piece = cell ? getSpeckById(cell->idSpeck()) : nullptr;
    if (piece) {
        // Only one barrel animation is held, so the last one is ended before its pointer is
        // replaced.
        if (ConvertAnimation* last = _barrelAnimation.get()) last->destroyAnimation();
        _barrelAnimation = ConvertAnimation::start("BarrelBoom", piece, 24, 3.f);
    }
    // The sound plays for every barrel entry, even when no piece view is found in its cell.
    Sounds::playEffect(Sounds::SOUND_BARREL_BOOM1);
}

// ---- Teardown ----------------------------------------------------------------------------------------

void FieldPanel::clear() {
    // The hint is stopped while its piece views still exist, since stopping calls into them.
    destroyPossibleAnimation();
    for (auto* v : _listCells)
        if (v) v->destroyCell();
    for (auto* v : _listCellsLayer3)
        if (v) v->destroyCell();
    for (auto* v : _listCellsLayer4)
        if (v) v->destroyCell();
    for (auto* v : _listSpeck)
        if (v) v->destroySpeck();
    // Once the lists are empty, every lookup by number, id or position gives null instead of a
    // destroyed view.
    _listCells.clear();
    _cellsBg.clear();
    _listCellsLayer3.clear();
    _listCellsLayer4.clear();
    _listSpeck.clear();
}

void FieldPanel::destroy() {
    if (_destroyed) return;
    // Set before anything is taken down, so a second call during teardown returns at once and
    // onAddNewSpeck makes no new view.
    _destroyed = true;
    _touchListener.reset();
    // The listeners go before the views, so no model, cell or piece event can reach a view that is
    // being destroyed.
    _modelListeners.clear();
    _speckListeners.clear();
    _cellListeners.clear();
    // A fall cut short: its continuation is never called, and its loop of sound stops with it.
    if (_tracks) Sounds::stopSound(Sounds::SOUND_DROP_DOWN_SHORT);
    _tracks = nullptr;
    _callback = nullptr;
    // From here on, the move reports and the hint interval that were wrapped by this token no
    // longer run.
    _life.revoke();
    // Must come while the layers still exist, because the views it destroys are their children.
    clear();
    _layerGame->setClipRect(std::nullopt);
    // The three layers stand inside the backdrop layer: theirs first, then the backdrop's own.
    _layerGame->disposeChildren();
    _layer3Game->disposeChildren();
    _layer4Game->disposeChildren();
    _layerBorders->disposeChildren();
    _layerGame = _layer3Game = _layer4Game = _layerBorders = nullptr;
    // The effects stand on the board itself, so disposing of the layers did not end them. The
    // pointer is null if the effect is already over.
    if (ConvertAnimation* barrel = _barrelAnimation.get()) barrel->destroyAnimation();
    _barrelAnimation.reset();
    if (PrismaAnimation* chain = _prismaAnimation.get()) chain->destroy();
    _prismaAnimation.reset();
    // The effects that nothing holds (strip blasts, the two prisms' blast) end with the board.
    if (IFieldPanel::instance() == this) IFieldPanel::install(nullptr);
    disposeChildren();
    // Must stay the last statement: the board is freed by it, and no member may be used
    // afterwards.
    dispose();
}
