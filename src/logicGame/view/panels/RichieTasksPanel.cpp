/*
 * Takes one secondary task through a cycle: draw a target, show it, deliver its award, then offer
 * another draw for coins. addAward() picks the cells and closes the board to touches,
 * flyPictures() or strikeLightning() animates on the panel's clock, and handOver() passes each
 * landing to the board; the last landing calls finishDelivery(), which opens the refresh view. A
 * paid click leads back through drawTask() and showTask(). Completion and payment callbacks are
 * wrapped by _life, which endClock() revokes. The flying objects are children of the game screen,
 * so the panel tracks them in _flying.
 */
#include "logicGame/view/panels/RichieTasksPanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "logicGame/view/panels/TaskItem.h"
#include "logicGame/view/panels/TaskPanelHeader.h"
#include "managers/Atlases.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "managers/StoreBuys.h"
#include "net/Connection.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"

namespace {

constexpr const char* REFRESH_KEY = "refresh";
// The largest shares of the free room that the button may fill; placeRefreshButton() takes the
// tighter of the two limits.
constexpr float REFRESH_WIDTH_PART = 0.9f;
constexpr float REFRESH_HEIGHT_PART = 0.8f;

const char* awardSound(int awardId) {
    switch (awardId) {
        case StaticData::BOOSTER_ID_OLDMAN:
            return "OldRichieTaskCompleated1";
        case StaticData::BOOSTER_ID_CAT:
            return "CatTaskCompleated1";
        default:
            return "HamsterTaskCompleated1";
    }
}

// The cat's award never asks for a picture: addAward() sends it to strikeLightning() instead.
const char* awardPicture(int awardId) {
    return awardId == StaticData::BOOSTER_ID_OLDMAN ? "dynamit" : "hammer";
}

// Here a is the start, b the end and c the control point, which pulls the curve without lying on
// it. With y values 300, -50 and 500, the middle (t = 0.5) is at 75 - 25 + 125 = 175, well below
// the control point's height.
platform::Point quadraticBezier(platform::Point a, platform::Point c, platform::Point b, float t) {
    const float u = 1 - t;
    return {u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y};
}

// Where a cell's centre stands in the given space.
std::optional<platform::Point> cellCentre(int cellId, const platform::DisplayObject* space) {
    FieldPanel* board = FieldPanel::instance();
    VCellFirstLayer* cell = board ? board->getCellById(cellId) : nullptr;
    if (!cell) return std::nullopt;
    const platform::Rect b = cell->bounds(space);
    return platform::Point{b.x + b.width / 2, b.y + b.height / 2};
}

bool levelEnding() {
    const MainGame* game = MainGame::instance();
    return game && game->isEnding();
}

}  // namespace

// Only the draw happens here; the display objects wait for build(), because makeItem() is virtual
// and a derived form's override is not reachable during construction. For the same reason
// drawTask() uses this class's own tutorialRunning() here.
RichieTasksPanel::RichieTasksPanel(const LevelInfoData& level) : NencyTasksPanel(level) {
    setName("richie_tasks_panel");
    _hasTask = drawTask(true);
    ChestHelper::setSecondaryTaskPanel(this);
}

RichieTasksPanel::~RichieTasksPanel() {
    endClock();
    // Another panel may have registered itself since, so the shared pointer is cleared only while
    // it still names this one.
    if (ChestHelper::secondaryTaskPanel() == this) ChestHelper::setSecondaryTaskPanel(nullptr);
}

bool RichieTasksPanel::tutorialRunning() const {
    // A level whose tutorial the device has finished once draws its task like any other.
    return Tutorial::instance() != nullptr;
}

// When nothing can be drawn, the previous target and award index stay as they were.
bool RichieTasksPanel::drawTask(bool firstList) {
    const auto task = TaskRules::drawSecondaryTask(*_level, firstList, tutorialRunning());
    if (!task) return false;
    _target = task->target;
    _awardIdx = task->awardIdx;
    return true;
}

// Replaces the base build, so the level's main targets are not added here. The background goes in
// first to lie beneath the items and the header.
void RichieTasksPanel::build() {
    if (auto bg = Atlases::getImageFromTexture(BG_TEXTURE)) _bg = addChild(std::move(bg));
    _itemsArea = addChild(std::make_unique<platform::DisplayObjectContainer>());
    if (_hasTask) return showTask();
    // A level without a secondary task never gets one: its backdrop would stand empty beside the
    // board. It stays, unseen, for the layout that measures the panels.
    if (_bg) _bg->setVisible(false);
}

