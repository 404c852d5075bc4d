#include <stdexcept>

#include "UI/Lobby.h"
#include "UI/Menu.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/window/AwardForConnectWindow.h"
#include "UI/window/ExitLevelWindow.h"
#include "UI/window/LoosePopupWindow.h"
#include "UI/window/MessageWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "net/Connection.h"
#include "net/support/LoopbackGameServer.h"
#include "platform/core/Error.h"
#include "platform/core/ErrorEvent.h"
#include "platform/display/Image.h"
#include "platform/input/KeyEvent.h"
#include "platform/net/HttpClient.h"
#include "platform/text/TextField.h"
#include "support/GameFixture.h"

// The application's life around the screens: the back key, deactivation, resizes, uncaught errors,
// the social sign-in and the exit. The game boots on a small directory without graphics or sounds.
class Match3Test : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
        // The fake backend plays any music file that exists.
        app.write("sounds/SoundtrackLobby2.mp3", "music");
    }
    void toLobby() {
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 120));
        driver->stepFrames(120);  // the transition loader fades out
    }
    bool musicPlaying() const { return fake->musicPlaying(); }
};

TEST_F(Match3Test, BackKeyFollowsTheScreen) {
    makeSmallApp();
    start(app.path());
    // The loading screen: nothing happens, and the game keeps the key from quitting.
    ASSERT_TRUE(view().isLoadingScreen());
    EXPECT_TRUE(driver->back());
    EXPECT_TRUE(view().isLoadingScreen());
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);

    ASSERT_TRUE(reachMenu());
    toLobby();
    // A key whose default was prevented already belongs to someone else; other keys do nothing.
    const platform::KeyEvent taken(platform::KeyEvent::Key::Back, 0);
    taken.preventDefault();
    driver->stage().dispatch(taken);
    driver->stage().dispatch(platform::KeyEvent(platform::KeyEvent::Key::Other, 'a'));
    EXPECT_TRUE(view().isScreenLobby());

    // With two windows open only the top one closes; it counts until its slide-out has ended.
    WindowHelper::show<AwardForConnectWindow>();
    MessageWindow::show("two");
    driver->back();
    EXPECT_EQ(WindowHelper::countShownWindows(), 2);
    driver->stepFrames(30);
    EXPECT_EQ(WindowHelper::countShownWindows(), 1);
    EXPECT_TRUE(WindowHelper::isWndShown<AwardForConnectWindow>());
    EXPECT_TRUE(view().isScreenLobby());
    driver->back();
    driver->stepFrames(30);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);

    // In a level the leave window opens with the level's record; leaving it goes to the lobby.
    const auto record = packLevel(9);
    ASSERT_TRUE(record);
    view().startUserLevel(record, 0);
    driver->back();
    auto* leave = dynamic_cast<ExitLevelWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(leave) << AppLog::text();
    const auto* given = leave->params().get<std::shared_ptr<nlohmann::json>>("levelData");
    ASSERT_TRUE(given);
    EXPECT_EQ(*given, record);
    driver->stepFrames(30);
    driver->tap(leave->leaveButton());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 60));
    driver->stepFrames(120);
    // The lost level's window closes first.
    EXPECT_TRUE(WindowHelper::isWndShown<LoosePopupWindow>());
    EXPECT_TRUE(driver->back());
    driver->stepFrames(30);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);

    // The lobby goes back to the menu.
    EXPECT_TRUE(driver->back());
    EXPECT_TRUE(view().isScreenMenu());
    EXPECT_FALSE(Lobby::instance());
    EXPECT_FALSE(driver->app().exitRequested());
}

// On the menu the back key asks whether to quit; only "Yes" ends the run.
TEST_F(Match3Test, BackKeyOnTheMenuAsksWhetherToQuit) {
    LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, "en");
    bootSmall();
    driver->back();
    auto* question = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title()->text(), "Exit");
    EXPECT_EQ(question->message()->text(), "Do you really want to exit from the game?");
    EXPECT_EQ(question->okButton()->labelField()->text(), "Yes");
    EXPECT_TRUE(question->cancelButton());
    driver->stepFrames(30);
    driver->back();  // closes the question
    driver->stepFrames(30);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_FALSE(driver->app().exitRequested());

    driver->back();
    question = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(question);
    driver->stepFrames(30);
    driver->tap(question->okButton());
    EXPECT_TRUE(driver->app().exitRequested());
    EXPECT_FALSE(Root::instance());
}

