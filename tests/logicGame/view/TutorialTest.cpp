#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UI/elements/PlayNowButton.h"
#include "logicGame/MainGame.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "logicGame/view/panels/TaskItem.h"
#include "net/LocalConnection.h"
#include "platform/display/Image.h"
#include "support/LevelFixture.h"

using nlohmann::json;

// The level tutorial on the data pack's first level and on fixture steps laid over its second one.
class TutorialTest : public LevelFixture {
  protected:
    static MainGame* level() { return MainGame::instance(); }
    static Tutorial* tutorial() { return Tutorial::instance(); }
    static int moves() { return GameMovesPanel::instance()->moves(); }
    static VCellFirstLayer* cell(int i, int j) { return FieldPanel::instance()->getCellByCoords(i, j); }

    void play(std::shared_ptr<json> record, bool challenge = false) {
        view().startUserLevel(std::move(record), 0, challenge);
        ASSERT_TRUE(level() && level()->levelInfo()) << AppLog::text();
        ASSERT_TRUE(
            stepUntil([] { return level()->touchable() && level()->controller()->gameIsWait(); }, 600));
    }
    void drag(VCellFirstLayer* a, VCellFirstLayer* b) {
        driver->drag(platform::TestDriver::centreOf(a), platform::TestDriver::centreOf(b));
    }
    bool turnOver() {
        return stepUntil([] { return level()->controller()->gameIsWait(); }, 1200);
    }
    void leave() {
        level()->looseGame("exit");
        ASSERT_TRUE(stepUntil([] { return !MainGame::instance(); }, 3000)) << AppLog::text();
        driver->stepFrames(120);
    }
    // Level 2 of the pack with the given steps.
    static std::shared_ptr<json> withSteps(json steps) {
        auto record = packLevel(2);
        (*record)["tutor_steps"] = std::move(steps);
        return record;
    }
};

TEST_F(TutorialTest, OverlayIsDarkButForHolesWhoseOverlapIsDarkAgain) {
    const platform::Bitmap b = Tutorial::overlayBitmap(100, 80, {{10, 10, 30, 30}, {30, 30, 30, 30}});
    const auto alpha = [&](int x, int y) { return int(b.rgba[size_t((y * b.width + x) * 4 + 3)]); };
    EXPECT_NEAR(alpha(5, 5), int(0.7f * 255), 2) << "outside every hole";
    EXPECT_EQ(alpha(15, 15), 0) << "inside the first hole";
    EXPECT_EQ(alpha(50, 50), 0) << "inside the second hole";
    EXPECT_NEAR(alpha(35, 35), int(0.7f * 255), 2) << "where the holes overlap";
    EXPECT_NEAR(alpha(95, 75), int(0.7f * 255), 2);
}

TEST_F(TutorialTest, FirstLevelOnAFreshDeviceTeachesItsSwapOnceAndNeverInAChallenge) {
    boot();
    play(packLevel(1));
    ASSERT_TRUE(tutorial());
    EXPECT_EQ(tutorial()->stepIndex(), 0);
    EXPECT_TRUE(tutorial()->isOnScreen());
    EXPECT_EQ(tutorial()->focusedObjects().size(), 4u);
    EXPECT_EQ(tutorial()->matchedCount(), 2u);
    EXPECT_TRUE(Tutorial::hideAfterChange());
    EXPECT_GT(MainView::instance()->childIndex(tutorial()), MainView::instance()->childIndex(level()));

    // Another swap is refused: the moves stay.
    const int before = moves();
    drag(cell(3, 4), cell(3, 5));
    driver->stepFrames(60);
    EXPECT_EQ(moves(), before);
    EXPECT_FALSE(Tutorial::isObjectsReady(*cell(3, 4), *cell(3, 5)));
    EXPECT_TRUE(Tutorial::isObjectsReady(*cell(3, 3), *cell(3, 2))) << "either order";

    // The shown swap is played; its removal takes the overlay, the turn's end brings the next step.
    drag(cell(3, 2), cell(3, 3));
    ASSERT_TRUE(stepUntil([] { return !tutorial()->isOnScreen(); }, 300));
    EXPECT_EQ(moves(), before - 1);
    ASSERT_TRUE(stepUntil([] { return tutorial() && tutorial()->isOnScreen(); }, 1200)) << AppLog::text();
    EXPECT_EQ(tutorial()->stepIndex(), 1);
    ASSERT_EQ(tutorial()->focusedObjects().size(), 1u);
    EXPECT_TRUE(dynamic_cast<TaskItem*>(tutorial()->focusedObjects()[0]));

    // The last step closes at a touch and is stored.
    driver->tap(platform::Point{5, 5});
    driver->stepFrames(2);
    EXPECT_FALSE(tutorial());
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::DATA_TUTORIAL), (json{{"1", 1}}));
    EXPECT_FALSE(MainView::instance()->childByName(Tutorial::LAYER_NAME));

    leave();
    play(packLevel(1));
    EXPECT_FALSE(tutorial()) << "a finished tutorial never shows again";
    leave();
    LocalConnection::saveData(LocalConnection::DATA_TUTORIAL, json::object());
    play(packLevel(1), true);
    EXPECT_FALSE(tutorial()) << "no tutorial in a challenge";
}

