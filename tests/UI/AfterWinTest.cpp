#include <algorithm>
#include <string>

#include "UI/LevelComplete.h"
#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/elements/LevelWindowTitle.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/panels/SocialConnectPanel.h"
#include "UI/window/ChallengeResult.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/NewChapterWindow.h"
#include "UI/window/ScoreBeatenWindow.h"
#include "UI/window/WinPopupWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Levels.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "support/LevelFixture.h"

namespace {

using nlohmann::json;

template <class W>
W* shown() {
    return dynamic_cast<W*>(WindowHelper::getActiveWindow());
}

// The sequence after a won level on the data pack, offline, from the level screen's win on.
class AfterWinTest : public LevelFixture {
  protected:
    // The device's player on a level, the levels before it won.
    static void seedDevice(int level) {
        FakeServer::saveUserDB({{"level", level}});
        for (int id = 1; id < level; ++id)
            FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 5000}, {"stars", 2}});
    }
    // The level list's own record: the one the map and the card read.
    static std::shared_ptr<json> record(int id) {
        auto r = Levels::getLevelsByID(id);
        return r ? r : packLevel(id);
    }
    void winLevel(int id) {
        ASSERT_NO_FATAL_FAILURE(startLevel(record(id)));
        ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenGame(); }, 600));
        // The pre-start window closes by itself.
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 600));
        MainGame::instance()->winGame();
        ASSERT_TRUE(
            stepUntil([] { return MainView::instance()->isScreenLobby() && Lobby::instance(); }, 1200))
            << AppLog::text();
    }
    bool lobbyTakesTouches() const { return Lobby::instance() && Lobby::instance()->touchable(); }
    // The win window open and settled; false when none came within two seconds.
    bool winWindowOpen() {
        return stepUntil(
            [] {
                auto* w = shown<WinPopupWindow>();
                return w && w->windowState() == BaseWindow::WindowState::Open;
            },
            120);
    }
    void closeActive() {
        BaseWindow* w = WindowHelper::getActiveWindow();
        ASSERT_TRUE(w);
        // The loader that brought the lobby still fades over everything for a moment.
        ASSERT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() == nullptr; }, 300));
        driver->stepMs(int(InGameLoaderAnimation::FADE_OUT_SECONDS * 1000) + 50);
        driver->tap(w->closeButton());
    }
    template <class W>
    bool opens(int frames = 240) {
        return stepUntil([] { return WindowHelper::isWndShown<W>(); }, frames);
    }
    void snapshot(const std::string& name) {
        EXPECT_TRUE(driver->snapshot((shots() / (name + ".png")).string()));
    }
    // The player on a level, winning it or an older one; the new-chapter window is offered or not.
    void winEndOfEpisode(int level, bool offered, int won = 0) {
        if (won == 0) won = level;
        seedDevice(level);
        ASSERT_NO_FATAL_FAILURE(boot());
        ASSERT_NO_FATAL_FAILURE(winLevel(won));
        ASSERT_EQ(Match3::user().level(), level);
        ASSERT_TRUE(winWindowOpen());
        ASSERT_NO_FATAL_FAILURE(closeActive());
        ASSERT_TRUE(stepUntil([] { return !LevelComplete::running(); }, 600));
        driver->stepFrames(30);
        EXPECT_EQ(WindowHelper::isWndShown<NewChapterWindow>(), offered);
        EXPECT_FALSE(WindowHelper::isWndShown<LevelInfoWindow>());
        if (offered) {
            EXPECT_TRUE(shown<NewChapterWindow>()->params().value<bool>("afterComplete"));
        }
        EXPECT_EQ(Map::currentLevel(), level);
        EXPECT_TRUE(lobbyTakesTouches());
    }
    // The back key in the pause before the win window, or in the one before the card.
    void backInAPause(bool beforeWinWindow) {
        seedDevice(3);
        ASSERT_NO_FATAL_FAILURE(boot());
        const int marker = Map::currentLevel();
        ASSERT_NO_FATAL_FAILURE(winLevel(3));
        if (beforeWinWindow) {
            driver->stepMs(500);
        } else {
            ASSERT_TRUE(winWindowOpen());
            ASSERT_NO_FATAL_FAILURE(closeActive());
            // After the marker's glide the comics step gives the lobby back: the last pause.
            ASSERT_TRUE(stepUntil([this] { return lobbyTakesTouches(); }, 300));
            ASSERT_TRUE(LevelComplete::running());
        }
        ASSERT_EQ(WindowHelper::countShownWindows(), 0);
        driver->back();
        ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenMenu(); }, 120));
        driver->stepMs(3000);
        EXPECT_EQ(WindowHelper::countShownWindows(), 0);
        EXPECT_FALSE(LevelComplete::running());
        // The marker's level moves only with the card, which never came.
        EXPECT_EQ(Map::currentLevel(), marker);
    }
};

