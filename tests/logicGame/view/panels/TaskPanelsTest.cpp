/*
 * Runs whole levels through the driver and checks the two task panels beside the board. Counts
 * reach the panels through LeftPanel. When the secondary task is met, checkEndGame() starts the
 * award's delivery, the board receives one event per cell on landing, and the panel then changes
 * to its refresh view, where a new task costs coins. The level's end is checked again after the
 * delivery, so the tests follow that order: start, play(), counter, checkEndGame(), step time. The
 * last test measures the layout on several screen sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "Dimansion.h"
#include "Match3.h"
#include "UI/Menu.h"
#include "UI/elements/CheckButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/event/UsersEvent.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/manager/LevelClock.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "logicGame/view/panels/GameScorePanel.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "logicGame/view/panels/LeftPanelMobile.h"
#include "logicGame/view/panels/NencyTasksPanel.h"
#include "logicGame/view/panels/RichieTasksPanel.h"
#include "logicGame/view/panels/TaskItem.h"
#include "logicGame/view/panels/TaskPanelHeader.h"
#include "managers/Atlases.h"
#include "net/Connection.h"
#include "netuser/User.h"
#include "platform/core/Random.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"
#include "platform/ui/ThreeSliceImage.h"
#include "support/LevelFixture.h"

using nlohmann::json;

// The level's task panels on the data pack: what they count, the secondary task's award and the
// re-roll bought for coins.
class TaskPanelsTest : public LevelFixture {
  protected:
    // The fixture's draws with none in the lowest hundredth. There the award's weighted draw finds no
    // index and the hamster is taken whatever the level's weights; a test that names its character
    // starts the level on these.
    class AboveTheFallback final : public platform::RandomSource {
      public:
        // Keeps a reference, so the wrapped source has to outlive this object.
        explicit AboveTheFallback(platform::RandomSource& draws) : _draws(draws) {}
        // Moves a draw from the lowest hundredth up into the next one and passes the others
        // through: 0.004 becomes 0.014, 0.5 stays 0.5.
        double next01() override {
            const double v = _draws.next01();
            return v < 0.01 ? v + 0.01 : v;
        }

      private:
        platform::RandomSource& _draws;
    };
    // The wrapped source is in place for the start of the level alone; draws made later in a test,
    // such as a re-roll's, do not go through it. The current source is fetched before the scope is
    // constructed, so the wrapper draws from that one and not from itself.
    void startWithItsAward(std::shared_ptr<nlohmann::json> record) {
        const platform::Random::Scope draws(std::make_shared<AboveTheFallback>(platform::Random::source()));
        startLevel(std::move(record));
    }

    // Comes to 3830 ms, the last 20 being a margin past the sum of the other steps.
    static constexpr int PRE_START_MS = 1010 + 400 + 2000 + 400 + 20;

    // Past the pre-start window, with the board waiting for a swap.
    void play() {
        // A failed ASSERT in here leaves just this helper; the calling test goes on with its next
        // line.
        driver->stepMs(PRE_START_MS);
        ASSERT_TRUE(stepUntil([] { return MainGame::instance()->controller()->gameIsWait(); }));
    }
    // Both accessors dereference without a check, so they may be used only while a level with its
    // panels exists.
    static NencyTasksPanel& main() { return *LeftPanel::nency(); }
    static RichieTasksPanel& secondary() { return *LeftPanel::richie(); }
    // Counts direct children of the level, where the award's flyers are attached; deeper
    // descendants are not searched. Each comparison adds 0 or 1.
    static size_t childrenNamed(const std::string& name) {
        const MainGame* level = MainGame::instance();
        size_t n = 0;
        for (int k = 0; k < level->numChildren(); ++k) n += level->childAt(k)->name() == name;
        return n;
    }
};

// Four targets are given and three are kept, so 1005, the last, must be ignored both in the items
// and in the counts.
TEST_F(TaskPanelsTest, TheMainPanelCountsItsFirstThreeTargetsExactly) {
    boot();
    auto record = packLevel(3);
    (*record)["target_type"] = {{1001, 3}, {1211, 100}, {1002, 2}, {1005, 1}};
    startLevel(record);
    ASSERT_TRUE(LeftPanel::nency());
    ASSERT_EQ(main().items().size(), 3u) << "a fourth target is neither shown nor counted";
    EXPECT_EQ(main().items()[0]->tutorKeys, std::vector<std::string>{"1_0_1001"});
    EXPECT_EQ(main().header()->title()->text(), "Nancy's task");

    // The steps build on each other. Target 1001 goes to 1, stays at 1 because a strip has its own
    // id 1011, and then stops at its need of 3 although 1 + 5 is 6. Values that are set, unlike
    // those that are added, are not capped: 150 of 100 stays 150.
    const struct {
        const char* what;
        int id;
        int n;
        bool set;
        int expectId;
        int expect;
    } steps[] = {
        {"a plain piece of colour 1", 1001, 1, false, 1001, 1},
        {"a strip of colour 1", 1011, 1, false, 1001, 1},
        {"counts stop at the need", 1001, 5, false, 1001, 3},
        {"the score is set and may pass the need", 1211, 150, true, 1211, 150},
        {"an unknown target", 9999, 1, false, 9999, 0},
        {"the target left out", 1005, 1, false, 1005, 0},
    };
    for (const auto& s : steps) {
        if (s.set)
            LeftPanel::setNencyCounter(s.id, s.n);
        else
            LeftPanel::updateCounter(s.id, s.n);
        EXPECT_EQ(main().getItemCount(s.expectId), s.expect) << s.what;
    }
    TaskItem* done = main().item(1001);
    EXPECT_TRUE(done->isComplete());
    EXPECT_EQ(done->counter()->text(), "3/3");
    EXPECT_TRUE(done->badge()->typeImg()->texture().sameBase(Atlases::getTexture("check")));
    EXPECT_EQ(main().item(1211)->counter()->text(), "150/100");
    EXPECT_FALSE(main().getItemCoords(1001)) << "a completed item takes no more pieces";
    EXPECT_TRUE(main().getItemCoords(1002));
    EXPECT_TRUE(main().item(1002)->badge()->typeImg()->texture().sameBase(Atlases::getTexture("uncheck")));
    EXPECT_FALSE(main().isAllComplete());
    // 1002 was the last target still open, so this single update completes the whole panel.
    LeftPanel::updateCounter(1002, 2);
    EXPECT_TRUE(main().isAllComplete());
    // Sets the score below its need after it was met. The count may fall, but the check mark has
    // to stay.
    LeftPanel::setNencyCounter(1211, 10);
    EXPECT_TRUE(main().item(1211)->badge()->typeImg()->texture().sameBase(Atlases::getTexture("check")))
        << "the mark does not turn back";

    // Level 3 has no secondary task: an empty panel that never completes.
    ASSERT_TRUE(LeftPanel::richie());
    EXPECT_FALSE(secondary().hasTask());
    EXPECT_FALSE(secondary().header());
    EXPECT_TRUE(secondary().items().empty());
    ASSERT_TRUE(secondary().background());
    EXPECT_FALSE(secondary().background()->visible()) << "no empty backdrop beside the board";
    EXPECT_FALSE(secondary().isAllComplete());
    EXPECT_FALSE(MainGame::instance()->isSecondaryComplete());
}

namespace {

// The hand-overs the award makes to the board, in order.
struct AwardLog {
    std::vector<UsersEvent::Data> cells;
    platform::Subscription sub;
    // Call it once the level has started, since it needs the board panel. The handler keeps a
    // pointer to this log, so the log must not be copied or moved while it listens.
    void listen() {
        sub = FieldPanel::instance()->usersEvents().add(
            UsersEvent::ADD_SECONDARY_AWARD, [this](const UsersEvent& e) { cells.push_back(e.data()); });
    }
};

}  // namespace

// Follows the secondary task through its whole cycle: met, delivered, refresh view, paid re-roll,
// new task. All the weight is on the second award, which makes its index 1 and its id 2.
TEST_F(TaskPanelsTest, AMetSecondaryTaskFliesItsAwardOntoTheBoardAndThenOffersARerollForCoins) {
    boot();
    auto record = packLevel(21);
    (*record)["secondary_target_award"] = {0, 100, 0};
    startWithItsAward(record);
    RichieTasksPanel& panel = secondary();
    ASSERT_TRUE(panel.hasTask());
    const int awardId = 2;
    EXPECT_EQ(panel.currentAwardIdx() + 1, awardId);
    ASSERT_EQ(panel.items().size(), 1u);
    EXPECT_EQ(panel.items()[0]->targetId(), 1003) << "the first list";
    EXPECT_EQ(panel.items()[0]->need(), 12);
    EXPECT_EQ(panel.items()[0]->tutorKeys, (std::vector<std::string>{"1_0_1003", "6_1"}));
    EXPECT_EQ(panel.header()->title()->text(), "Richie's task");
    play();

    AwardLog log;
    log.listen();
    MainGame* level = MainGame::instance();
    // Meets the need of 12 exactly. The count alone delivers nothing; the delivery starts in
    // checkEndGame() below.
    LeftPanel::updateCounter(1003, 12);
    EXPECT_TRUE(level->isSecondaryComplete());
    EXPECT_FALSE(ChestHelper::canAddChest());
    level->checkEndGame();
    EXPECT_TRUE(panel.isDelivering());
    EXPECT_EQ(childrenNamed("award_flight"), 3u);
    // The board takes no touches during the delivery, so the player cannot move the pieces the
    // award is flying to.
    EXPECT_FALSE(FieldPanel::instance()->touchable());
    // A second check during the flight must not start another delivery, or six flyers would be
    // counted.
    level->checkEndGame();
    EXPECT_EQ(childrenNamed("award_flight"), 3u) << "one delivery";
    // The flight takes 700 ms: at 680 nothing has landed, and at 720 all three pieces have.
    driver->stepMs(680);
    EXPECT_TRUE(log.cells.empty()) << "still in flight";
    EXPECT_FALSE(ChestHelper::canAddChest());
    driver->stepMs(40);
    ASSERT_EQ(log.cells.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(log.cells[k].awardId, awardId);
        // Just the final event is marked as last: false, false, true for three cells.
        EXPECT_EQ(log.cells[k].isLast, k == 2) << k;
    }
    EXPECT_EQ(childrenNamed("award_flight"), 0u);
    EXPECT_TRUE(panel.isRefreshView());
    EXPECT_TRUE(panel.items().empty());
    EXPECT_FALSE(panel.header()->title());
    EXPECT_FALSE(panel.isAllComplete());
    EXPECT_TRUE(FieldPanel::instance()->touchable());
    EXPECT_TRUE(ChestHelper::canAddChest()) << "chests come only with the refresh view";
    BuyForCoinsMiddleButton* refresh = panel.refreshButton();
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh, driver->find("refresh_button"));
    EXPECT_EQ(refresh->textField()->text(), "Refresh");
    EXPECT_EQ(refresh->priceField()->text(), "7");

    // The landed award may set the board moving, so the re-roll waits until the board is ready for
    // a swap again.
    ASSERT_TRUE(stepUntil([&] { return level->controller()->gameIsWait(); }));
    // Coins bought in the device's store, as the game server credits them.
    Connection::callMethod(Connection::CMD_PAYMENT_MOBILE_VERIFY, {{"quantity", 20}}, [](const json&) {});
    ASSERT_TRUE(stepUntil([] { return Match3::user().coins() >= 20; }, 300));
    // The balance is read instead of being taken as 20, because the wait above accepts more; the
    // price of 7 is then checked as a difference.
    const int coins = Match3::user().coins();
    driver->tap(refresh);
    // The payment is answered by the server, so the view changes some frames after the tap, not at
    // once.
    ASSERT_TRUE(stepUntil([&] { return !panel.isRefreshView(); }, 300)) << AppLog::text();
    EXPECT_EQ(Match3::user().coins(), coins - 7);
    ASSERT_EQ(panel.items().size(), 1u);
    const int id = panel.items()[0]->targetId();
    EXPECT_TRUE(id == 1001 || id == 1004) << id << ": drawn from the later list";
    EXPECT_EQ(panel.items()[0]->getCount(), 0);
    EXPECT_FALSE(ChestHelper::canAddChest());
    ASSERT_TRUE(panel.header()->title());
    // The re-roll draws a new award outside startWithItsAward(), so the expected name follows the
    // panel's current index and is not fixed to the second character.
    EXPECT_EQ(panel.header()->title()->text(),
              Language::getString("perc_name_" + std::to_string(panel.currentAwardIdx() + 1)));
}

namespace {

// Turns every plain piece but the first `keep` into a bomb, so the award finds only those.
void keepPlainPieces(size_t keep) {
    GameData* model = MainGame::instance()->model();
    const GameData::CellList plain = model->getAllCellsByType(StaticData::SPEAK_KIND_NORMAL);
    for (size_t k = keep; k < plain.size(); ++k)
        model->updateSpeckToBomb(plain[k]->id(), StaticData::SPEAK_KIND_BOMB);
}

platform::Point centreOf(const platform::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

// Each award on as many plain pieces as it finds; once it is applied the level checks its end again,
// and with the main task met that begins the ending.
TEST_F(TaskPanelsTest, TheAwardTakesThePlainPiecesItFindsAndTheLevelChecksItsEndAfterIt) {
    // Each row puts the whole weight on one award and limits the plain pieces it can find. Two
    // pieces left give two flyers instead of three, the lightning takes one piece however many
    // there are, and no pieces give no flyer. The time is how long the delivery takes.
    const struct {
        const char* what;
        json awards;
        size_t plainLeft;
        const char* flyer;
        size_t cells;
        int ms;
        const char* sound;
    } cases[] = {
        {"dynamite with two plain pieces left",
         {0, 100, 0},
         2,
         "award_flight",
         2,
         700,
         "OldRichieTaskCompleated1"},
        {"the cat's lightning strikes one piece",
         {0, 0, 100},
         64,
         "award_lightning",
         1,
         1000,
         "CatTaskCompleated1"},
        {"no plain piece: nothing is delivered",
         {100, 0, 0},
         0,
         "award_flight",
         0,
         0,
         "HamsterTaskCompleated1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boot();
        auto record = packLevel(21);
        (*record)["secondary_target_award"] = c.awards;
        startWithItsAward(record);
        play();
        // Done after play(), when the board stands still, and before checkEndGame(), which picks
        // the award's cells.
        keepPlainPieces(c.plainLeft);
        AwardLog log;
        log.listen();
        MainGame* level = MainGame::instance();
        // The main task is met before the award is sent, so the sole thing holding back the ending
        // is the delivery itself.
        GameScorePanel::instance()->setScore(5000);
        LeftPanel::updateCounter(1003, 12);
        level->checkEndGame();
        EXPECT_TRUE(playing(c.sound));
        // With nothing to deliver, the refresh view and the second end check both happen inside
        // the checkEndGame() call, so no time is stepped.
        if (c.cells == 0) {
            EXPECT_EQ(childrenNamed(c.flyer), 0u);
            EXPECT_TRUE(secondary().isRefreshView());
            EXPECT_TRUE(level->isEnding()) << "the check ran again at once";
            // Each case needs a fresh fixture. The closing SetUp() also leaves one standing for
            // the TearDown() that GoogleTest runs after the test.
            TearDown();
            SetUp();
            continue;
        }
        EXPECT_EQ(childrenNamed(c.flyer), c.cells);
        EXPECT_FALSE(level->isEnding()) << "nothing is decided while the award is on its way";
        // Stretched from the header and turned, the lightning's far end touches its cell.
        std::optional<platform::Point> tip;
        if (auto* clip = dynamic_cast<platform::MovieClip*>(level->childByName("award_lightning")))
            tip = clip->localToGlobal({clip->quadWidth() / 2, clip->quadHeight()});
        EXPECT_EQ(tip.has_value(), std::string(c.flyer) == "award_lightning");
        // Checks 20 ms on either side of the landing: 680 and 720 for a flight of 700, 980 and
        // 1020 for the lightning's 1000.
        driver->stepMs(c.ms - 20);
        EXPECT_TRUE(log.cells.empty()) << "still on its way";
        driver->stepMs(40);
        ASSERT_EQ(log.cells.size(), c.cells);
        for (size_t k = 0; k < c.cells; ++k) EXPECT_EQ(log.cells[k].isLast, k + 1 == c.cells) << k;
        if (tip) {
            // The struck cell is known only from the landing event, so the tip saved earlier is
            // compared here, with 2 pixels allowed for rounding.
            const platform::Point mid =
                centreOf(FieldPanel::instance()->getCellById(log.cells[0].idCell1)->bounds(nullptr));
            EXPECT_LT(std::hypot(mid.x - tip->x, mid.y - tip->y), 2.f) << tip->x << "," << tip->y;
        }
        EXPECT_EQ(childrenNamed(c.flyer), 0u);
        EXPECT_TRUE(secondary().isRefreshView());
        EXPECT_TRUE(level->isEnding()) << "the check ran again after the award";
        TearDown();
        SetUp();
    }
}

// The ending closes the board and spends nothing: the re-roll is refused and the refresh view does not
// give the board its touches back.
TEST_F(TaskPanelsTest, NoRerollAndNoFreeSwapsOnceTheLevelIsEnding) {
    boot();
    // 20 coins cover the price of 7, so a refused re-roll must come from the ending and not from
    // an empty purse.
    setCoins(20);
    auto record = packLevel(21);
    (*record)["secondary_target_award"] = {0, 100, 0};
    startWithItsAward(record);
    play();
    MainGame* level = MainGame::instance();
    LeftPanel::updateCounter(1003, 12);
    level->checkEndGame();
    driver->stepMs(720);
    ASSERT_TRUE(secondary().isRefreshView());
    // The main task is met only after the award has landed, so the refresh view is reached first
    // and this check then begins the ending.
    GameScorePanel::instance()->setScore(5000);
    level->checkEndGame();
    ASSERT_TRUE(level->isEnding());
    // Closes the board explicitly, so that the last check shows whether setRefreshView() opens it
    // again.
    FieldPanel::instance()->setTouchable(false);
    driver->tap(secondary().refreshButton());
    driver->stepMs(500);
    EXPECT_EQ(Match3::user().coins(), 20);
    EXPECT_TRUE(secondary().isRefreshView());
    secondary().setRefreshView();
    EXPECT_FALSE(FieldPanel::instance()->touchable());
}

// A re-roll whose payment the game server refuses leaves the refresh view as it was and lets the
// timed level's clock run on.
TEST_F(TaskPanelsTest, ARefusedRerollPaymentResumesATimedLevel) {
    boot();
    auto record = packLevel(22);
    (*record)["secondary_target_type_main"] = {{{"id", 1003}, {"need", 5}, {"percent", 100}}};
    (*record)["secondary_target_type"] = {{{"id", 1001}, {"need", 5}, {"percent", 100}}};
    (*record)["secondary_target_award"] = {0, 100, 0};
    // Each list holds one entry at 100 percent, so the first task is sure to be 1003 with a need
    // of 5.
    startWithItsAward(record);
    play();
    MainGame* level = MainGame::instance();
    LeftPanel::updateCounter(1003, 5);
    level->checkEndGame();
    driver->stepMs(720);
    ASSERT_TRUE(secondary().isRefreshView());
    // The clock is asserted to be running before the tap; otherwise the check after the refusal
    // would say nothing about resuming.
    ASSERT_TRUE(stepUntil([&] { return level->controller()->gameIsWait(); }));
    ASSERT_TRUE(level->gameTimer() && level->gameTimer()->running());
    // The player record says 20 coins, the game server knows none: it refuses the payment.
    Match3::user().loadFromObject({{"coins", 20}});
    driver->tap(secondary().refreshButton());
    driver->stepFrames(10);
    // The logged request shows that the tap did reach the server, so the unchanged view is the
    // result of the refusal and not of a tap that missed.
    ASSERT_NE(AppLog::text().find("payment/product"), std::string::npos);
    EXPECT_TRUE(level->gameTimer()->running()) << "the clock runs on after the refusal";
    EXPECT_TRUE(secondary().isRefreshView());
    EXPECT_TRUE(secondary().items().empty());
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
}

// The award is the hamster, which is also what the weighted draw falls back to, so the plain
// startLevel() is enough here.
TEST_F(TaskPanelsTest, LeavingTheLevelDuringTheAwardsFlightStopsIt) {
    boot();
    platform::Juggler* global = platform::Juggler::global();
    ASSERT_TRUE(global);
    // Taken before the level starts; the same number at the end shows that the level left no tween
    // in the global juggler.
    const size_t before = global->size();
    auto record = packLevel(21);
    (*record)["secondary_target_award"] = {100, 0, 0};
    startLevel(record);
    play();
    AwardLog log;
    log.listen();
    LeftPanel::updateCounter(1003, 12);
    MainGame::instance()->checkEndGame();
    ASSERT_EQ(childrenNamed("award_flight"), 3u);
    // Leaves at 300 ms of a 700 ms flight; the 2000 ms stepped afterwards would have let a
    // surviving flight land.
    driver->stepMs(300);
    view().switchScreen(MainView::SCREEN_LOBBY);
    ASSERT_FALSE(MainGame::instance());
    driver->stepMs(2000);
    EXPECT_TRUE(log.cells.empty());
    EXPECT_EQ(ChestHelper::secondaryTaskPanel(), nullptr);
    EXPECT_EQ(global->size(), before);
}

namespace {

// The size on the screen of one design pixel of that object.
float screenScale(const platform::DisplayObject& o) {
    const platform::Point a = o.localToGlobal({0, 0}), b = o.localToGlobal({100, 0});
    return std::hypot(b.x - a.x, b.y - a.y) / 100;
}

// Each edge may stick out by up to one pixel, which absorbs rounding in the scaled layout.
bool inside(const platform::Rect& inner, const platform::Rect& outer) {
    constexpr float SLACK = 1;
    return inner.left() >= outer.left() - SLACK && inner.right() <= outer.right() + SLACK &&
           inner.top() >= outer.top() - SLACK && inner.bottom() <= outer.bottom() + SLACK;
}

// An overlap thinner than one pixel in either direction counts as none: 0.5 by 40 is apart, 5 by 5
// is not.
bool apart(const platform::Rect& a, const platform::Rect& b) {
    const platform::Rect o = a.intersection(b);
    return o.width < 1 || o.height < 1;
}

// Each panel on its own background, clear of the plate, the corners and the other panel; what it
// shows inside its background and large enough to read.
void checkTaskLayout(const std::string& when) {
    LeftPanelMobile* side = dynamic_cast<LeftPanelMobile*>(LeftPanel::instance());
    ASSERT_TRUE(side) << when;
    const platform::Rect plate = side->plate()->bounds(nullptr);
    const platform::Rect screen{0, 0, float(Dimansion::width()), float(Dimansion::height())};
    // Grows as the loop runs: the first panel is compared with the plate and the coins panel, the
    // second with those and with the first panel's background.
    std::vector<platform::Rect> taken{plate, side->coinsPanel()->bounds(nullptr)};
    for (NencyTasksPanel* panel : {static_cast<NencyTasksPanel*>(LeftPanel::nency()),
                                   static_cast<NencyTasksPanel*>(LeftPanel::richie())}) {
        const std::string what = when + " " + panel->name();
        ASSERT_TRUE(panel->background()) << what;
        const platform::Rect bg = panel->background()->bounds(nullptr);
        EXPECT_TRUE(inside(bg, screen)) << what;
        // The least height is 15 percent of the shorter screen side, for example 96 pixels on a
        // side of 640.
        EXPECT_GE(bg.height, 0.15f * float(Dimansion::minSize())) << what;
        for (const platform::Rect& other : taken) EXPECT_TRUE(apart(bg, other)) << what;
        taken.push_back(bg);
        // Header, portrait and title are each optional: a panel without a task has no header, and
        // the refresh view has no title.
        if (TaskPanelHeader* header = panel->header()) {
            EXPECT_TRUE(inside(header->backdrop()->bounds(nullptr), bg)) << what;
            EXPECT_TRUE(inside(header->plate()->bounds(nullptr), bg)) << what;
            if (header->avatar()) {
                EXPECT_TRUE(inside(header->avatar()->bounds(nullptr), bg)) << what;
            }
            if (header->title()) {
                // Judges the size as seen: a font of 22 on an object scaled by 0.5 gives 11, the
                // smallest allowed.
                EXPECT_GE(header->title()->usedFontSize() * screenScale(*header->title()), 11.f) << what;
                // The text's own bounds are measured, since the field around it can be larger than
                // the letters. Two corners are enough because the title is not turned.
                const platform::Rect text = header->title()->textBounds();
                const platform::Point a = header->title()->localToGlobal({text.left(), text.top()});
                const platform::Point b = header->title()->localToGlobal({text.right(), text.bottom()});
                const platform::Rect shown{a.x, a.y, b.x - a.x, b.y - a.y};
                EXPECT_TRUE(inside(shown, header->plate()->bounds(nullptr))) << what;
                if (header->avatar()) {
                    EXPECT_TRUE(apart(shown, header->backdrop()->bounds(nullptr))) << what;
                }
            }
        }
        for (const TaskItem* item : panel->items()) {
            EXPECT_TRUE(inside(item->bounds(nullptr), bg)) << what << " " << item->name();
            EXPECT_GE(item->picture()->bounds(nullptr).width, 20.f) << what << " " << item->name();
            // An item with an empty rectangle could pass the inside check, so it must also overlap
            // the background by at least one pixel each way.
            EXPECT_FALSE(apart(item->bounds(nullptr), bg)) << what;
        }
    }
    // The button exists in the refresh view only, so this part is skipped while a task is shown.
    if (BuyForCoinsMiddleButton* refresh = LeftPanel::richie()->refreshButton()) {
        const platform::Rect b = refresh->bounds(nullptr);
        EXPECT_TRUE(inside(b, LeftPanel::richie()->background()->bounds(nullptr))) << when;
        EXPECT_TRUE(apart(b, LeftPanel::richie()->header()->plate()->bounds(nullptr))) << when;
    }
}

}  // namespace

// Upright and wide phones, a long one and a tablet; snapshots of the first two.
TEST_F(TaskPanelsTest, BothPanelsAndTheRefreshViewStandClearOfThePlateAndReadWell) {
    // Each screen with one award, so every character's title and portrait is laid out.
    const struct {
        int w, h;
        json awards;
    } screens[] = {
        {640, 960, {0, 100, 0}}, {960, 640, {0, 0, 100}}, {1280, 720, {0, 100, 0}}, {768, 1024, {100, 0, 0}}};
    for (const auto& [w, h, awards] : screens) {
        boot(w, h);
        auto record = packLevel(21);
        (*record)["target_type"] = {{1211, 5000}, {1001, 20}, {1002, 15}};
        (*record)["secondary_target_award"] = awards;
        startWithItsAward(record);
        play();
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // True for the first two sizes, as 640 + 960 and 960 + 640 are both 1600; the others add
        // up to 2000 and 1792.
        const bool shoot = w + h == 1600;
        checkTaskLayout(size);
        if (shoot) {
            EXPECT_TRUE(driver->snapshot((shots() / ("task_panels_" + size + ".png")).string()));
        }
        // Switches the view directly, without playing an award, then lays the panels out anew and
        // gives them two frames before measuring.
        secondary().setRefreshView();
        LeftPanel::instance()->updateView();
        driver->stepFrames(2);
        checkTaskLayout(size + " refresh view");
        if (shoot) {
            EXPECT_TRUE(driver->snapshot((shots() / ("task_panels_refresh_" + size + ".png")).string()));
        }
        // The refresh view is still up at this point, so the turned screen is checked with the
        // button and without a title.
        driver->rotate();
        driver->stepFrames(2);
        checkTaskLayout(size + " turned");
        TearDown();
        SetUp();
    }
}