void RichieTasksPanel::showTask() {
    // Award ids start at 1 and the index at 0: index 0 gives "perc_name_1" and "booster_1".
    const std::string award = std::to_string(_awardIdx + 1);
    if (_header)
        _header->update(TITLE_PREFIX + award, AVATAR_PREFIX + award);
    else
        makeHeader(TITLE_PREFIX + award, AVATAR_PREFIX + award);
    // The old item must go first, or isAllComplete() and the layout would still count it.
    clearItems();
    // The secondary key joins the "1_0_<id>" key that the item's constructor has already added.
    addItem(_target)->tutorKeys.push_back(TaskItem::SECONDARY_KEY);
    layoutItems();
}

bool RichieTasksPanel::isAllComplete() const {
    // The base counts an empty panel as complete, which would let a panel without a task pass as
    // finished.
    return !_map.empty() && NencyTasksPanel::isAllComplete();
}

// ---- The award ---------------------------------------------------------------------------------

void RichieTasksPanel::addAward() {
    // A repeated call during a delivery, or one made in the refresh view where no item is left,
    // must not grant the award twice.
    if (!_hasTask || _delivering || _items.empty() || !isAllComplete()) return;
    _delivering = true;
    const int awardId = _awardIdx + 1;
    FieldPanel* board = FieldPanel::instance();
    MainGame* game = MainGame::instance();
    std::vector<int> cells;
    // Ids are kept rather than cell pointers, because the award lands later and handOver() looks
    // the cell up again at that moment. The cat asks for one cell, the other characters for three.
    if (board)
        for (const VCellFirstLayer* cell :
             board->getSimpleCells(awardId == StaticData::BOOSTER_ID_CAT ? 1 : 3))
            cells.push_back(cell->idCell());
    // Without a landing place the task still ends in the refresh view. No booster turn follows
    // here, so the level's end is checked directly, for the hamster as well.
    if (cells.empty() || !game) {
        AppLog::tr("[RichieTasksPanel] addAward :: no plain piece takes the award");
        _delivering = false;
        setRefreshView();
        if (game) game->checkEndGame();
        Sounds::playEffect(awardSound(awardId));
        return;
    }
    // The board exists here, since only it could have filled the cell list. It stays closed until
    // setRefreshView() opens it after the last landing.
    board->setTouchable(false);
    const platform::Point origin = _header ? _header->localToGlobal({0, 0}) : localToGlobal({0, 0});
    // The flyers become children of the game screen, so their start is converted from the header's
    // space through global coordinates into the screen's.
    const platform::Point from = game->globalToLocal(origin);
    // Made at the first delivery and reused by later ones; the global juggler drives it.
    if (!_clock) {
        _clock = std::make_shared<platform::Juggler>();
        if (platform::Juggler* global = platform::Juggler::global()) global->add(_clock);
    }
    Sounds::playEffect(awardSound(awardId));
    if (awardId == StaticData::BOOSTER_ID_CAT)
        strikeLightning(cells, from);
    else
        flyPictures(awardId, cells, from);
}

void RichieTasksPanel::flyPictures(int awardId, const std::vector<int>& cells, platform::Point from) {
    MainGame* screen = MainGame::instance();
    for (int cellId : cells) {
        auto holder = std::make_unique<platform::DisplayObjectContainer>();
        if (auto picture = Atlases::getImageFromTexture(awardPicture(awardId))) {
            picture->setPivot(picture->quadWidth() / 2, picture->quadHeight() / 2);
            picture->setScale(float(Dimansion::scaleGui()));
            holder->addChild(std::move(picture));
        }
        holder->setName("award_flight");
        holder->setTouchable(false);
        holder->setPosition(from.x, from.y);
        platform::DisplayObject* flyer = screen->addChild(std::move(holder));
        _flying.push_back(flyer);
        // If the cell can't be found, the flight ends where it began, but the award is still
        // handed over.
        const platform::Point to = cellCentre(cellId, screen).value_or(from);
        const platform::Point control{(from.x + to.x) / 2, FLIGHT_TOP_Y};
        auto tween = _clock->tween(flyer, FLIGHT_SECONDS, platform::Transitions::easeInOut);
        tween->rotateTo(FLIGHT_TURN);
        // The place follows the curve evenly in time; only the turn eases.
        tween->onUpdate = [flyer, t = tween.get(), from, control, to] {
            // The update reads the ratio through a plain pointer: an owning one, held by the
            // tween's own callback, could keep the tween alive.
            const platform::Point p = quadraticBezier(from, control, to, float(t->ratio()));
            flyer->setPosition(p.x, p.y);
        };
        // All flyers are listed before the clock advances, and each removes itself before the
        // check. With three of them the list shrinks to 2, 1 and 0, so just the third landing
        // reports itself as the last.
        tween->onComplete = _life.guard([this, flyer, cellId, awardId] {
            std::erase(_flying, flyer);
            flyer->dispose();
            handOver(cellId, awardId, _flying.empty());
        });
    }
}