// While the transition loader covers a change of screen the back key is kept from the game: it would
// open the exit question under the cover, and that question would stay open over the lobby.
TEST_F(Match3Test, BackKeyWaitsForTheTransitionToEnd) {
    bootSmall();
    driver->tap(Menu::instance()->playButton());
    ASSERT_TRUE(InGameLoaderAnimation::registered());
    EXPECT_TRUE(driver->back());
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 120));
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_FALSE(driver->app().exitRequested());

    // Once the cover is released the key works again, the old cover still fading out.
    driver->back();
    EXPECT_TRUE(view().isScreenMenu());
}

// Music is asked for a second of foreground time after a switch: a deactivation in between holds the
// request back, however long it lasts.
TEST_F(Match3Test, MusicComesASecondOfForegroundTimeAfterASwitch) {
    bootSmall();
    driver->stepFrames(61);
    EXPECT_TRUE(musicPlaying());
    toLobby();
    driver->back();  // the lobby's disposal stops the music; the menu asks again a second later
    EXPECT_FALSE(musicPlaying());
    driver->stepFrames(30);
    driver->deactivate();
    driver->stepMs(5000);
    EXPECT_FALSE(musicPlaying());
    driver->activate();
    // The activation starts the music itself and takes the lives from the device database.
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(Match3::user().lifes(), FakeServer::getUserDB().getLives().count);
    Sounds::stopMusic();
    driver->stepFrames(29);
    EXPECT_FALSE(musicPlaying());
    driver->stepFrames(2);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(Match3Test, AResizeRelaysOutOnlyWhenTheOrientationChanges) {
    bootSmall();
    Menu* menu = Menu::instance();
    auto* bg = dynamic_cast<platform::Image*>(menu->childAt(0));
    ASSERT_TRUE(bg);
    const platform::Rect before = bg->bounds(nullptr);

    driver->resize(600, 1000);
    EXPECT_EQ(Dimansion::width(), 640);
    EXPECT_EQ(menu->childAt(0), bg);
    EXPECT_EQ(bg->bounds(nullptr).width, before.width);
    EXPECT_FALSE(logHas("new sizes :: 600 1000"));

    driver->resize(1000, 600);
    EXPECT_TRUE(Dimansion::isLandscape());
    EXPECT_EQ(Dimansion::width(), 1000);
    EXPECT_EQ(game->currentDisplayState(), "rotatedRight");
    auto* landscape = dynamic_cast<platform::Image*>(menu->childAt(0));
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->texture().width(), Atlases::getTexture(MainView::PRELOADER_BG_LANDSCAPE).width());
    EXPECT_GE(landscape->bounds(nullptr).width, 1000);
}

// A handler that throws is logged in the run's format and the frame loop goes on.
TEST_F(Match3Test, AnUncaughtErrorIsLoggedAndTheLoopGoesOn) {
    bootSmall();
    auto sub = driver->stage().on(
        "poke", [](const platform::Event&) { throw platform::Error("boom", 7, "TestError"); });
    driver->stage().dispatch("poke");
    EXPECT_TRUE(logHas("Uncaught Error: 7, TestError, boom,\nTestError: boom\n\tat ")) << AppLog::text();

    platform::Clocks::global().delayedCall(0.1, [] { throw std::out_of_range("late"); });
    bool after = false;
    platform::Clocks::global().delayedCall(0.2, [&] { after = true; });
    driver->stepFrames(15);
    EXPECT_TRUE(after);
    EXPECT_TRUE(
        logHas("Uncaught Error: 0, std::out_of_range, late,\nstd::out_of_range: late\n(no stack trace)"));
}

