#include "UI/Lobby.h"
#include "UI/Menu.h"
#include "UI/window/AwardForConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "platform/core/Error.h"
#include "support/GameFixture.h"

class MainViewTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
        app.write("sounds/SoundtrackLobby2.mp3", "music");
        app.write("sounds/SoundtrackLevel2.mp3", "music");
        app.write("sounds/SoundtrackLevel3.mp3", "music");
        app.write("sounds/SoundtrackLevelTime.mp3", "music");
        bootSmall();
    }
};

// The same screen again keeps its view, takes the transition loader away and asks for music again.
TEST_F(MainViewTest, SwitchingToTheSameScreenKeepsItAndAsksForMusicAgain) {
    Menu* menu = Menu::instance();
    driver->stepFrames(61);
    ASSERT_TRUE(fake->musicPlaying());
    Sounds::stopMusic();
    InGameLoaderAnimation::show();
    ASSERT_TRUE(InGameLoaderAnimation::registered());
    view().switchScreen(MainView::SCREEN_MENU);
    EXPECT_EQ(Menu::instance(), menu);
    EXPECT_EQ(view().currentScreenView(), menu);
    EXPECT_FALSE(InGameLoaderAnimation::registered());
    EXPECT_FALSE(logHas("new = screen_menu\n[MainView] switchScreen :: current = screen_menu"));
    driver->stepFrames(59);
    EXPECT_FALSE(fake->musicPlaying());
    driver->stepFrames(2);
    EXPECT_TRUE(fake->musicPlaying());
}

// A level is built before its screen shows; leaving it for the lobby is a second of silence, as its
// disposal stops the music and the lobby asks a second later. The booster being aimed goes with it.
TEST_F(MainViewTest, ALevelIsBuiltThenShownAndItsEndSilencesTheMusic) {
    view().startUserLevel(packLevel(22), 1);
    ASSERT_TRUE(view().isScreenGame());
    ASSERT_TRUE(MainGame::instance());
    EXPECT_EQ((*MainGame::instance()->levelData())["id"], 22);
    EXPECT_FALSE(Menu::instance());
    driver->stepFrames(61);
    EXPECT_TRUE(fake->musicPlaying());
    EXPECT_EQ(fake->openedMusic.back(), "SoundtrackLevelTime.mp3");
    BoosterCursor::show(StaticData::BOOSTER_ID_CAT);
    ASSERT_TRUE(BoosterCursor::instance());

    view().switchScreen(MainView::SCREEN_LOBBY);
    EXPECT_FALSE(MainGame::instance());
    EXPECT_FALSE(BoosterCursor::instance());
    EXPECT_TRUE(Lobby::instance());
    EXPECT_FALSE(fake->musicPlaying());
    driver->stepFrames(61);
    EXPECT_TRUE(fake->musicPlaying());
}

// Screens that are one of a kind refuse a second construction with their own text and change nothing.
TEST_F(MainViewTest, ASecondScreenOfAKindIsRefusedWithItsText) {
    MainView* first = MainView::instance();
    try {
        MainView second;
        FAIL() << "a second MainView was made";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "[MainView] Error creating MainView! MainView already created!!!");
    }
    EXPECT_EQ(MainView::instance(), first);
    EXPECT_TRUE(view().isScreenMenu());

    view().switchScreen(MainView::SCREEN_LOBBY);
    try {
        Lobby second;
        FAIL() << "a second Lobby was made";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "[Lobby] Error creating lobby! Lobby already created!!!");
    }
    view().startUserLevel(packLevel(1), 0);
    EXPECT_THROW(view().startUserLevel(packLevel(2), 0), platform::Error);
    EXPECT_EQ((*MainGame::instance()->levelData())["id"], 1);
    EXPECT_TRUE(view().isScreenGame());
}

// Two seconds after the first lobby display of a run, a player signed in to a network gets the
// reward for connecting, once per run; the device counts it as given only once it is claimed.
TEST_F(MainViewTest, TheRewardForConnectingComesAtTheFirstLobbyOfARun) {
    SNConnection::create(SNConnection::PLATFORM_VK);
    connector->loaded = true;
    view().switchScreen(MainView::SCREEN_LOBBY);
    driver->stepFrames(119);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    driver->stepFrames(2);
    EXPECT_TRUE(WindowHelper::isWndShown<AwardForConnectWindow>());
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::IS_FIRST_CONNECTED).is_null());
    WindowHelper::hide(WindowHelper::getActiveWindow());
    // Later lobby displays of the run look no more.
    view().switchScreen(MainView::SCREEN_MENU);
    view().switchScreen(MainView::SCREEN_LOBBY);
    driver->stepFrames(180);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
}

TEST_F(MainViewTest, NoRewardForAPlayerWhoSignsInAfterTheFirstLobby) {
    view().switchScreen(MainView::SCREEN_LOBBY);
    driver->stepFrames(121);
    // Signed in once the lobby has looked: too late for this run.
    SNConnection::create(SNConnection::PLATFORM_OK);
    connector->loaded = true;
    view().switchScreen(MainView::SCREEN_MENU);
    view().switchScreen(MainView::SCREEN_LOBBY);
    driver->stepFrames(180);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::IS_FIRST_CONNECTED).is_null());
}

TEST_F(MainViewTest, NoRewardOnADeviceRewardedBefore) {
    LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, true);
    SNConnection::create(SNConnection::PLATFORM_FB);
    connector->loaded = true;
    view().switchScreen(MainView::SCREEN_LOBBY);
    driver->stepFrames(180);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
}
