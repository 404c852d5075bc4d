/*
 * Checks the level screen's side panel by running real levels and reading the panel back. Apart
 * from one table test of the star bar's arithmetic, a test boots the game, starts a level, changes
 * the score, chests, coins or clock through the level or by taps, and compares textures, texts and
 * positions. The level and its panels are reached through static instances, so a test that plays
 * several levels ends the current one, steps until no level is left, and fetches the panels again.
 * Sounds are judged by the recorded plays, and animations by stepping the driver a fixed time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

#include "Dimansion.h"
#include "UI/Menu.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ImageContainer.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/panels/LobbyMoneyPanel.h"
#include "UI/panels/SettingsPanel.h"
#include "UI/window/ExitLevelWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/ShopWindow.h"
#include "fakeServerPkg/FakeServer.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/manager/LevelClock.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/GameStage.h"
#include "logicGame/view/elements/SpeckCounter.h"
#include "logicGame/view/panels/AddMovesInGame.h"
#include "logicGame/view/panels/GameMovesPanelMobile.h"
#include "logicGame/view/panels/GameScorePanelMobile.h"
#include "logicGame/view/panels/LeftPanelMobile.h"
#include "net/LocalConnection.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "platform/ui/ThreeSliceImage.h"
#include "support/LevelFixture.h"

// The side panel of the level screen on the data pack: the star bar, the chest badge, the moves
// counter, the add-moves offer and the layout in both orientations.
class SidePanelTest : public LevelFixture {
  protected:
    static constexpr int PRE_START_MS = 400 + 2000 + 400 + 20;

    // Play begins once the pre-start window has gone.
    void play() {
        // A count of zero windows is also true before any window has opened, so time is advanced
        // first; the wait alone could end at once, ahead of the pre-start window.
        driver->stepMs(1010);
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 400));
    }
    // Null when no panel is up or when it is of another type, so a test asserts the result before
    // relying on it.
    static LeftPanelMobile* side() { return dynamic_cast<LeftPanelMobile*>(LeftPanel::instance()); }
    static GameScorePanelMobile* score() {
        return dynamic_cast<GameScorePanelMobile*>(GameScorePanel::instance());
    }
    // Reads the instance unchecked: call it only while a level with its counter is on the screen.
    static int moves() { return GameMovesPanel::instance()->moves(); }
    // A missing container or one without a picture gives an empty name, so a comparison with a
    // texture name fails as an ordinary expectation instead of crashing the test.
    static std::string textureOf(const ImageContainer* c) {
        return c && c->image() ? c->image()->name() : "";
    }
};

// Works on the static formula alone, so it needs no booted game. Reaching the first threshold puts
// the edge at 70 and the second at 140, whatever the scores between them; inside a span the edge
// moves by whole percents.
TEST(StarBar, TheFillFollowsTheSpansBetweenThresholds) {
    using P = GameScorePanelMobile;
    // The edge is where the right end of the fill should stand, measured from the start of the
    // bar.
    struct Case {
        std::array<int, 3> t;
        int score;
        float edge;
    };
    // Worked rows: 7000 is halfway from 5000 to 9000, so 70 + 35 = 105. 4999 of 5000 is 99 whole
    // percent, and 0.99 * 70 = 69.3. With INT_MAX as the second threshold, 2000000000 is 93 whole
    // percent of the way, so 70 + 65.1 = 135.1. In the descending list 9500 has passed both 9000
    // and 5000 and lies in the third span, hence an edge beyond 140.
    const std::vector<Case> cases{
        {{5000, 9000, 14000}, 0, 0},
        {{5000, 9000, 14000}, 2500, 35},
        {{5000, 9000, 14000}, 4999, 69.3f},  // a whole percent of the span, fractions dropped
        {{5000, 9000, 14000}, 5000, 70},
        {{5000, 9000, 14000}, 7000, 105},
        {{5000, 9000, 14000}, 9000, 140},
        {{5000, 9000, 14000}, 14000, P::FULL},
        {{5000, 9000, 14000}, 20000, P::FULL},
        // Spans of no length count as passed.
        {{5000, 5000, 5000}, 4999, 69.3f},
        {{5000, 5000, 5000}, 5000, P::FULL},
        {{0, 0, 0}, 0, P::FULL},
        // A descending list never divides by a negative span.
        {{9000, 5000, 14000}, 9500, 147},
        // Thresholds the record lacks are never reached.
        {{5000, INT_MAX, INT_MAX}, 2000000000, 135.1f},
        {{INT_MAX, INT_MAX, INT_MAX}, 0, 0},
    };
    // The tolerance covers edges such as 69.3 that a float can't hold exactly. The rows share one
    // expectation, so the message names the thresholds and score of the failing one.
    for (const Case& c : cases)
        EXPECT_NEAR(P::fillEdge(c.score, c.t), c.edge, 0.01f)
            << c.t[0] << "/" << c.t[1] << "/" << c.t[2] << " at " << c.score;
}

TEST_F(SidePanelTest, TheStarMarksFillAsTheScorePassesTheirThresholds) {
    boot();
    startLevel(3);
    GameScorePanelMobile* panel = score();
    ASSERT_TRUE(panel);
    // Pins the level's own thresholds first, since the scores set below are meant to hit them
    // exactly.
    ASSERT_EQ(panel->thresholds(), (std::array<int, 3>{5000, 9000, 14000}));
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(panel->mark(k));
        EXPECT_EQ(textureOf(panel->mark(k)), "small_star_empty_icon");
    }
    EXPECT_EQ(panel->mark(0)->hint, "5000 points for this star");
    // The fill keeps its length and slides: its right end is its x plus the bar's length, so an
    // empty bar has the fill at minus BAR_LENGTH.
    auto edge = [&] { return panel->fill()->x() + GameScorePanelMobile::BAR_LENGTH; };
    EXPECT_FLOAT_EQ(edge(), 0);

    MainGame* level = MainGame::instance();
    // The score goes in through the level, not the panel, so this also covers the way the panel is
    // told of it. A score equal to the threshold already earns the star.
    level->setScore(5000);
    EXPECT_EQ(panel->stars(), 1);
    EXPECT_EQ(textureOf(panel->mark(0)), "small_star_fill_icon");
    EXPECT_EQ(panel->mark(0)->hint, "") << "a reached mark has no hint";
    EXPECT_EQ(textureOf(panel->mark(1)), "small_star_empty_icon");
    EXPECT_FLOAT_EQ(edge(), 70);
    level->setScore(9000);
    EXPECT_EQ(panel->stars(), 2);
    EXPECT_FLOAT_EQ(edge(), 140);
    level->setScore(14000);
    EXPECT_EQ(panel->stars(), 3);
    EXPECT_EQ(textureOf(panel->mark(2)), "small_star_fill_icon");
    EXPECT_FLOAT_EQ(edge(), GameScorePanelMobile::FULL);
    // Each call replaces the score; if they added up, the three would give 28000.
    EXPECT_EQ(level->score(), 14000);
}

// One setScore call has to fill several marks, with no intermediate score to trigger the earlier
// ones.
TEST_F(SidePanelTest, AJumpOrEqualThresholdsFillEveryMarkAtOnce) {
    boot();
    struct Case {
        const char* what;
        nlohmann::json targets;
        int score;
        int stars;
    };
    for (const Case& c : std::vector<Case>{{"a jump past all three", {5000, 9000, 14000}, 20000, 3},
                                           {"equal thresholds", {5000, 5000, 5000}, 5000, 3},
                                           {"two thresholds", {5000, 9000}, 9000, 2}}) {
        // Works on a copy of the record, so the changed thresholds don't reach the pack's level or
        // the next case.
        auto record = std::make_shared<nlohmann::json>(*packLevel(3));
        (*record)["score_targets"] = c.targets;
        startLevel(record);
        GameScorePanelMobile* panel = score();
        ASSERT_TRUE(panel) << c.what;
        MainGame::instance()->setScore(c.score);
        EXPECT_EQ(panel->stars(), c.stars) << c.what;
        for (int k = 0; k < 3; ++k) {
            if (k < int(c.targets.size())) {
                EXPECT_EQ(textureOf(panel->mark(k)), "small_star_fill_icon") << c.what << " " << k;
            } else {
                EXPECT_FALSE(panel->mark(k)) << c.what << ": a missing threshold has no mark";
            }
        }
        // With only two thresholds the third span is never completed, so the full bar is expected
        // just for the three-star cases.
        if (c.stars == 3) {
            EXPECT_FLOAT_EQ(panel->fill()->x() + GameScorePanelMobile::BAR_LENGTH,
                            GameScorePanelMobile::FULL);
        }
        // The next round starts a level of its own, so this one must be gone first; otherwise the
        // static instances could still be those of the old level.
        MainGame::instance()->looseGame(StaticData::STATUS_LOOSE_EXIT);
        ASSERT_TRUE(stepUntil([] { return !MainGame::instance(); }, 600)) << c.what;
    }
}

// Goes through three levels: one without chests, one whose prize list is emptied, and one with
// prizes, where a new count also runs the badge's animation.
TEST_F(SidePanelTest, TheChestBadgeCountsChestsOnlyWhereTheLevelHasThem) {
    boot();
    startLevel(3);
    EXPECT_FALSE(score()->hasChests());
    EXPECT_EQ(textureOf(score()->chest()), "start_lv_star_chest");
    EXPECT_EQ(score()->chest()->hint, "Chests show up once the extra task is done");
    EXPECT_FALSE(score()->chestCounter());
    score()->updateChestCount();  // nothing to count on a level without chests
    EXPECT_FALSE(score()->flash());
    MainGame::instance()->looseGame(StaticData::STATUS_LOOSE_EXIT);
    ASSERT_TRUE(stepUntil([] { return !MainGame::instance(); }, 600));

    // An empty prize list has no chests either.
    auto empty = std::make_shared<nlohmann::json>(*packLevel(21));
    (*empty)["random_chest"] = nlohmann::json::array();
    startLevel(empty);
    EXPECT_FALSE(score()->hasChests());
    EXPECT_EQ(textureOf(score()->chest()), "start_lv_star_chest");
    MainGame::instance()->looseGame(StaticData::STATUS_LOOSE_EXIT);
    ASSERT_TRUE(stepUntil([] { return !MainGame::instance(); }, 600));
    // play() waits until no window is shown, so a window left over here would hold it up. The
    // start before this one never calls play() and needs no such step.
    WindowHelper::closeAll();  // the lost level's window on the lobby

    startLevel(21);
    play();
    GameScorePanelMobile* panel = score();
    EXPECT_TRUE(panel->hasChests());
    EXPECT_EQ(textureOf(panel->chest()), "finish_lv_star_chest");
    EXPECT_EQ(panel->chest()->hint, "Destroy chests to win a bonus");
    ASSERT_TRUE(panel->chestCounter());
    EXPECT_EQ(panel->chestCounter()->text()->text(), "0");
    // Kept from before the animation: both the shrinking and the return to size are measured
    // against it.
    const float rest = panel->chest()->scaleX();
    EXPECT_FLOAT_EQ(panel->chestCounter()->scaleX(), rest * GameScorePanelMobile::COUNTER_FACTOR);
    ASSERT_TRUE(MainGame::instance()->getChestCoords());

    // Two steps: the helper holds the number, and the level's update then brings it to the badge
    // and starts the flash.
    ChestHelper::setChestCounter(2);
    MainGame::instance()->updateChestCount();
    EXPECT_EQ(panel->chestCounter()->text()->text(), "2");
    ASSERT_TRUE(panel->flash());
    EXPECT_EQ(panel->flash()->blendMode(), platform::BlendMode::Add);
    // Children with a lower index are drawn first, so a smaller index puts the flash under the
    // number.
    EXPECT_LT(panel->childIndex(panel->flash()), panel->childIndex(panel->chestCounter()))
        << "behind the counter";
    // Stops just short of one second, when the chest is near its smallest and the flash near its
    // brightest. The 1100 ms that follow bring the total to 2090 ms, past the end of the
    // animation.
    driver->stepMs(990);
    EXPECT_LT(panel->chest()->scaleX(), rest * 0.5f) << "the chest shrinks in the first second";
    EXPECT_GT(panel->flash()->alpha(), 0.9f);
    driver->stepMs(1100);
    EXPECT_FALSE(panel->flash()) << "the flash goes at the end";
    EXPECT_FLOAT_EQ(panel->chest()->scaleX(), rest);
}

TEST_F(SidePanelTest, TheCounterTitleNamesMovesOrSecondsInTheCurrentLanguage) {
    boot();
    startLevel(3);
    // This local hides the fixture's moves() for the rest of the test.
    auto* moves = dynamic_cast<GameMovesPanelMobile*>(GameMovesPanel::instance());
    ASSERT_TRUE(moves);
    EXPECT_EQ(moves->titleField()->text(), "Moves");
    EXPECT_EQ(moves->movesField()->text(), "25");
    moves->setMoves(7);
    EXPECT_EQ(moves->moves(), 7);
    EXPECT_EQ(moves->movesField()->text(), "7");
    auto* settings = dynamic_cast<SettingsPanel*>(side()->settingsPanel());
    ASSERT_TRUE(settings);
    settings->onLang();
    driver->stepFrames(30);
    driver->tap(driver->find("flag_ru"));
    ASSERT_EQ(Language::lang(), "ru");
    // The level is still the one started in English, so the title has to change in place.
    EXPECT_EQ(moves->titleField()->text(), "Ходы");
    MainGame::instance()->looseGame(StaticData::STATUS_LOOSE_EXIT);
    ASSERT_TRUE(stepUntil([] { return !MainGame::instance(); }, 600));

    // A timed level started after the switch: its counter is a new object, and the title must be
    // in Russian from the start.
    startLevel(22);
    EXPECT_EQ(dynamic_cast<GameMovesPanelMobile*>(GameMovesPanel::instance())->titleField()->text(),
              "Секунды");
}

// A timed level offers more seconds while 1 to 15 are left: the clock's ticks show and hide it.
TEST_F(SidePanelTest, TheOfferOfSecondsSellsThemThroughTheGameServer) {
    // Follows one offer through its life: it appears at 15 seconds, survives later ticks and a
    // refused purchase, and goes once it is paid for. The price is 5, so 20 coins leave 15.
    boot();
    setCoins(20);
    startLevel(22);
    play();
    MainGame* level = MainGame::instance();
    // Stops one second early to test the boundary: no offer at 16, an offer at 15.
    ASSERT_TRUE(stepUntil([] { return moves() == 16; }, 60 * 40));
    EXPECT_FALSE(AddMovesInGame::current());
    driver->stepMs(1000);
    ASSERT_EQ(moves(), 15);
    AddMovesInGame* offer = AddMovesInGame::current();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->button()->labelField()->text(), "Add 15 sec");
    EXPECT_EQ(offer->priceField()->text(), "for 5");
    EXPECT_TRUE(playing("TimeRunOut1"));
    ASSERT_FALSE(fake->plays().empty());
    EXPECT_GT(fake->plays().back().loops, 0) << "the warning repeats";
    driver->stepMs(2000);
    // Comparing pointers shows that the same object is still up, not a fresh one with the same
    // text.
    EXPECT_EQ(AddMovesInGame::current(), offer) << "later ticks keep the one offer";
    EXPECT_EQ(playsOf("TimeRunOut1"), 1u);

    // Without the coins the question comes first; the clock stands still under it.
    setCoins(0);
    // The count before the question; a clock that kept running would lose about three in the wait
    // below.
    const int shown = moves();
    driver->tap(driver->find("add_moves_buy"));
    auto* question = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->message()->text(), "You don't have enough coins. Do you want to buy them?");
    driver->stepMs(3000);
    EXPECT_EQ(moves(), shown);
    driver->tap(question->cancelButton());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
    EXPECT_EQ(AddMovesInGame::current(), offer);
    EXPECT_EQ(moves(), shown);

    setCoins(20);
    // Taken again right before the purchase as the base of the sum below: with 13 seconds left,
    // the first tick of the new clock shows 13 + 15 - 1 = 27.
    const int before = moves();
    driver->tap(driver->find("add_moves_buy"));
    EXPECT_EQ(Match3::user().coins(), 15);
    EXPECT_FALSE(AddMovesInGame::current());
    EXPECT_FALSE(playing("TimeRunOut1"));
    // The new clock starts at the seconds shown and 15 more; its first tick takes one.
    driver->stepMs(1010);
    EXPECT_EQ(moves(), before + 15 - 1);
    ASSERT_TRUE(level->gameTimer());
    // Past 15 seconds the ticks leave the offer away.
    EXPECT_FALSE(AddMovesInGame::current());
}

// Calls the offer directly, with no need to play the moves down. A second show() while one is up
// must neither replace it nor sound the warning again, whereas after hide() it builds a new one
// and does.
TEST_F(SidePanelTest, AnOfferShownTwiceIsBuiltOnceAndGoesWithTheLevel) {
    boot();
    startLevel(3);
    play();
    AddMovesInGame::show();
    AddMovesInGame* offer = AddMovesInGame::current();
    ASSERT_TRUE(offer);
    AddMovesInGame::show();
    EXPECT_EQ(AddMovesInGame::current(), offer);
    EXPECT_EQ(offer->button()->labelField()->text(), "Add 5 moves");
    EXPECT_EQ(playsOf("MovesRunOut1"), 1u);
    for (const auto& p : fake->plays()) {
        if (p.name == "MovesRunOut1") {
            EXPECT_EQ(p.loops, 0) << "once on a move level";
        }
    }
    // The bubble's pointer touches the count.
    const platform::Rect count = GameMovesPanel::instance()->getMovesDO()->bounds(nullptr);
    // The tip lies POINTER to the left of the offer's own origin, at its height. Turned into
    // global coordinates, it can be compared with the count's bounds: it should meet the middle of
    // the right edge.
    const platform::Point tip = offer->localToGlobal({-float(AddMovesInGame::POINTER), 0});
    EXPECT_NEAR(tip.x, count.right(), 1.f);
    EXPECT_NEAR(tip.y, count.y + count.height / 2, 1.f);

    AddMovesInGame::hide();
    EXPECT_FALSE(AddMovesInGame::current());
    AddMovesInGame::show();
    EXPECT_EQ(playsOf("MovesRunOut1"), 2u) << "a new offer warns again";
    MainGame::instance()->looseGame(StaticData::STATUS_LOOSE_EXIT);
    ASSERT_TRUE(stepUntil([] { return !MainGame::instance(); }, 600));
    // Losing the level must take the offer and its sound along, though nothing here calls hide().
    EXPECT_FALSE(AddMovesInGame::current());
    EXPECT_FALSE(playing("MovesRunOut1"));
}

TEST_F(SidePanelTest, TheCoinsTabFollowsTheCoinsAndOpensTheShop) {
    boot();
    startLevel(3);
    play();
    auto* coins = dynamic_cast<LobbyMoneyPanel*>(side()->coinsPanel());
    ASSERT_TRUE(coins);
    setCoins(123);
    EXPECT_EQ(coins->coinsField()->text(), "123");
    driver->tap(driver->find("coins_panel"));
    EXPECT_TRUE(WindowHelper::isWndShown<ShopWindow>());
    auto* settings = dynamic_cast<SettingsPanel*>(side()->settingsPanel());
    ASSERT_TRUE(settings);
    ASSERT_TRUE(settings->exitButton());
}

// The side panel takes the band before the board, in both orientations, and a turn there and back
// lays it out as before.
TEST_F(SidePanelTest, TheSidePanelStaysBesideTheBoardThroughTurns) {
    // Each shape gets its own boot, so both orientations are tested as the starting one and as the
    // turned one.
    for (auto [w, h] : {std::pair{960, 640}, std::pair{640, 960}}) {
        boot(w, h);
        startLevel(21);
        play();
        AddMovesInGame::show();
        auto check = [&](const char* when) {
            // Fetched anew on every call, so the check also holds if a turn builds another panel.
            LeftPanelMobile* panel = side();
            ASSERT_TRUE(panel) << when;
            const platform::Rect b = panel->bounds(nullptr);
            const bool landscape = Dimansion::isLandscape();
            // One number serves both layouts: the limit for the panel's right edge in landscape
            // and for its bottom edge in portrait. Half a pixel is allowed for rounding.
            const float top = float(FieldPanelMobile::fieldTop());
            EXPECT_GE(landscape ? b.left() : b.top(), -0.5f) << when;
            EXPECT_LE(landscape ? b.right() : b.bottom(), top + 0.5f) << when;
            const platform::Rect board = MainGame::instance()->gameStage()->fieldPanel()->bounds(nullptr);
            // Panel and board may share an edge, so an overlap thinner than one pixel in either
            // direction is accepted.
            const platform::Rect overlap = b.intersection(board);
            EXPECT_TRUE(overlap.width < 1 || overlap.height < 1) << when;
            // Everything of it is on the screen.
            EXPECT_GE(b.left(), -0.5f) << when;
            EXPECT_LE(b.right(), float(Dimansion::width()) + 0.5f) << when;
            EXPECT_LE(b.bottom(), float(Dimansion::height()) + 0.5f) << when;
        };
        check("first");
        const platform::Rect first = side()->bounds(nullptr);
        const platform::Rect plate = side()->plate()->bounds(nullptr);
        const std::string name = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_TRUE(driver->snapshot((shots() / ("level_side_" + name + ".png")).string()));
        driver->rotate();
        driver->stepFrames(2);
        check("turned");
        driver->rotate();
        driver->stepFrames(2);
        check("turned back");
        // Compared exactly, without a tolerance, so even a small drift from turning there and back
        // shows up.
        EXPECT_EQ(side()->bounds(nullptr), first);
        EXPECT_EQ(side()->plate()->bounds(nullptr), plate);
        // Clears the finished game before the next shape boots, so that the second round starts
        // from a fresh state.
        game.reset();
        driver.reset();
        resetAll();
    }
}
