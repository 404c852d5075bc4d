#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "UI/MainView.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/ViewFixture.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "logicGame/view/elements/VSpeck.h"
#include "platform/display/Borrowed.h"
#include "platform/input/TouchEvent.h"

namespace {

// Tiles everywhere, so that every cell's picture covers its whole square and takes touches up to
// its edges; no run stands anywhere.
constexpr const char* TILED = R"(
    1/10 2/10 3/10
    2/10 3/10 1/10
    3/10 1/10 2/10)";

}  // namespace

// The board unscaled at the stage's origin: a point of the stage is the same point of the game
// layer, so touches land exactly where the cases say.
class FieldPanelInputTest : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        loadBoardGraphics();
        picture("booster_1", 60, 60);
        picture("booster_3", 60, 60);
    }
    void TearDown() override {
        BoosterCursor::hide();
        _listeners.clear();
        if (FieldPanelMobile* v = view.get()) v->destroy();
        board.reset();
        ViewFixture::TearDown();
    }
    FieldPanelMobile& build(std::string_view grid = TILED) {
        board = std::make_unique<ViewBoard>(grid);
        view = host->screen->addChild(std::make_unique<FieldPanelMobile>(board->game()));
        view->init();
        view->setScale(1);
        view->setPivot(0, 0);
        view->setPosition(0, 0);
        d().stepMs(250);  // the pieces have dropped into place
        auto& users = view->usersEvents();
        _listeners.push_back(users.add(UsersEvent::SELECT_CELL, [this](const UsersEvent& e) {
            events.push_back("select " + std::to_string(e.data().cellId));
        }));
        _listeners.push_back(users.add(UsersEvent::CHANGE_POSITION, [this](const UsersEvent& e) {
            events.push_back("swap " + std::to_string(e.idCell1()) + " " + std::to_string(e.idCell2()));
        }));
        _listeners.push_back(users.add(UsersEvent::USE_BOOSTER, [this](const UsersEvent& e) {
            events.push_back("booster " + std::to_string(e.data().boosterId) + " on " +
                             std::to_string(e.idCell1()));
        }));
        newPlays();
        return *view.get();
    }
    platform::Point centre(int i, int j) { return *FieldPanel::takeNeedCoordinates(i, j); }
    int number(int i, int j) { return board->number(i, j); }
    void tap(int i, int j) { d().tap(centre(i, j)); }
    // Drags from one cell's centre to another's, in four moves.
    void drag(int i, int j, int toI, int toJ) { d().drag(centre(i, j), centre(toI, toJ)); }
    bool lit(int n) { return view->getCellById(n)->highlighted(); }
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    std::unique_ptr<ViewBoard> board;
    platform::Borrowed<FieldPanelMobile> view;
    std::vector<std::string> events;

  private:
    std::vector<platform::Subscription> _listeners;
};

using Events = std::vector<std::string>;

TEST_F(FieldPanelInputTest, TapsSelectMoveAndClearTheSelection) {
    build();
    tap(0, 0);
    EXPECT_EQ(view->currentCellsClick(), 0);
    EXPECT_TRUE(lit(0));
    EXPECT_EQ(takeEvents(), Events{"select 0"});
    EXPECT_EQ(newPlays(), std::vector<std::string>{"Choose1"});

    tap(2, 2);  // no neighbour: the selection moves there
    EXPECT_EQ(view->currentCellsClick(), 8);
    EXPECT_FALSE(lit(0));
    EXPECT_TRUE(lit(8));
    EXPECT_EQ(takeEvents(), Events{"select 8"});

    // Exactly on the line between two cells is on no cell: the selection stays.
    d().tap({200, 250});
    d().tap({250, 200});
    EXPECT_EQ(view->currentCellsClick(), 8);
    EXPECT_TRUE(takeEvents().empty());

    tap(2, 2);  // the selected cell again: nothing is selected
    EXPECT_EQ(view->currentCellsClick(), -1);
    EXPECT_FALSE(lit(8));
    EXPECT_TRUE(takeEvents().empty());
    endPlays();
    newPlays();

    tap(1, 1);
    tap(1, 2);  // a neighbour: the swap is asked for and the selection goes
    EXPECT_EQ(takeEvents(), (Events{"select 4", "swap 4 5"}));
    EXPECT_EQ(view->currentCellsClick(), -1);
    EXPECT_FALSE(lit(4));

    // Until the controller answers, no second swap sets pieces moving that it would never swap.
    EXPECT_FALSE(view->active());
    VSpeck* other = view->getSpeckById(board->game().getCell(2, 0)->speckId);
    tap(2, 0);
    tap(2, 1);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_FALSE(other->inPositionMove());
    view->setActive(true);  // the controller's wait
    tap(2, 0);
    tap(2, 1);
    EXPECT_EQ(takeEvents(), (Events{"select 6", "swap 6 7"}));
}

