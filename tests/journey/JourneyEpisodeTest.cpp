#include <fstream>
#include <memory>
#include <string>

#include "UI/ComicsSlides.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/mapElements/MapDor.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/mapElements/MapLevelUserView.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/NewChapterWindow.h"
#include "UI/window/WinPopupWindow.h"
#include "journey/JourneyFixture.h"
#include "logicGame/tutorial/Tutorial.h"
#include "platform/core/Random.h"

namespace {

// The shipped levels played as they come, from a fresh device: the first episode won level by level,
// its last win carrying the player into the second episode's map, and later the second episode's
// door opening the third chapter for coins.
class EpisodeJourneyTest : public JourneyFixture {
  protected:
    EpisodeJourneyTest() : JourneyFixture("episode") {}
    void SetUp() override {
        JourneyFixture::SetUp();
        if (IsSkipped()) return;
        shippedLevels = true;
        platform::Files::clearRedirects();
    }

    // The last level of an episode of the shipped set; 0 when the pack has no such episode.
    static int lastOf(int episode) {
        std::ifstream in(pack() / "settings" / "episodes.json");
        const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
        if (table.is_array())
            for (const auto& e : table)
                if (e.is_object() && e.value("episode", 0) == episode) return e.value("max", 0);
        return 0;
    }

    // Plays the level on the screen by touch until it is won. A window the level opens on its own
    // (the page of a board element met for the first time) is looked at and closed, as a player would.
    void winByTouch(int level) {
        LevelPlayer player(*driver);
        int moves = 0, windows = 0, tutorialStep = -1;
        while (MainGame::instance() && !MainGame::instance()->isEnding()) {
            if (BaseWindow* w = WindowHelper::getActiveWindow()) {
                if (w->windowState() == BaseWindow::WindowState::Open && w->closeButton()) {
                    ASSERT_LT(++windows, 5) << "windows keep coming in level " << level << "\n" << state();
                    shot("level_" + std::to_string(level) + "_" + w->typeName());
                    press(w->closeButton());
                }
                driver->stepFrames(1);
                continue;
            }
            ASSERT_TRUE(player.awaitTurn()) << "level " << level << " hangs\n" << state();
            if (!LevelPlayer::waiting()) continue;
            if (Tutorial* t = Tutorial::instance(); t && t->isOnScreen() && t->stepIndex() != tutorialStep) {
                tutorialStep = t->stepIndex();
                shot("level_" + std::to_string(level) + "_tutorial_" + std::to_string(tutorialStep + 1));
            }
            ASSERT_TRUE(player.move()) << "no move on level " << level << "\n" << state();
            ASSERT_LT(++moves, 200) << "level " << level << " never ends";
            if (moves == 4) shot("level_" + std::to_string(level) + "_play");
        }
        ASSERT_TRUE(MainGame::instance() && MainGame::instance()->isMainComplete())
            << "level " << level << " lost after " << moves << " moves, score "
            << (MainGame::instance() ? MainGame::instance()->score() : 0);
    }
    // After a win: the win window, its stars looked at, closed; the story comic the win may bring,
    // touched away. What follows (the next card, or the new chapter) is the caller's.
    void throughTheWin(int level) {
        ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 3000)) << state();
        auto* win = opened<WinPopupWindow>(600);
        ASSERT_TRUE(win) << state();
        driver->stepMs(4500);  // the stars and the chest
        shot("level_" + std::to_string(level) + "_won");
        press(win->closeButton());
        ASSERT_TRUE(stepUntil([] { return ComicsSlides::instance() || top<LevelInfoWindow>(); }, 900))
            << state();
        if (ComicsSlides* comic = ComicsSlides::instance()) {
            ASSERT_TRUE(stepUntil([comic] { return comic->listening(); }, 900)) << "the comic never settles";
            driver->stepMs(500);
            shot("level_" + std::to_string(level) + "_comic");
            driver->tap(platform::Point{float(width()) / 2, float(height()) / 2});
            ASSERT_TRUE(stepUntil([] { return !ComicsSlides::instance(); }, 600)) << "the comic stays";
        }
    }
    // The marker stands on the level's button of the map shown.
    static void expectMarkerOn(int level) {
        const MapLevelUserView* marker = Map::instance()->userView();
        const MapLevel* button = Map::instance()->getMapLevel(level);
        ASSERT_TRUE(marker && button) << "level " << level << " on episode " << Map::currentEpisode();
        EXPECT_LT(std::abs(marker->x() - (button->x() + button->bgWidth() / 2.f)), 2.f * button->bgWidth());
        EXPECT_LT(std::abs(marker->y() - (button->y() + button->bgHeight() / 2.f)), 2.f * button->bgWidth());
    }
};