TEST_F(AfterWinTest, AFirstWinShowsWellDoneThenTheCardOfTheNextLevel) {
    seedDevice(1);
    ASSERT_NO_FATAL_FAILURE(boot());
    const size_t winSounds = playsOf("PopUpWin3");
    ASSERT_NO_FATAL_FAILURE(winLevel(1));
    EXPECT_FALSE(lobbyTakesTouches());
    EXPECT_TRUE(LevelComplete::running());
    // The first second is the lobby's own.
    driver->stepMs(900);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    ASSERT_TRUE(winWindowOpen()) << AppLog::text();
    EXPECT_EQ(playsOf("PopUpWin3"), winSounds + 1);
    auto* win = shown<WinPopupWindow>();
    EXPECT_EQ(win->wellDone()->text(), "Well Done!");
    const json* complete = win->levelData()->complete();
    ASSERT_TRUE(complete);
    EXPECT_EQ(win->scoreLine()->text(), "Your score: " + std::to_string(complete->value("score", -1)));
    // Offline there is no network: the sign-in panel stands in for the post and the challenge.
    ASSERT_TRUE(win->signInPanel());
    EXPECT_TRUE(win->signInPanel()->visible());
    EXPECT_FALSE(win->shareButton()->visible());
    EXPECT_FALSE(lobbyTakesTouches());

    ASSERT_NO_FATAL_FAILURE(closeActive());
    // No friends: neither notice; the marker glides to level 2 and a second later comes the card.
    driver->stepFrames(30);
    EXPECT_FALSE(WindowHelper::isWndShown<ScoreBeatenWindow>());
    ASSERT_TRUE(opens<LevelInfoWindow>()) << AppLog::text();
    EXPECT_TRUE(lobbyTakesTouches());
    EXPECT_FALSE(LevelComplete::running());
    EXPECT_EQ(Map::currentLevel(), 2);
    auto* card = shown<LevelInfoWindow>();
    EXPECT_TRUE(card->params().value<bool>("afterComplete"));
    EXPECT_EQ((*card->levelData())["id"], 2);
}

TEST_F(AfterWinTest, TheLastLevelOfTheFirstEpisodeLoadsTheSecondBehindTheLoader) {
    seedDevice(5);
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_EQ(Map::currentEpisode(), 1);
    ASSERT_NO_FATAL_FAILURE(winLevel(5));
    ASSERT_TRUE(winWindowOpen());
    ASSERT_NO_FATAL_FAILURE(closeActive());
    ASSERT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() != nullptr; }, 120));
    ASSERT_TRUE(opens<LevelInfoWindow>(600)) << AppLog::text();
    EXPECT_EQ(Map::currentEpisode(), 2);
    EXPECT_EQ(Map::currentLevel(), 6);
    EXPECT_EQ((*shown<LevelInfoWindow>()->levelData())["id"], 6);
    ASSERT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() == nullptr; }, 300));
    EXPECT_TRUE(lobbyTakesTouches());
}

// Offline the level does not rise past the end of a later episode: the next chapter is offered,
// except in the last episode.
TEST_F(AfterWinTest, TheEndOfALaterEpisodeOffersTheNewChapterWhichOpensTheNextForCoins) {
    ASSERT_NO_FATAL_FAILURE(winEndOfEpisode(15, true));
    setCoins(70);
    const size_t unlocks = playsOf("ContentUnlocked1");
    auto* offer = shown<NewChapterWindow>();
    ASSERT_TRUE(offer->buyButton());
    driver->tap(offer->buyButton());
    ASSERT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() != nullptr; }, 120));
    ASSERT_TRUE(stepUntil([] { return Map::currentEpisode() == 3 && Map::pendingLoads() == 0; }, 600))
        << AppLog::text();
    EXPECT_EQ(Match3::user().coins(), 20);
    EXPECT_EQ(Match3::user().level(), 16);
    EXPECT_EQ(Map::currentLevel(), 16);
    EXPECT_EQ(playsOf("ContentUnlocked1"), unlocks + 1);
    EXPECT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() == nullptr; }, 300));
    // The window has slid out meanwhile.
    EXPECT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
}

TEST_F(AfterWinTest, AnOlderLevelWonAtTheEndOfAnEpisodeAlsoOffersTheNewChapter) {
    ASSERT_NO_FATAL_FAILURE(winEndOfEpisode(15, true, 12));
}

