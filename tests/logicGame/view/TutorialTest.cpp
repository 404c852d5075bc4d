/*
 * Plays levels through a test driver and checks the tutorial laid over them: the step in force,
 * what it focuses, which swaps and touches it lets through, where its guide stands and what is
 * stored at the end. A test usually boots, starts a level record with play(), drags or taps, steps
 * frames until the game settles, then reads the tutorial's state. Level and tutorial are static
 * instances that go away with the level, so they are looked up anew at each use. The stored record
 * of finished tutorials outlives a level, so tests that replay one clear it when the tutorial must
 * show again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/headless/HeadlessPlay.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/tutorial/PersAvatar.h"
#include "logicGame/tutorial/PersText.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/tutorial/TutorialCursorAnimation.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "logicGame/view/panels/RichieTasksPanel.h"
#include "logicGame/view/panels/TaskItem.h"
#include "managers/Language.h"
#include "net/LocalConnection.h"
#include "platform/display/Image.h"
#include "platform/files/Files.h"
#include "platform/text/TextField.h"
#include "support/LevelFixture.h"

using nlohmann::json;

// The level tutorial on the data pack's first level and on fixture steps laid over its second one.
class TutorialTest : public LevelFixture {
  protected:
    static MainGame* level() { return MainGame::instance(); }
    static Tutorial* tutorial() { return Tutorial::instance(); }
    // Reads through the panel's instance without a null check, so call it only while a level is
    // running; the same goes for cell() below.
    static int moves() { return GameMovesPanel::instance()->moves(); }
    static VCellFirstLayer* cell(int i, int j) { return FieldPanel::instance()->getCellByCoords(i, j); }

    // Returns once the level takes touches and its controller waits for a move, or fails after 600
    // steps. A failed ASSERT in a helper leaves only the helper, not the test, which is why
    // callers check tutorial() again before they use it.
    void play(std::shared_ptr<json> record, bool challenge = false) {
        view().startUserLevel(std::move(record), 0, challenge);
        // Must come before the wait, whose condition dereferences level() without a check.
        ASSERT_TRUE(level() && level()->levelInfo()) << AppLog::text();
        ASSERT_TRUE(
            stepUntil([] { return level()->touchable() && level()->controller()->gameIsWait(); }, 600));
    }
    // Only sends the gesture. The swap, the falls and the next tutorial step take further frames,
    // so callers step or wait before they read the outcome.
    void drag(VCellFirstLayer* a, VCellFirstLayer* b) {
        driver->drag(platform::TestDriver::centreOf(a), platform::TestDriver::centreOf(b));
    }
    bool turnOver() {
        return stepUntil([] { return level()->controller()->gameIsWait(); }, 1200);
    }
    // Gives the level up and waits until its instance is gone, then runs 120 more frames before
    // the caller starts another level. After this, cell and panel pointers taken earlier must not
    // be used.
    void leave() {
        level()->looseGame("exit");
        ASSERT_TRUE(stepUntil([] { return !MainGame::instance(); }, 3000)) << AppLog::text();
        driver->stepFrames(120);
    }
    // Level 2 of the pack with the given steps.
    static std::shared_ptr<json> withSteps(json steps) {
        // Replaces the pack's own steps entirely, so the tutorial under test consists of just what
        // the caller passes, while board and tasks stay those of level 2.
        auto record = packLevel(2);
        (*record)["tutor_steps"] = std::move(steps);
        return record;
    }
    // Computed at each call, so after driver->rotate() it gives the turned size and the placement
    // checks follow the new orientation.
    static platform::Rect screen() { return {0, 0, float(Dimansion::width()), float(Dimansion::height())}; }
    // Edges may coincide: a rectangle that exactly fills the outer one still counts as within it.
    static bool within(const platform::Rect& inner, const platform::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
               inner.bottom() <= outer.bottom();
    }
    // The shown character stands wholly on the screen, clear of every focused thing, and says its text.
    void expectCharacterPlaced(const std::string& textKey) {
        Tutorial* t = tutorial();
        ASSERT_TRUE(t && t->character());
        PersAvatar* pers = t->character();
        ASSERT_TRUE(pers->picture()) << "the guide's picture is in the pack";
        // The guide and the focused things are both measured in the tutorial's coordinates;
        // otherwise the intersection test below would compare unrelated numbers.
        const platform::Rect at = pers->bounds(t);
        EXPECT_TRUE(within(at, screen())) << at.x << "," << at.y << " " << at.width << "x" << at.height;
        // With nothing focused this loop checks nothing, and only the screen bounds and the text
        // are tested.
        for (platform::DisplayObject* o : t->focusedObjects())
            EXPECT_TRUE(at.intersection(o->bounds(t)).empty()) << "the character covers " << o->name();
        ASSERT_TRUE(pers->text() && pers->text()->field());
        EXPECT_EQ(pers->text()->field()->text(), Language::getString(textKey));
        // If the language data lacked the key, both sides of the comparison above would be the
        // same raw key and would agree; this check is what catches that.
        EXPECT_NE(pers->text()->field()->text().front(), '{') << "no raw key";
    }
    static platform::Point centreIn(const platform::DisplayObject* o, const platform::DisplayObject* space) {
        const platform::Rect r = o->bounds(space);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void walkFirstLevel(int w, int h, const std::string& shape);
};

// Each step of the first level: the hand glides between the cells of the move, the guide stands
// clear of the focus and says its text; the pictures go to the snapshots folder.
void TutorialTest::walkFirstLevel(int w, int h, const std::string& shape) {
    // The size given here sets the orientation; shape only goes into the snapshot names, so that
    // the upright and the wide run do not overwrite each other's pictures.
    boot(w, h);
    play(packLevel(1));
    ASSERT_TRUE(tutorial() && tutorial()->isOnScreen());
    ASSERT_TRUE(tutorial()->cursor());
    expectCharacterPlaced("tutor_1_1");
    EXPECT_TRUE(driver->snapshot((shots() / ("tutorial_step1_" + shape + ".png")).string()));

    // The hand starts on the second cell and glides to the first and back, 1.2 s a leg, slow at the
    // ends of a leg.
    // Drawn again, the step's hand starts its first leg now.
    Tutorial::updateView();
    ASSERT_TRUE(tutorial()->cursor());
    // Taken after the redraw, so that it is the hand whose first leg starts now and the times
    // below count from zero.
    const platform::DisplayObject* hand = tutorial()->cursor()->childAt(0);
    const platform::Point first = centreIn(cell(3, 2), tutorial());
    const platform::Point second = centreIn(cell(3, 3), tutorial());
    const auto expectAt = [&](platform::Point p, const char* when) {
        EXPECT_NEAR(hand->x(), p.x, 2) << when;
        EXPECT_NEAR(hand->y(), p.y, 2) << when;
    };
    expectAt(second, "at the start");
    // A quarter of the 1200 ms leg. A hand moving at constant speed would have covered a quarter
    // of the way, so staying under that shows the slow start. The next 900 ms complete the leg.
    driver->stepMs(300);
    EXPECT_LT(std::abs(hand->x() - second.x), std::abs(first.x - second.x) / 4) << "eased in";
    driver->stepMs(900);
    expectAt(first, "after one leg");
    driver->stepMs(1200);
    expectAt(second, "after two legs");

    drag(cell(3, 2), cell(3, 3));
    // The step index alone is not enough: the overlay is hidden during the turn, and the checks
    // below need the second step drawn.
    ASSERT_TRUE(stepUntil(
        [] { return tutorial() && tutorial()->stepIndex() == 1 && tutorial()->isOnScreen(); }, 1500));
    EXPECT_FALSE(tutorial()->cursor()) << "no move to show";
    expectCharacterPlaced("tutor_1_3");
    EXPECT_TRUE(driver->snapshot((shots() / ("tutorial_step2_" + shape + ".png")).string()));

    // Turned, the step keeps its guide on the screen.
    driver->rotate();
    // Gives the turned screen frames to be laid out again; screen() then reports the new size to
    // the check below.
    driver->stepFrames(5);
    expectCharacterPlaced("tutor_1_3");
}

TEST_F(TutorialTest, TheCharacterStandsBesideAFocusedThingClearOfTheOthersOrWhereItHarmsLeast) {
    const platform::Rect screen{0, 0, 640, 960};
    // Its neighbours can be worked out by hand. A 300 wide guide would start at -35 on the left
    // (270 - 5 - 300) and end at 675 on the right (370 + 5 + 300), both off a 640 wide screen.
    // Below it starts at 535 (530 + 5), above at 225 (430 - 5 - 200).
    const platform::Rect middle{270, 430, 100, 100};
    // at and scaleAt are the expected top left corner and final scale. found is false when no
    // place is clear of the focus and on the screen, or when nothing is focused; a position is
    // returned even then.
    struct Case {
        const char* what;
        std::vector<platform::Rect> focused;
        platform::Point size;
        float scale;
        platform::Point at;
        float scaleAt;
        bool found;
    };
    // In the shrinking case the guide is centred on x 270. At scale 0.8 it is 560 wide and would
    // start at -10; at 0.7 it is 490 wide and starts at 25, the first scale that fits. When the
    // focus fills the screen, the expected corner is the bottom middle for a guide of 90 x 60:
    // (640 - 90) / 2 = 275 and 960 - 5 - 60 = 895.
    const std::vector<Case> cases{
        // Left and right run off the screen; below and above are as near the middle: the first wins.
        {"beside the only thing, the first of the nearest places",
         {middle},
         {300, 200},
         1,
         {120, 535},
         1,
         true},
        {"a place over another focused thing does not count",
         {middle, {270, 540, 100, 100}},
         {300, 200},
         1,
         {120, 225},
         1,
         true},
        {"shrunk a tenth at a time until a place counts", {middle}, {700, 200}, 1.2f, {25, 535}, 0.7f, true},
        {"nothing focused: whole, at the bottom middle", {}, {300, 200}, 1, {170, 755}, 1, false},
        {"the focus fills the screen: the smallest, covering least",
         {screen},
         {300, 200},
         1,
         {275, 895},
         Tutorial::MIN_SCALE,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Tutorial::Placement p = Tutorial::placeCharacter(c.focused, c.size, c.scale, screen);
        EXPECT_EQ(p.found, c.found);
        EXPECT_NEAR(p.scale, c.scaleAt, 1e-3);
        EXPECT_NEAR(p.at.x, c.at.x, 1);
        EXPECT_NEAR(p.at.y, c.at.y, 1);
        // Built from the returned position and scale rather than the expected ones, so the
        // fallback places are held to the screen as well.
        const platform::Rect placed{p.at.x, p.at.y, c.size.x * p.scale, c.size.y * p.scale};
        EXPECT_TRUE(within(placed, screen));
    }
}

TEST_F(TutorialTest, OverlayIsDarkButForHolesWhoseOverlapIsDarkAgain) {
    // The holes share the square from 30 to 40 on both axes, so (35, 35) lies in both, while (15,
    // 15) and (50, 50) lie in one each.
    const platform::Bitmap b = Tutorial::overlayBitmap(100, 80, {{10, 10, 30, 30}, {30, 30, 30, 30}});
    // Pixels are four bytes each, row after row, with alpha last. Dark means int(0.7 * 255) = 178,
    // give or take 2 for rounding.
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
    // Later children are drawn above earlier ones, so the overlay has to come after the level to
    // cover it.
    EXPECT_GT(MainView::instance()->childIndex(tutorial()), MainView::instance()->childIndex(level()));

    // Another swap is refused: the moves stay.
    const int before = moves();
    drag(cell(3, 4), cell(3, 5));
    // Leaves time for a swap to be carried out, so that an unchanged count means a refusal and not
    // a move still under way.
    driver->stepFrames(60);
    EXPECT_EQ(moves(), before);
    EXPECT_FALSE(Tutorial::isObjectsReady(*cell(3, 4), *cell(3, 5)));
    EXPECT_TRUE(Tutorial::isObjectsReady(*cell(3, 3), *cell(3, 2))) << "either order";

    // The shown swap is played; its removal takes the overlay, the turn's end brings the next step.
    drag(cell(3, 2), cell(3, 3));
    // The tutorial object stays between its steps, merely off the screen, so this condition may
    // dereference it.
    ASSERT_TRUE(stepUntil([] { return !tutorial()->isOnScreen(); }, 300));
    EXPECT_EQ(moves(), before - 1);
    ASSERT_TRUE(stepUntil([] { return tutorial() && tutorial()->isOnScreen(); }, 1200)) << AppLog::text();
    EXPECT_EQ(tutorial()->stepIndex(), 1);
    ASSERT_EQ(tutorial()->focusedObjects().size(), 1u);
    EXPECT_TRUE(dynamic_cast<TaskItem*>(tutorial()->focusedObjects()[0]));

    // The last step closes at a touch and is stored.
    driver->tap(platform::Point{5, 5});
    // Closing the last step ends the whole tutorial: the instance is gone, its layer has left the
    // main view, and the level's id is stored with the value 1.
    driver->stepFrames(2);
    EXPECT_FALSE(tutorial());
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::DATA_TUTORIAL), (json{{"1", 1}}));
    EXPECT_FALSE(MainView::instance()->childByName(Tutorial::LAYER_NAME));

    leave();
    play(packLevel(1));
    EXPECT_FALSE(tutorial()) << "a finished tutorial never shows again";
    leave();
    // Clears the record of the finished tutorial. Without this the next check would pass because
    // of the stored entry and would say nothing about the challenge flag.
    LocalConnection::saveData(LocalConnection::DATA_TUTORIAL, json::object());
    play(packLevel(1), true);
    EXPECT_FALSE(tutorial()) << "no tutorial in a challenge";
}

// The walk ends with a turn of the device, so this run also checks the second step in the wide
// layout, and the next test checks it upright.
TEST_F(TutorialTest, FirstLevelUprightShowsTheHandAndTheGuideBesideTheFocus) {
    walkFirstLevel(640, 960, "upright");
}

TEST_F(TutorialTest, FirstLevelWideShowsTheHandAndTheGuideBesideTheFocus) {
    walkFirstLevel(960, 640, "wide");
}

TEST_F(TutorialTest, AStepWhoseGuideFitsNowhereIsStillShown) {
    boot();
    // Nothing carries the key: the step has no focus to stand beside.
    play(withSteps(
        json{{{"focused_objects", {"no_such_key"}}, {"pers_img", "pers_1"}, {"text", "tutor_1_1"}}}));
    ASSERT_TRUE(tutorial());
    EXPECT_EQ(tutorial()->stepIndex(), 0);
    EXPECT_TRUE(tutorial()->isOnScreen());
    // An unknown key is dropped rather than stopping the step. With an empty focus the guide takes
    // the fallback place at the bottom middle, as in the placement test.
    EXPECT_TRUE(tutorial()->focusedObjects().empty());
    expectCharacterPlaced("tutor_1_1");
}

TEST_F(TutorialTest, AStepWaitingForABombShowsAtTheFirstCallOnceOneIsOnTheBoard) {
    boot();
    play(withSteps(json{{{"need_objs", {30}}}, {{"text", "x"}}}));
    ASSERT_TRUE(tutorial());
    ASSERT_EQ(tutorial()->stepIndex(), -1);
    // An index of -1 means that no step has begun. Asking again leaves it there as long as the
    // needed object is missing, so repeated calls do not skip the step.
    Tutorial::nextStep();
    EXPECT_EQ(tutorial()->stepIndex(), -1) << "still no bomb";
    const auto cells = FieldPanel::instance()->getSimpleCells(1);
    ASSERT_EQ(cells.size(), 1u);
    GameData& model = *level()->model();
    // Changes the model directly, without a turn, so nothing but the explicit nextStep() below can
    // bring the step up.
    ASSERT_EQ(model.updateSpeckToBomb(cells[0]->idCell(), StaticData::SPEAK_KIND_BOMB), cells[0]->idCell());
    EXPECT_EQ(tutorial()->stepIndex(), -1) << "shown only at a call";
    Tutorial::nextStep();
    EXPECT_EQ(tutorial()->stepIndex(), 0);
    EXPECT_TRUE(tutorial()->isOnScreen());
    // The step names no focus of its own; it takes the cell where the needed object was found.
    EXPECT_EQ(tutorial()->focusedObjects(), std::vector<platform::DisplayObject*>{cells[0]});
}

// On its level the secondary task follows the tutorial only while the tutorial runs: once the device
// has finished it, the task is drawn as on any level.
TEST_F(TutorialTest, OnItsLevelTheRunningTutorialFixesTheSecondaryTask) {
    boot();
    // The record is given the id 6 below, and that id is what the tutorial is stored under, as the
    // "6" saved later in this test shows.
    auto record = packLevel(21);
    ASSERT_TRUE(record);
    (*record)["id"] = 6;
    (*record)["secondary_target_type_main"] = json::array({{{"id", 1001}, {"need", 15}, {"percent", 100}},
                                                           {{"id", 1002}, {"need", 15}, {"percent", 0}},
                                                           {{"id", 1004}, {"need", 15}, {"percent", 0}}});
    (*record)["tutor_steps"] = json{{{"focused_objects", {"6_1"}}, {"close_on_touch", true}}};
    // Gives 0 when there is no panel or no item, a value that matches none of the three task ids.
    const auto secondary = [] {
        const RichieTasksPanel* richie = LeftPanel::richie();
        return richie && !richie->items().empty() ? richie->items().front()->targetId() : 0;
    };
    // The percentages tell the two cases apart: 1001 has 100 and 1004 has 0, so an ordinary draw
    // gives 1001, and 1004 can only come from the running tutorial.
    play(record);
    ASSERT_TRUE(tutorial());
    EXPECT_EQ(secondary(), 1004) << "the task the tutorial explains";
    ASSERT_EQ(tutorial()->focusedObjects().size(), 1u) << "the secondary item carries its key";
    EXPECT_EQ(tutorial()->focusedObjects()[0], LeftPanel::richie()->items().front());
    leave();
    // Marks the tutorial as finished by hand, since the first play was left before its step was
    // closed.
    LocalConnection::saveData(LocalConnection::DATA_TUTORIAL, json{{"6", 1}});
    play(record);
    EXPECT_FALSE(tutorial());
    EXPECT_EQ(secondary(), 1001);
}

TEST_F(TutorialTest, ALevelLeftBeforeItsLastStepStoresNothing) {
    boot();
    play(packLevel(1));
    ASSERT_TRUE(tutorial());
    leave();
    EXPECT_FALSE(tutorial());
    // Null, not an empty object: leaving early writes nothing at all, so the next play starts the
    // tutorial from its first step.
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
    // A touch away from the holes switches the overlay to catching; until a touch lands on the
    // focus, the cells under the holes are blocked too.
    driver->tap(platform::Point{5, 5});
    EXPECT_TRUE(tutorial()->catchesTouches());
    // The overlay now takes the touch that begins on a hole's cell too; it lets the next one through.
    driver->tap(platform::TestDriver::centreOf(cell(3, 2)));
    EXPECT_FALSE(tutorial()->catchesTouches());
    const int before = moves();
    // Shows that the level is reachable again: the tap before it was used up by the overlay, while
    // this drag costs a move.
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
    // Two switches count by being present, whatever their value: no_cell_change and
    // hide_after_change, both given as false, still act. The pair rule needs exactly two matched
    // cells; with three, or with the single valid one in the broken entries, other swaps stay
    // allowed. There the step 7 is not counted, so the valid step has index 0, and [3], ["a", 1],
    // [99, 99] and 5 are dropped.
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
        // Every case plays the same level, so an entry stored by an earlier one would keep the
        // tutorial from starting.
        LocalConnection::saveData(LocalConnection::DATA_TUTORIAL, json::object());
        play(withSteps(c.steps));
        ASSERT_TRUE(tutorial());
        EXPECT_EQ(tutorial()->stepIndex(), c.index);
        EXPECT_EQ(tutorial()->isOnScreen(), c.shown);
        EXPECT_EQ(tutorial()->matchedCount(), c.matched);
        // Neither cell is in a matched list of the table, so the answer tells whether swaps
        // outside the list are allowed.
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
    // Another step follows, so this touch hides the step without ending the tutorial: the index
    // stays 0 and the instance lives on.
    driver->tap(platform::Point{5, 5});
    EXPECT_FALSE(tutorial()->isOnScreen());
    EXPECT_FALSE(tutorial()->catchesTouches());
    EXPECT_EQ(tutorial()->stepIndex(), 0);
    // Even the step's own focused pair is refused while the closed step is in force. After
    // nextStep() the same pair is accepted, and a foreign pair is refused by the second step's
    // pair rule.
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
    // Kept for its address only and not read after the turn, since the redraw puts a new image in
    // its place.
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

// The shipped first level's first move, with a script whose first three pieces end the first fall in
// a row of three on the top row: the cascade takes the rest of the script, on the screen (turned
// during the first fall or not) as in the bot's play.
TEST_F(TutorialTest, ACascadeInAStepsTurnTakesTheRestOfItsScriptOnTheScreenAndInTheBot) {
    platform::Files::clearRedirects();  // the shipped levels, whose first start board is fixed whole
    boot();
    auto record = packLevel(1);
    ASSERT_TRUE(record);
    (*record)["tutor_steps"][0]["new_down_specks"] =
        json{{0, 3, 4}, {0, 4, 4}, {0, 5, 1}, {0, 2, 1}, {0, 3, 2}, {0, 4, 3}};
    // Script entries are row, column and piece. The first fall brings 4, 4 and 1 to columns 3, 4
    // and 5; the two 4s complete a row of three that clears columns 2 to 4, and the cascade fills
    // these with 1, 2 and 3. Columns 2 to 5 thus end as 1, 2, 3, 1; the script has no piece for
    // the others.
    const std::vector<int> topRow{3, 5, 1, 2, 3, 1, 3};
    const auto topRowOf = [](const GameData& g) {
        std::vector<int> row;
        for (int j = 0; j < g.cols(); ++j) row.push_back(g.mapCode(0, j));
        return row;
    };
    {
        // The bot names cells by number, row * 7 + column on this board of seven columns, so 23
        // and 24 are the cells (3, 2) and (3, 3) dragged on the screen below.
        HeadlessPlay bot(record, 1, {.turns = 1, .swaps = {{3 * 7 + 2, 3 * 7 + 3}}});
        ASSERT_TRUE(bot.ok()) << bot.error();
        bot.run();
        ASSERT_EQ(bot.turns().size(), 1u);
        EXPECT_TRUE(bot.turns()[0].accepted);
        EXPECT_EQ(topRowOf(bot.model()), topRow) << "the bot";
    }
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned during the first fall" : "as it falls");
        LocalConnection::saveData(LocalConnection::DATA_TUTORIAL, json::object());
        play(record);
        ASSERT_TRUE(tutorial() && tutorial()->isOnScreen());
        drag(cell(3, 2), cell(3, 3));
        if (turned) {
            // The first fall has taken its three pieces, and the step is still drawn.
            ASSERT_TRUE(stepUntil(
                [] {
                    const auto& drops = LevelInfoData::instance()->newDownSpecks();
                    // Three of the six entries are left: the first fall has used its pieces and
                    // the cascade has not begun.
                    return drops && drops->size() == 3;
                },
                300));
            ASSERT_TRUE(tutorial()->isOnScreen());
            // The turn redraws the step in mid-fall. If that put the script back to its start, the
            // cascade would take 4, 4 and 1 again and the top row would come out different.
            driver->rotate();
        }
        // The model is compared only once the controller waits again, since the top row still
        // changes during the cascade.
        ASSERT_TRUE(stepUntil(
            [] { return tutorial() && tutorial()->stepIndex() == 1 && level()->controller()->gameIsWait(); },
            1500));
        EXPECT_EQ(topRowOf(*level()->model()), topRow);
        leave();
        WindowHelper::closeAll();  // the lost level's window, and what it opened
        driver->stepFrames(60);
    }
}