TEST_P(EpisodeJourneyTest, TheFirstEpisodeWonByTouchLeadsIntoTheSecondWhoseDoorOpensTheThird) {
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(54));
    const int last = lastOf(1);
    ASSERT_GT(last, 0);
    // The sanitizers' slower build finds the first levels won by an earlier session and plays the last.
    const int first = kSanitizedBuild ? last : 1;
    if (first > 1) seedDevice({{"level", first}});

    ASSERT_NO_FATAL_FAILURE(toLobby());
    shot("lobby");
    ASSERT_EQ(Map::currentEpisode(), 1);
    ASSERT_EQ(Map::currentLevel(), first);
    // The first level is reached through its button on the map; each later one through the card that
    // ends the last win.
    LevelInfoWindow* card = cardFromMap(first);
    for (int level = first; level <= last; ++level) {
        ASSERT_TRUE(card) << state();
        EXPECT_EQ(card->levelData()->value("id", 0), level);
        shot("level_" + std::to_string(level) + "_card");
        ASSERT_NO_FATAL_FAILURE(playFromCard(*card));
        ASSERT_NO_FATAL_FAILURE(winByTouch(level));
        ASSERT_NO_FATAL_FAILURE(throughTheWin(level));
        if (level < last) {
            card = opened<LevelInfoWindow>(900);
            ASSERT_TRUE(card) << state();
            EXPECT_TRUE(card->params().value<bool>("afterComplete", false));
            EXPECT_EQ(Map::currentLevel(), level + 1);
        }
    }
    // The last win of the first episode loads the second's map behind the loader and offers its
    // first level.
    card = opened<LevelInfoWindow>(1800);
    ASSERT_TRUE(card) << state();
    EXPECT_EQ(card->levelData()->value("id", 0), last + 1);
    EXPECT_EQ(Map::currentEpisode(), 2);
    EXPECT_EQ(Match3::user().level(), last + 1);
    shot("level_" + std::to_string(last + 1) + "_card_on_episode_2");
    press(card->closeButton());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 120));
    expectMarkerOn(last + 1);
    shot("episode_2_map");
    const int coins = Match3::user().coins();

    // Later sessions won the rest of the second episode; the game is started again on that device.
    restart();
    const int end = lastOf(2);
    FakeServer::saveUserDB({{"level", end}, {"coins", std::max(coins, 200)}});
    for (int id = last + 1; id <= end; ++id)
        FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 9000}, {"stars", 2}});
    ASSERT_NO_FATAL_FAILURE(toLobby());
    ASSERT_EQ(Map::currentEpisode(), 2);
    MapDor* door = Map::instance()->door();
    ASSERT_TRUE(door && door->openButton() && door->pointer())
        << "the finished episode's door offers no opening";
    expectMarkerOn(end);
    shot("episode_2_door");
    // On a wide screen the lobby's challenges button covers the middle of the door: the finger goes
    // where the door shows.
    const auto onDoor = freePointOn(door);
    ASSERT_TRUE(onDoor) << "the door is covered whole: " << hitAt(driver->centreOf(door));
    driver->tap(*onDoor);
    auto* chapter = opened<NewChapterWindow>(300);
    ASSERT_TRUE(chapter) << state();
    ASSERT_TRUE(chapter->buyButton()) << "offline the chapter is bought for coins";
    shot("new_chapter");
    const int before = Match3::user().coins();
    press(chapter->buyButton());
    ASSERT_TRUE(stepUntil([] { return Map::currentEpisode() == 3; }, 900)) << state();
    ASSERT_TRUE(settledInLobby()) << state();
    EXPECT_EQ(Match3::user().level(), end + 1);
    EXPECT_EQ(Match3::user().coins(), before - NewChapterWindow::product()->coins);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    expectMarkerOn(end + 1);
    shot("episode_3_map");
}

INSTANTIATE_TEST_SUITE_P(Screens, EpisodeJourneyTest, ::testing::ValuesIn(journeyScreens()),
                         journeyScreenName);

}  // namespace