TEST_F(AfterWinTest, TheEndOfTheLastEpisodeOffersNothing) {
    ASSERT_NO_FATAL_FAILURE(winEndOfEpisode(24, false));
}

TEST_F(AfterWinTest, TheBackKeyInTheFirstPauseLeavesForTheMenuAndNothingOpensLater) {
    ASSERT_NO_FATAL_FAILURE(backInAPause(true));
}

TEST_F(AfterWinTest, TheBackKeyInTheLastPauseLeavesForTheMenuAndNothingOpensLater) {
    ASSERT_NO_FATAL_FAILURE(backInAPause(false));
}

TEST_F(AfterWinTest, AChallengeWinShowsItsResultWhoseCloseGivesTheLobbyBack) {
    seedDevice(2);
    ASSERT_NO_FATAL_FAILURE(boot());
    const auto loaded = LevelInfoData::load(record(2), 0);
    ASSERT_TRUE(loaded.level) << loaded.error;
    const int marker = Map::currentLevel();
    LevelComplete::start(loaded.level, true, 1234);
    EXPECT_FALSE(lobbyTakesTouches());
    ASSERT_TRUE(opens<ChallengeResult>(90));
    auto* result = shown<ChallengeResult>();
    EXPECT_EQ(result->params().value<int>("curScore"), 1234);
    ASSERT_TRUE(result->params().get<std::shared_ptr<LevelInfoData>>("levelData"));
    EXPECT_EQ(*result->params().get<std::shared_ptr<LevelInfoData>>("levelData"), loaded.level);
    driver->stepFrames(30);
    EXPECT_FALSE(lobbyTakesTouches());
    ASSERT_NO_FATAL_FAILURE(closeActive());
    EXPECT_TRUE(lobbyTakesTouches());
    driver->stepMs(3000);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_EQ(Map::currentLevel(), marker);
    EXPECT_FALSE(LevelComplete::running());
}

// A quick replay that wins within the first pause: the earlier sequence never opens its window.
TEST_F(AfterWinTest, ASecondStartDropsThePendingStepsOfTheFirst) {
    seedDevice(2);
    ASSERT_NO_FATAL_FAILURE(boot());
    const auto first = LevelInfoData::load(record(1), 0);
    const auto second = LevelInfoData::load(record(2), 0);
    ASSERT_TRUE(first.level && second.level);
    LevelComplete::start(first.level, true, 10);
    driver->stepMs(600);
    LevelComplete::start(second.level, false, 20);
    driver->stepMs(600);
    EXPECT_FALSE(WindowHelper::isWndShown<ChallengeResult>());
    EXPECT_FALSE(WindowHelper::isWndShown<WinPopupWindow>());
    ASSERT_TRUE(winWindowOpen());
    EXPECT_EQ(shown<WinPopupWindow>()->params().value<int>("curScore"), 20);
}

// The win window alone, on a level record whose best run has three stars and whose run won prizes.
class WinWindowTest : public AfterWinTest {
  protected:
    WinPopupWindow* open(int stars, json prizes) {
        auto r = std::make_shared<json>(*record(2));
        (*r)["complete"] = {{"score", 4321}, {"stars", stars}, {"prevScore", 0}};
        auto loaded = LevelInfoData::load(r, 0);
        EXPECT_TRUE(loaded.level) << loaded.error;
        if (!loaded.level) return nullptr;
        level = loaded.level;
        level->chestWins() = std::move(prizes);
        return WindowHelper::show<WinPopupWindow>(
            {{"curScore", 4000}, {"levelData", level}, {"chestWins", level->chestWins()}});
    }
    // Steps until the window's drop-in has ended.
    void dropIn() {
        ASSERT_TRUE(stepUntil(
            [] { return shown<WinPopupWindow>()->windowState() == BaseWindow::WindowState::Open; }, 60));
    }
    void checkLayout(int width, int height) {
        ASSERT_NO_FATAL_FAILURE(boot(width, height));
        WinPopupWindow* win = open(3, {{{"id", 2}}, {{"id", 6}, {"booster_id", 3}}, {{"id", 4}}});
        ASSERT_TRUE(win);
        ASSERT_NO_FATAL_FAILURE(dropIn());
        driver->stepMs(6000);
        const auto box = [win](platform::DisplayObject* o) { return o->bounds(win->res()); };
        ASSERT_TRUE(win->avatar());
        ASSERT_FALSE(win->emptyStars().empty());
        const auto avatar = box(win->avatar());
        for (auto* star : win->earnedStars()) EXPECT_LE(avatar.x + avatar.width, box(star).x);
        for (auto* star : win->emptyStars()) EXPECT_LE(avatar.x + avatar.width, box(star).x);
        ASSERT_TRUE(win->signInPanel());
        const auto panel = box(win->signInPanel());
        const auto body = box(win->res()->childAt(0));  // the background
        ASSERT_EQ(win->prizes().size(), 3u);
        for (auto* prize : win->prizes()) EXPECT_LE(box(prize).y + box(prize).height, panel.y);
        EXPECT_LE(box(win->scoreLine()).y + box(win->scoreLine()).height, panel.y);
        EXPECT_GE(panel.x, body.x);
        EXPECT_LE(panel.x + panel.width, body.x + body.width);
        EXPECT_LE(panel.y + panel.height, body.y + body.height);
        snapshot("win_window_" + std::to_string(width) + "x" + std::to_string(height));
    }
    std::shared_ptr<LevelInfoData> level;
};

