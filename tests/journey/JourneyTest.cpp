#include <cmath>
#include <memory>

#include "UI/Menu.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/mapElements/MapLevelUserView.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/WinPopupWindow.h"
#include "journey/JourneyFixture.h"
#include "logicGame/tutorial/Tutorial.h"
#include "platform/core/Random.h"

namespace {

// A first game on a fresh device: the title menu, the lobby and its map, level 1's card, the
// tutorial's steps and the level played by touch, the win, and the card of level 2.
class JourneyTest : public JourneyFixture {
  protected:
    JourneyTest() : JourneyFixture("first") {}
};

TEST_P(JourneyTest, AFirstGameFromTheMenuThroughTheTutorialToTheSecondLevel) {
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(54));
    ASSERT_NO_FATAL_FAILURE(boot());
    shot("menu");
    press(Menu::instance()->playButton());
    ASSERT_TRUE(settledInLobby()) << AppLog::text();
    driver->stepFrames(60);
    shot("lobby");
    EXPECT_EQ(Match3::user().level(), 1);
    ASSERT_EQ(Map::currentLevel(), 1);

    LevelInfoWindow* card = cardFromMap(1);
    ASSERT_TRUE(card) << state();
    shot("level_1_card");
    ASSERT_NO_FATAL_FAILURE(playFromCard(*card));
    // The tutorial shows the swap to make, and then the task.
    ASSERT_TRUE(Tutorial::instance() && Tutorial::instance()->isOnScreen());
    shot("level_1_tutorial_swap");
    LevelPlayer player(*driver);
    ASSERT_TRUE(player.move());
    ASSERT_TRUE(stepUntil([] { return !Tutorial::instance()->isOnScreen(); }, 300))
        << "the swap takes the overlay";
    ASSERT_TRUE(stepUntil([] { return Tutorial::instance() && Tutorial::instance()->isOnScreen(); }, 1200))
        << AppLog::text();
    EXPECT_EQ(Tutorial::instance()->stepIndex(), 1);
    shot("level_1_tutorial_task");
    ASSERT_TRUE(player.move());
    EXPECT_FALSE(Tutorial::instance());
    shot("level_1_play");

    const int made = player.playOut();
    ASSERT_TRUE(MainGame::instance() && MainGame::instance()->isMainComplete())
        << made << " moves made, score " << MainGame::instance()->score();
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 3000)) << AppLog::text();

    auto* win = opened<WinPopupWindow>(600);
    ASSERT_TRUE(win) << AppLog::text();
    driver->stepMs(4500);  // the stars and the chest
    shot("level_1_won");
    press(win->closeButton());

    // The marker goes to level 2 and its card opens.
    auto* next = opened<LevelInfoWindow>(900);
    ASSERT_TRUE(next) << AppLog::text();
    EXPECT_TRUE(next->params().value<bool>("afterComplete", false));
    shot("level_2_card_after_win");
    EXPECT_EQ(Match3::user().level(), 2);
    EXPECT_EQ(Map::currentLevel(), 2);
    const MapLevelUserView* marker = Map::instance()->userView();
    const MapLevel* two = Map::instance()->getMapLevel(2);
    ASSERT_TRUE(marker && two);
    EXPECT_LT(std::abs(marker->x() - (two->x() + two->bgWidth() / 2.f)), 2.f * two->bgWidth());
    EXPECT_LT(std::abs(marker->y() - (two->y() + two->bgHeight() / 2.f)), 2.f * two->bgWidth());
    press(next->closeButton());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 120));
    shot("lobby_on_level_2");
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyTest, ::testing::ValuesIn(journeyScreens()), journeyScreenName);

}  // namespace