void RichieTasksPanel::strikeLightning(const std::vector<int>& cells, platform::Point from) {
    MainGame* screen = MainGame::instance();
    for (int cellId : cells) {
        auto clip = Atlases::getClip(LIGHTNING_CLIP, Atlases::DEFAULT_CLIP_FPS);
        // A missing clip costs only the picture: the delayed call below goes through the cells,
        // not the clips.
        if (!clip) continue;
        const platform::Point to = cellCentre(cellId, screen).value_or(from);
        const float dx = to.x - from.x, dy = to.y - from.y;
        clip->setPivot(clip->quadWidth() / 2, 0);
        // The pivot at the top centre keeps the clip's start on the origin while its length is
        // stretched to the distance. For dx = 300 and dy = 400 that is 500, so a clip 250 high
        // gets a scale of 2.
        clip->setScaleY(std::hypot(dx, dy) / std::max(1.f, clip->quadHeight()));
        clip->setScaleX(float(Dimansion::scaleGui()));
        // The clip strikes downwards; turned, it strikes along the line to the cell.
        clip->setRotation(std::atan2(dy, dx) - std::numbers::pi_v<float> / 2);
        clip->setPosition(from.x, from.y);
        clip->setLoop(true);
        clip->setTouchable(false);
        clip->setName("award_lightning");
        clip->play();
        platform::MovieClip* shown = screen->addChild(std::move(clip));
        _clock->add(*shown);
        _flying.push_back(shown);
    }
    _clock->delayedCall(LIGHTNING_SECONDS, _life.guard([this, cells] {
        // _delivering keeps deliveries from overlapping, so the list holds just this strike's
        // clips.
        for (platform::DisplayObject* clip : _flying) clip->dispose();
        _flying.clear();
        for (size_t k = 0; k < cells.size(); ++k)
            handOver(cells[k], StaticData::BOOSTER_ID_CAT, k + 1 == cells.size());
    }));
}

void RichieTasksPanel::handOver(int cellId, int awardId, bool isLast) {
    if (FieldPanel* board = FieldPanel::instance())
        board->addAwardForSecondaryTask(board->getCellById(cellId), awardId, isLast);
    // This does not depend on the board, so a delivery whose board has gone still finishes.
    if (isLast) finishDelivery(awardId);
}

void RichieTasksPanel::finishDelivery(int awardId) {
    _delivering = false;
    setRefreshView();
    // The hamster's blows run as a booster turn, whose end checks the level as every turn does.
    if (awardId != StaticData::BOOSTER_ID_HAMSTER)
        if (MainGame* game = MainGame::instance()) game->checkEndGame();
}

// ---- The refresh view and the re-roll -------------------------------------------------------------

void RichieTasksPanel::setRefreshView() {
    // With the items gone isAllComplete() turns false, which stops addAward() from running again.
    // The board is opened before the early returns below, so it is not left closed when no button
    // can be offered.
    clearItems();
    if (_header) _header->clear();
    // During the level's ending the board stays closed to touches whatever the award did.
    if (FieldPanel* board = FieldPanel::instance(); board && !levelEnding()) board->setTouchable(true);
    // A repeated call keeps the button already on offer.
    if (_refreshButton) return;
    const auto product = StoreBuys::getProductByID(StoreBuys::REFRESH);
    if (!product || !TaskRules::secondaryList(*_level, false)) {
        AppLog::tr("[RichieTasksPanel] setRefreshView :: nothing to draw a new task from");
        return;
    }
    auto button = std::make_unique<BuyForCoinsMiddleButton>(product->coins, Language::getString(REFRESH_KEY),
                                                            _life.guard([this] { onRefreshClick(); }));
    button->setName("refresh_button");
    _refreshButton = addChild(std::move(button));
    placeRefreshButton();
}