TEST_F(WinWindowTest, StarsComeOneByOneThenTheChestLetsItsPrizesFly) {
    ASSERT_NO_FATAL_FAILURE(boot());
    // Id 9 is no prize the window knows: it is left out, not read past the table.
    const json prizes = {{{"id", 0}}, {{"id", 9}}, {{"id", 5}, {"booster_id", 2}}, {{"id", 3}}};
    WinPopupWindow* win = open(3, prizes);
    ASSERT_TRUE(win);
    EXPECT_EQ(win->scoreLine()->text(), "Your score: 4321");
    const size_t before[] = {playsOf("Star0"), playsOf("Star1"), playsOf("Star2"), playsOf("ChestAchive1")};
    ASSERT_NO_FATAL_FAILURE(dropIn());
    // Nominal times 2.0, 2.8 and 3.6 s, each looked at 30 ms before and after.
    const struct {
        int at;
        size_t stars;
    } timeline[] = {{1970, 0}, {2030, 1}, {2770, 1}, {2830, 2}, {3570, 2}, {3630, 3}, {4370, 3}};
    int now = 0;
    for (const auto& row : timeline) {
        driver->stepMs(row.at - now);
        now = row.at;
        EXPECT_EQ(win->earnedStars().size(), row.stars) << row.at;
    }
    EXPECT_EQ(playsOf("Star0"), before[0] + 1);
    EXPECT_EQ(playsOf("Star1"), before[1] + 1);
    EXPECT_EQ(playsOf("Star2"), before[2] + 1);
    EXPECT_FALSE(win->openChest());
    driver->stepMs(60);
    ASSERT_TRUE(win->openChest());
    EXPECT_EQ(playsOf("ChestAchive1"), before[3] + 1);
    ASSERT_EQ(win->prizes().size(), 3u);
    // The first lands after a second; the third leaves 0.4 s later and is still on its way.
    driver->stepMs(1010);
    const float firstX = win->prizes()[0]->x(), thirdX = win->prizes()[2]->x();
    driver->stepMs(300);
    EXPECT_EQ(win->prizes()[0]->x(), firstX);
    EXPECT_NE(win->prizes()[2]->x(), thirdX);
    driver->stepMs(500);
    // The row is centred on the body, left to right in the prizes' order.
    const auto* last = win->prizes().back();
    const float left = win->prizes().front()->x(), right = last->x() + last->width();
    EXPECT_NEAR(left + right, 2 * win->title()->x() + win->title()->width(), 4.f);
    EXPECT_LT(win->prizes()[0]->x(), win->prizes()[1]->x());
}

// Upright and wide, the picture keeps clear of the stars, and without a network the sign-in panel
// stands below the score and the prizes, inside the body.
TEST_F(WinWindowTest, ThePartsOfTheWindowKeepApart) {
    ASSERT_NO_FATAL_FAILURE(checkLayout(640, 960));
}

TEST_F(WinWindowTest, WideThePartsOfTheWindowKeepApart) {
    ASSERT_NO_FATAL_FAILURE(checkLayout(960, 640));
}

TEST_F(WinWindowTest, AWindowEndedAtOnceLeavesNoTimerBehind) {
    ASSERT_NO_FATAL_FAILURE(boot());
    for (const bool duringPrizes : {false, true}) {
        SCOPED_TRACE(duringPrizes);
        WinPopupWindow* win = open(2, {{{"id", 1}}, {{"id", 2}}});
        ASSERT_TRUE(win);
        ASSERT_NO_FATAL_FAILURE(dropIn());
        driver->stepMs(duringPrizes ? 3700 : 2100);
        const size_t stars = playsOf("Star1");
        WindowHelper::hide(win);
        driver->stepMs(4000);
        EXPECT_EQ(playsOf("Star1"), stars);
        EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    }
}

}  // namespace