TEST_F(TutorialTest, ALevelLeftBeforeItsLastStepStoresNothing) {
    boot();
    play(packLevel(1));
    ASSERT_TRUE(tutorial());
    leave();
    EXPECT_FALSE(tutorial());
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::DATA_TUTORIAL).is_null());
    EXPECT_FALSE(MainView::instance()->childByName(Tutorial::LAYER_NAME));
    play(packLevel(1));
    EXPECT_TRUE(tutorial() && tutorial()->isOnScreen());
}

TEST_F(TutorialTest, TouchesOutsideTheFocusAreCaughtUntilOneLandsOnIt) {
    boot();
    play(packLevel(1));
    ASSERT_TRUE(tutorial());
    EXPECT_FALSE(tutorial()->catchesTouches());
    driver->tap(platform::Point{5, 5});
    EXPECT_TRUE(tutorial()->catchesTouches());
    // The overlay now takes the touch that begins on a hole's cell too; it lets the next one through.
    driver->tap(platform::TestDriver::centreOf(cell(3, 2)));
    EXPECT_FALSE(tutorial()->catchesTouches());
    const int before = moves();
    drag(cell(3, 2), cell(3, 3));
    ASSERT_TRUE(turnOver());
    EXPECT_EQ(moves(), before - 1);
}

TEST_F(TutorialTest, StepsFollowTheirSwitches) {
    boot();
    struct Case {
        const char* what;
        json steps;
        int index;  // after the first step was tried
        bool shown;
        size_t matched;
        bool anySwap;  // a pair other than the matched one is accepted
        bool hides;
    };
    const json cells3{{3, 2}, {3, 3}, {3, 4}};
    const std::vector<Case> cases{
        {"a bomb to find on a board without one waits", json{{{"need_objs", {30}}}, {{"text", "x"}}}, -1,
         false, 0, true, false},
        {"three matched cells: no pair rule", json{{{"focused_cells", cells3}, {"matched_cells", cells3}}}, 0,
         true, 3, true, false},
        {"no swap at all", json{{{"focused_cells", cells3}, {"no_cell_change", false}}, {{"text", "x"}}}, 0,
         true, 0, false, false},
        {"hide_after_change given as false still hides",
         json{{{"focused_cells", cells3}, {"hide_after_change", false}}, {{"text", "x"}}}, 0, true, 0, true,
         true},
        {"broken entries are skipped",
         json{7,
              {{"focused_cells", json{{3}, {"a", 1}, {3, 2}, {99, 99}}}, {"matched_cells", json{{3, 2}, 5}}}},
         0, true, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalConnection::saveData(LocalConnection::DATA_TUTORIAL, json::object());
        play(withSteps(c.steps));
        ASSERT_TRUE(tutorial());
        EXPECT_EQ(tutorial()->stepIndex(), c.index);
        EXPECT_EQ(tutorial()->isOnScreen(), c.shown);
        EXPECT_EQ(tutorial()->matchedCount(), c.matched);
        EXPECT_EQ(Tutorial::isObjectsReady(*cell(4, 4), *cell(4, 5)), c.anySwap);
        EXPECT_EQ(Tutorial::hideAfterChange(), c.hides);
        leave();
    }
}

TEST_F(TutorialTest, AClosedStepKeepsItsNoSwapRuleUntilTheNextStep) {
    boot();
    const json cells{{3, 2}, {3, 3}};
    play(withSteps(json{{{"focused_cells", cells}, {"close_on_touch", true}, {"no_cell_change", true}},
                        {{"focused_cells", cells}, {"matched_cells", cells}}}));
    ASSERT_TRUE(tutorial() && tutorial()->isOnScreen());
    driver->tap(platform::Point{5, 5});
    EXPECT_FALSE(tutorial()->isOnScreen());
    EXPECT_FALSE(tutorial()->catchesTouches());
    EXPECT_EQ(tutorial()->stepIndex(), 0);
    EXPECT_FALSE(Tutorial::isObjectsReady(*cell(3, 2), *cell(3, 3)));
    Tutorial::nextStep();
    EXPECT_EQ(tutorial()->stepIndex(), 1);
    EXPECT_TRUE(Tutorial::isObjectsReady(*cell(3, 2), *cell(3, 3)));
    EXPECT_FALSE(Tutorial::isObjectsReady(*cell(4, 4), *cell(4, 5)));
}

TEST_F(TutorialTest, TurningTheDeviceRedrawsTheSameStep) {
    boot();
    play(packLevel(1));
    ASSERT_TRUE(tutorial() && tutorial()->isOnScreen());
    const auto* before = tutorial()->childByName(Tutorial::OVERLAY_NAME);
    driver->rotate();
    driver->stepFrames(5);
    ASSERT_TRUE(tutorial() && tutorial()->isOnScreen());
    EXPECT_EQ(tutorial()->stepIndex(), 0);
    const auto* after = dynamic_cast<const platform::Image*>(tutorial()->childByName(Tutorial::OVERLAY_NAME));
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(int(after->width()), Dimansion::width());
    EXPECT_EQ(int(after->height()), Dimansion::height());
}