TEST(Match3Uncaught, EveryKindOfThrownValueHasALine) {
    const auto line = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return Match3::describeUncaught(std::current_exception());
        }
    };
    EXPECT_EQ(line(platform::ErrorEvent{"Error #2032: Stream Error"}),
              "Uncaught ErrorEvent: Error #2032: Stream Error");
    EXPECT_EQ(line(std::string(MainView::ERROR_SECOND_INSTANCE)),
              std::string("Uncaught value: ") + MainView::ERROR_SECOND_INSTANCE);
    EXPECT_EQ(line("plain"), "Uncaught value: plain");
    EXPECT_EQ(line(42), "Uncaught value of an unknown kind");
}

// A finished social sign-in writes the network's account into the device record once, then signs in
// to the game server, which leads to the lobby.
TEST_F(Match3Test, SocialSignInUpdatesTheDeviceRecordAndSignsIn) {
    bootSmall();
    Match3::user().loadFromObject(
        {{"id", "vk-77"}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"gender", "male"}, {"locale", "ru"}});
    SNConnection::create(SNConnection::PLATFORM_VK);
    User::dispatch(UserEvent::SOCIAL_CONNECT);
    const UserDB record = FakeServer::getUserDB();
    EXPECT_EQ(record.external_id, "vk-77");
    EXPECT_EQ(record.platform, "vk");
    EXPECT_EQ(record.name, "Ann Lee");
    EXPECT_EQ(record.gender, "male");
    EXPECT_EQ(record.locale, "ru");
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 120));

    // The listener went with its first event; only a new subscription hears the next one.
    driver->back();
    Match3::user().loadFromObject({{"id", "vk-78"}});
    User::dispatch(UserEvent::SOCIAL_CONNECT);
    driver->stepFrames(60);
    EXPECT_TRUE(view().isScreenMenu());
    EXPECT_EQ(FakeServer::getUserDB().external_id, "vk-77");
    game->addSNLoginListener();
    User::dispatch(UserEvent::SOCIAL_CONNECT);
    EXPECT_EQ(FakeServer::getUserDB().external_id, "vk-78");
}

TEST_F(Match3Test, TheExitStopsSoundsDropsAssetsAndTheDisplayList) {
    bootSmall();
    game->exit();
    EXPECT_TRUE(driver->app().exitRequested());
    EXPECT_FALSE(Root::instance());
    EXPECT_FALSE(MainView::instance());
    EXPECT_FALSE(Atlases::getTexture(MainView::PRELOADER_EMBLEM));
    EXPECT_EQ(driver->stage().numChildren(), 0);
}

// A call still waiting for the game server when the game ends goes with the game, so no loader is
// left for the process's end to cancel on a client that is gone by then.
TEST_F(Match3Test, TheGamesEndTakesItsCallsInFlightWithIt) {
    LoopbackGameServer server;
    ASSERT_TRUE(server.running());
    server.inject("auth/v2", {LoopbackGameServer::Fault::Hang, 5000});
    bootSmall();
    Connection::setHost(server.host(), true);
    driver->tap(Menu::instance()->playButton());
    ASSERT_TRUE(stepUntil([] { return platform::HttpClient::instance().pending() > 0; }, 120));

    game.reset();
    EXPECT_EQ(platform::HttpClient::instance().pending(), 0U);
    EXPECT_FALSE(Connection::isPingRunning());
}

TEST(Match3Host, TestBuildsSpeakPlainHttpOnlyToALoopbackHost) {
    struct Case {
        bool testMode;
        const char* testHost;
        const char* host;
        bool plain;
    };
    const Case cases[] = {
        {false, "127.0.0.1:8080", "release.example:443", false},
        {true, "127.0.0.1:8080", "127.0.0.1:8080", true},
        {true, "localhost", "localhost", true},
        {true, "[::1]:9000", "[::1]:9000", true},
        {true, "127.1.2.3", "127.1.2.3", true},
        {true, "test.example:8080", "test.example:8080", false},
        {true, "127.0.0.1.example", "127.0.0.1.example", false},
        {true, "1270.0.0.1", "1270.0.0.1", false},
        {true, "", "", false},
    };
    for (const auto& c : cases) {
        const auto choice = Match3::chooseHost(c.testMode, "release.example:443", c.testHost);
        EXPECT_EQ(choice.host, c.host) << c.testHost;
        EXPECT_EQ(choice.plainHttp, c.plain) << c.testHost;
    }
}