TEST_F(FieldPanelInputTest, CellsUnderAPointHaveStrictBounds) {
    build();
    const struct {
        platform::Point p;
        int cell;
    } cases[] = {
        {{50, 50}, 0},   {{0.5f, 0.5f}, 0}, {{99.5f, 99.5f}, 0}, {{100.5f, 50}, 1},
        {{0, 50}, -1},   {{100, 50}, -1},   {{50, 100}, -1},     {{300, 50}, -1},
        {{250, 250}, 8}, {{150, 300}, -1},  {{-10, 50}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(view->findCells(c.p), c.cell) << c.p.x << "," << c.p.y;
}

// The neighbour that a point names, by the angle from the point to the centre of cell (1, 1) at
// (150, 150), in whole degrees toward zero.
TEST_F(FieldPanelInputTest, TheAngleFromThePointToTheCentreNamesTheNeighbour) {
    build();
    const float r = 70;
    const auto along = [&](double degrees) {
        // The point from which the centre lies at this angle.
        const double rad = degrees * std::numbers::pi / 180;
        return platform::Point{float(150 - r * std::cos(rad)), float(150 - r * std::sin(rad))};
    };
    const struct {
        const char* what;
        platform::Point p;
        int i, j;
    } cases[] = {
        {"left (a = 0)", {100, 150}, 1, 0},
        {"above (a = 90)", {150, 100}, 0, 1},
        {"right (a = 180)", {200, 150}, 1, 2},
        {"below (a = -90)", {150, 200}, 2, 1},
        {"up-left, a = 45", {100, 100}, 1, 0},
        {"up-right, a = 135", {200, 100}, 0, 1},
        {"down-right, a = -135", {200, 200}, 1, 2},
        {"down-left, a = -45", {100, 200}, 2, 1},
        {"a = 45.9 truncates to 45", along(45.9), 1, 0},
        {"a = -45.9 truncates to -45", along(-45.9), 2, 1},
        {"a = 46", along(46.5), 0, 1},
        {"a = 135.9 truncates to 135", along(135.9), 0, 1},
        {"a = -135.9 truncates to -135", along(-135.9), 1, 2},
        {"a = -134", along(-134.5), 2, 1},
    };
    const VCellFirstLayer& from = *view->getCellByCoords(1, 1);
    for (const auto& c : cases) {
        VCellFirstLayer* to = view->getDirectionPoint(from, c.p);
        ASSERT_TRUE(to) << c.what;
        EXPECT_EQ(to->ci(), c.i) << c.what;
        EXPECT_EQ(to->cj(), c.j) << c.what;
    }
    // Where the board ends there is no neighbour.
    EXPECT_FALSE(view->getDirectionPoint(*view->getCellByCoords(0, 0), {50, -20}));
    EXPECT_FALSE(view->getDirectionPoint(*view->getCellByCoords(0, 0), {-20, 50}));
}

TEST_F(FieldPanelInputTest, ADragOutOfTheSelectedPieceSwapsInItsDirection) {
    // Plain cells: they draw nothing of their own, so only the piece takes the press.
    build(R"(
        1 2 3
        2 3 1
        3 1 2)");
    VSpeck* a = view->getSpeckById(board->game().getCell(1, 1)->speckId);
    VSpeck* b = view->getSpeckById(board->game().getCell(1, 2)->speckId);
    // Within the cell nothing happens, however the finger trembles.
    d().press(centre(1, 1));
    d().stepFrames(1);
    for (platform::Point p : {platform::Point{152, 149}, {190, 110}, {199.5f, 150}}) {
        d().move(p);
        d().stepFrames(1);
    }
    EXPECT_EQ(takeEvents(), Events{"select 4"});
    d().move({201, 150});
    d().stepFrames(1);
    d().move({260, 150});  // the selection went with the swap: nothing more
    d().stepFrames(1);
    d().release({260, 150});
    d().stepFrames(1);
    EXPECT_EQ(takeEvents(), Events{"swap 4 5"});
    EXPECT_TRUE(a->inPositionMove());
    EXPECT_TRUE(b->inPositionMove());
    d().stepMs(500);
    EXPECT_FLOAT_EQ(a->x(), 250) << "the piece in the selected cell set off toward the other";
    EXPECT_FLOAT_EQ(b->x(), 150);
}

TEST_F(FieldPanelInputTest, ADragTowardTheEdgeKeepsTheSelectionForALaterDirection) {
    build();
    d().press(centre(1, 2));
    d().stepFrames(1);
    d().move({320, 150});  // out to the right, where the board ends
    d().stepFrames(1);
    EXPECT_EQ(view->currentCellsClick(), 5);
    d().move({250, 240});  // then down, still the same touch
    d().stepFrames(1);
    d().release({250, 240});
    EXPECT_EQ(takeEvents(), (Events{"select 5", "swap 5 8"}));
}

// A refused exchange ends quietly: the selection goes, no request is sent and nothing sounds.
TEST_F(FieldPanelInputTest, ExchangesWithAStopperAHoleAnEmptyCellOrAForbiddenPairEndQuietly) {
    const struct {
        const char* what;
        const char* grid;
        bool tutorialAllows;
    } cases[] = {
        {"a piece under ice", "1 2 3/109\n2 3 1", true},
        {"a hole", "1 2 #\n2 3 1", true},
        {"an empty cell", "1 2 .\n2 3 1", true},
        {"a pair the tutorial forbids", "1 2 3\n2 3 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (FieldPanelMobile* v = view.get()) v->destroy();
        build(c.grid);
        host->tutorialAllows = c.tutorialAllows;
        drag(0, 1, 0, 2);
        EXPECT_EQ(takeEvents(), Events{"select 1"});
        EXPECT_EQ(view->currentCellsClick(), -1);
        EXPECT_FALSE(lit(1));
        EXPECT_EQ(newPlays(), std::vector<std::string>{"Choose1"});
        endPlays();
        newPlays();
    }
}

TEST_F(FieldPanelInputTest, NothingIsHandledWhileInputIsOff) {
    build();
    view->setActive(false);
    tap(1, 1);
    drag(0, 0, 0, 1);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(view->currentCellsClick(), -1);
    view->setActive(true);
    tap(1, 1);
    EXPECT_EQ(takeEvents(), Events{"select 4"});
}

// The same press delivered twice (one time stamp) is handled once: without that, the second would
// land on the cell just selected and clear it again.
TEST_F(FieldPanelInputTest, ABeganTouchDeliveredTwiceCountsOnce) {
    build();
    VSpeck* piece = view->getSpeckById(board->game().getCell(1, 1)->speckId);
    platform::Touch t;
    t.phase = platform::TouchPhase::Began;
    t.globalX = t.previousGlobalX = 150;
    t.globalY = t.previousGlobalY = 150;
    t.timestamp = 7.25;
    t.target = piece;
    const platform::TouchEvent began({t});
    piece->dispatch(began);
    piece->dispatch(began);
    EXPECT_EQ(view->currentCellsClick(), 4);
    EXPECT_EQ(takeEvents(), Events{"select 4"});
    t.timestamp = 7.5;  // a new press on the same cell clears it
    piece->dispatch(platform::TouchEvent({t}));
    EXPECT_EQ(view->currentCellsClick(), -1);
}

// While a booster is aimed every tap selects the cell under it, and drags swap nothing.
TEST_F(FieldPanelInputTest, WhileABoosterIsAimedTapsOnlySelectAndDragsSwapNothing) {
    build();
    view->setCurrentBooster(3);
    tap(1, 1);
    tap(1, 1);  // the selected cell stays selected
    tap(1, 2);  // a neighbour is selected, not swapped with
    EXPECT_EQ(takeEvents(), (Events{"select 4", "select 4", "select 5"}));
    EXPECT_TRUE(lit(5));
    EXPECT_FALSE(lit(4));
    drag(1, 2, 1, 1);
    EXPECT_EQ(takeEvents(), Events{"select 5"}) << "the drag's press selects; its moves swap nothing";
    EXPECT_EQ(view->currentBooster(), 3);
    view->setCurrentBooster(-1);  // the confirmation was cancelled: the selection stays
    EXPECT_EQ(view->currentCellsClick(), 5);
}

TEST_F(FieldPanelInputTest, BoosterTargets) {
    build(R"(
        1   201 202 1/109
        2   3   _/100 _/110
        3   4   1/108 1/10)");
    const int none = -1;
    const struct {
        const char* what;
        int cell;
        int booster;
        bool available;
    } cases[] = {
        {"no cell selected", none, 1, false},
        {"no booster aimed", 1, none, true},
        {"a plain piece, hamster", 0, 1, true},
        {"a plain piece, cat", 0, 3, true},
        {"a plain piece, old man", 0, 2, true},
        {"a trolley, hamster", 1, 1, false},
        {"a trolley, cat", 1, 3, false},
        {"sandstone, hamster", 2, 1, false},
        {"sandstone, cat", 2, 3, false},
        {"a piece under ice, hamster", 3, 1, true},
        {"a piece under ice, cat", 3, 3, false},
        {"earth, hamster", 6, 1, false},
        {"earth, cat", 6, 3, false},
        {"oil without a piece, hamster", 7, 1, true},
        {"oil without a piece, cat", 7, 3, false},
        {"a piece under staples, hamster", 10, 1, true},
        {"a piece under staples, old man", 10, 2, false},
        {"a piece on a tile, cat", 11, 3, true},
    };
    for (const auto& c : cases) {
        view->clearPosition();
        if (c.cell != none) view->setCurrentCellsClick(c.cell);
        view->setCurrentBooster(c.booster);
        EXPECT_EQ(view->isAvailableForBooster(), c.available) << c.what;
    }
}

TEST_F(FieldPanelInputTest, TheOldMansBoosterNeedsNoCellAndNoCursor) {
    build();
    BoosterCursor::show(2);
    view->setCurrentBooster(2);
    view->useBooster();
    EXPECT_EQ(takeEvents(), Events{"booster 2 on -1"});
    EXPECT_EQ(view->currentBooster(), -1);
    EXPECT_FALSE(view->active()) << "the input waits for the controller";
}

TEST_F(FieldPanelInputTest, WithoutAnAimedBoosterOrItsCellNothingIsSent) {
    build();
    view->useBooster();
    view->setCurrentBooster(1);
    view->useBooster();  // the hamster needs a cell
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_TRUE(view->active());
    EXPECT_EQ(view->currentBooster(), 1) << "the aim goes on";
}

// The cursor lies on the main view; it flies onto the target cell before the booster acts.
class FieldPanelBoosterFlightTest : public FieldPanelInputTest {
  protected:
    void SetUp() override {
        FieldPanelInputTest::SetUp();
        main = stage().addChild(std::make_unique<MainView>());
    }
    void TearDown() override {
        BoosterCursor::hide();
        FieldPanelInputTest::TearDown();
        if (MainView* m = main.get()) m->dispose();
    }
    platform::Borrowed<MainView> main;
};

TEST_F(FieldPanelBoosterFlightTest, TheBoosterActsOnceTheCursorHasLandedOnTheCell) {
    build();
    BoosterCursor::show(1);
    view->setCurrentBooster(1);
    tap(2, 1);
    takeEvents();
    view->useBooster();
    EXPECT_FALSE(view->active()) << "no input during the flight";
    d().stepMs(500);
    BoosterCursor* cursor = BoosterCursor::instance();
    ASSERT_TRUE(cursor);
    const platform::Point corner = view->getCellById(7)->localToGlobal({0, 0});
    EXPECT_FLOAT_EQ(cursor->localToGlobal({0, 0}).x, corner.x);
    EXPECT_FLOAT_EQ(cursor->localToGlobal({0, 0}).y, corner.y);
    EXPECT_TRUE(takeEvents().empty()) << "it still wobbles";
    d().stepMs(320);
    EXPECT_EQ(takeEvents(), Events{"booster 1 on 7"});
    EXPECT_FALSE(BoosterCursor::instance());
    EXPECT_FALSE(view->active()) << "the input waits for the controller";
    EXPECT_EQ(view->currentCellsClick(), -1);
    EXPECT_EQ(view->currentBooster(), -1);
}

TEST_F(FieldPanelBoosterFlightTest, ACursorHiddenDuringItsFlightSendsNoRequest) {
    build();
    BoosterCursor::show(3);
    view->setCurrentBooster(3);
    tap(0, 0);
    takeEvents();
    view->useBooster();
    d().stepMs(300);
    BoosterCursor::hide();
    d().stepMs(2000);
    EXPECT_TRUE(takeEvents().empty());
}