// The button stays until the payment succeeds, so a failed one can be tried again. The game is
// paused for the wait, and both outcomes have their own way to resume it.
void RichieTasksPanel::onRefreshClick() {
    MainGame* game = MainGame::instance();
    if (!_refreshButton || !game || levelEnding()) return;
    const auto product = StoreBuys::getProductByID(StoreBuys::REFRESH);
    if (!product) return;
    game->pause();
    Connection::buyForCoins(*product, _life.guard([this](const nlohmann::json&) { onRefreshBought(); }),
                            _life.guard([] {
                                // A payment that did not go through must not leave a timed level's
                                // clock stopped; an open window resumes it when it closes.
                                MainGame* level = MainGame::instance();
                                if (level && WindowHelper::countShownWindows() == 0) level->resume();
                            }));
}

void RichieTasksPanel::onRefreshBought() {
    _firstList = false;
    if (MainGame* game = MainGame::instance()) game->resume();
    if (_refreshButton) _refreshButton->destroyButton();
    // Clearing the pointer is what ends the refresh view for isRefreshView().
    _refreshButton = nullptr;
    if (!drawTask(false)) return;
    showTask();
    // The new item needs a layout: through the whole column if there is one, otherwise in the area
    // the panel already holds.
    if (LeftPanel* column = LeftPanel::instance())
        column->updateView();
    else
        updateView(_area);
}

void RichieTasksPanel::updateView(const platform::Rect& area) {
    // The base layout comes first because the button is placed in the _itemsRoom it leaves.
    NencyTasksPanel::updateView(area);
    placeRefreshButton();
}

void RichieTasksPanel::placeRefreshButton() {
    if (!_refreshButton) return;
    // In the items' place under the header: centred in the column in landscape, at the screen's
    // edge upright.
    _refreshButton->setScale(1);
    // Before a layout has given the items any room, the panel's whole area stands in, taken from
    // the panel's own origin.
    const platform::Rect room =
        _itemsRoom.width > 1 ? _itemsRoom : platform::Rect{0, 0, _area.width, _area.height};
    const float bw0 = std::max(1.f, _refreshButton->width()), bh0 = std::max(1.f, _refreshButton->height());
    // The button was set back to scale 1 before measuring, or repeated layouts would compound. For
    // a 200 by 50 room, a 100 by 40 button and a GUI scale of 1.2, the limits are 1.2, 1.8 and
    // 1.0, so 1.0 wins.
    const float s = std::min({float(Dimansion::scaleGui()), room.width * REFRESH_WIDTH_PART / bw0,
                              room.height * REFRESH_HEIGHT_PART / bh0});
    _refreshButton->setScale(s);
    const float bw = _refreshButton->width(), bh = _refreshButton->height();
    const float x = Dimansion::isLandscape() ? room.x + (room.width - bw) / 2 : room.right() - bw;
    _refreshButton->setPosition(float(int(x)), float(int(room.y + (room.height - bh) / 2)));
}

// ---- The end ---------------------------------------------------------------------------------------

void RichieTasksPanel::endClock() {
    // Revoking comes before the clock check, since a payment callback can be pending even if no
    // award ever flew. Later calls find no clock and return, so each way of ending the panel may
    // call this.
    _life.revoke();
    if (!_clock) return;
    _clock->purge();
    if (platform::Juggler* global = platform::Juggler::global()) global->remove(_clock.get());
    _clock.reset();
}

void RichieTasksPanel::destroyPanel() {
    endClock();
    // The flyers belong to the game screen, so destroying the panel's own children would leave
    // them standing there.
    for (platform::DisplayObject* flyer : _flying) flyer->dispose();
    _flying.clear();
    _delivering = false;
    if (_refreshButton) _refreshButton->destroyButton();
    _refreshButton = nullptr;
    if (ChestHelper::secondaryTaskPanel() == this) ChestHelper::setSecondaryTaskPanel(nullptr);
    NencyTasksPanel::destroyPanel();
}

void RichieTasksPanel::onDispose() {
    endClock();
    // Here the pointers are only dropped, unlike in destroyPanel(), which disposes the flyers and
    // destroys the button.
    _flying.clear();
    _refreshButton = nullptr;
    if (ChestHelper::secondaryTaskPanel() == this) ChestHelper::setSecondaryTaskPanel(nullptr);
    NencyTasksPanel::onDispose();
}
