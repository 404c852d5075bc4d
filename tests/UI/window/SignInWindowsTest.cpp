#include <filesystem>

#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/friendelements/NewChapterFriendItem.h"
#include "UI/elements/friendelements/ScoreBeatenUser.h"
#include "UI/elements/friendelements/ScoreBeatenUserOwner.h"
#include "UI/panels/LoggedSocialConnectPanel.h"
#include "UI/window/AwardForConnectWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "net/support/LoopbackGameServer.h"
#include "support/VkGameFixture.h"

namespace {

// The sign-in window and the reward for connecting in the whole game, signed in through the VK
// fixture account.
class SignInWindowsTest : public VkGameFixture {
  protected:
    template <class W>
    static W* shown() {
        return dynamic_cast<W*>(WindowHelper::getActiveWindow());
    }
    SocialConnectWindow* openSignIn() {
        WindowHelper::show<SocialConnectWindow>();
        driver->stepFrames(30);  // slid in
        return shown<SocialConnectWindow>();
    }
    // The claims the device answered itself.
    static int localClaims() {
        const auto lines = logLines();
        return int(std::count(lines.begin(), lines.end(), "FakeServer callMethod me/save"));
    }
    static json rewarded() { return LocalConnection::loadData(LocalConnection::IS_FIRST_CONNECTED); }
    // Signed in with a stored VK sign-in, in the lobby; against the server when one is given.
    void bootSignedIn(const LoopbackGameServer* server = nullptr) {
        storeNetwork("vk", false);
        ASSERT_NO_FATAL_FAILURE(boot());
        if (server) Connection::setHost(server->host(), true);
        ASSERT_TRUE(stepUntilAnswered(settledInLobby)) << AppLog::text();
        ASSERT_TRUE(SNConnection::loggined());
        driver->stepFrames(100);  // the transition loader has faded out
    }
    // The reward comes and slides in.
    bool awardComes() {
        if (!stepUntilAnswered([] { return WindowHelper::isWndShown<AwardForConnectWindow>(); }))
            return false;
        driver->stepFrames(30);
        return true;
    }
};

}  // namespace

// Not signed in, the window offers the stored network; a refused sign-in leaves it open for another
// try, and a finished one closes it.
TEST_F(SignInWindowsTest, SignedOutTheWindowOffersTheNetworkAndClosesOnlyOnASignIn) {
    storeNetwork("vk", true);
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    SocialConnectWindow* w = openSignIn();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title()->text(), Language::getString("connect_to_sn"));
    EXPECT_EQ(w->title()->text().find('{'), std::string::npos);
    ASSERT_NE(w->connectPanel(), nullptr);
    EXPECT_EQ(w->loggedPanel(), nullptr);
    ASSERT_NE(driver->find("sn_vk"), nullptr);
    EXPECT_EQ(driver->find("sn_fb"), nullptr);

    vk()->queueAuthorizeResult(platform::VkSdk::EventKind::AccessDenied);
    driver->tap(driver->find("sn_vk"));
    driver->stepFrames(60);
    EXPECT_FALSE(SNConnection::loggined());
    EXPECT_EQ(shown<SocialConnectWindow>(), w);
    EXPECT_EQ(w->windowState(), BaseWindow::WindowState::Open);

    driver->tap(driver->find("sn_vk"));
    ASSERT_TRUE(stepUntil([] {
        return SNConnection::loggined() && !WindowHelper::isWndShown<SocialConnectWindow>();
    })) << AppLog::text();
}

// Signed in, the window shows the account, and signing out through it closes every window.
TEST_F(SignInWindowsTest, SignedInTheWindowShowsTheAccountWithItsSignOut) {
    LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, true);  // no reward in the way
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    SocialConnectWindow* w = openSignIn();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title()->text(), "You already connected");
    ASSERT_NE(w->loggedPanel(), nullptr);
    EXPECT_EQ(w->connectPanel(), nullptr);
    EXPECT_EQ(w->loggedPanel()->name()->text(), "Ann Lee");
    EXPECT_NE(w->loggedPanel()->photo()->userPhoto(), nullptr);

    driver->tap(driver->find("log_out"));
    driver->stepFrames(60);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_TRUE(SNConnection::isNO());
}

// The game server grants the coins. Each way of closing sends one claim, however often it is asked,
// and the window stays until the claim is answered; the answer's coins reach the player and the
// device counts the reward as given.
TEST_F(SignInWindowsTest, EveryWayOutClaimsTheCoinsOnceAndWaitsForTheServer) {
    LoopbackGameServer server;
    ASSERT_TRUE(server.running());
    ASSERT_NO_FATAL_FAILURE(bootSignedIn(&server));
    ASSERT_TRUE(awardComes());

    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"good", [this] { driver->tap(driver->find("good")); }},
        {"close button", [this] { driver->tap(shown<AwardForConnectWindow>()->closeButton()); }},
        {"back key", [this] { driver->back(); }},
        {"close all", [] { WindowHelper::closeAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!WindowHelper::isWndShown<AwardForConnectWindow>()) WindowHelper::show<AwardForConnectWindow>();
        driver->stepFrames(30);
        LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, nullptr);
        const int coins = Match3::user().coins();
        const size_t claims = server.seenCount("me/save");
        server.inject("me/save", {LoopbackGameServer::Fault::Hold});

        c.close();
        c.close();
        ASSERT_TRUE(stepUntilAnswered([&] { return server.seenCount("me/save") == claims + 1; }));
        driver->stepFrames(20);
        EXPECT_TRUE(WindowHelper::isWndShown<AwardForConnectWindow>()) << "gone before the answer";
        EXPECT_TRUE(rewarded().is_null());
        server.release();

        ASSERT_TRUE(stepUntilAnswered([] { return !WindowHelper::isWndShown<AwardForConnectWindow>(); }));
        EXPECT_EQ(server.seenCount("me/save"), claims + 1);
        EXPECT_EQ(server.seen().back().body["coins_20"], 1);
        EXPECT_EQ(Match3::user().coins(), coins + 20);
        EXPECT_EQ(rewarded(), true);
    }
    EXPECT_EQ(localClaims(), 0);
}

// The local server grants nothing: a claim it answers (offline, or the network failing during the
// claim) closes the window without counting the reward as given, and the next run offers it again.
TEST_F(SignInWindowsTest, AClaimAnsweredOnTheDeviceIsOfferedAgainAtTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    const int coins = Match3::user().coins();
    ASSERT_TRUE(awardComes());
    EXPECT_TRUE(rewarded().is_null()) << "counted as given before it was claimed";
    driver->tap(driver->find("good"));
    driver->stepFrames(60);
    EXPECT_EQ(localClaims(), 1);
    EXPECT_FALSE(WindowHelper::isWndShown<AwardForConnectWindow>());
    EXPECT_EQ(Match3::user().coins(), coins);
    EXPECT_TRUE(rewarded().is_null());

    restart(app.path());
    ASSERT_TRUE(stepUntil(settledInLobby)) << AppLog::text();
    EXPECT_TRUE(awardComes());
}

// With a server that fails during the claim, the device answers it: the same as offline.
TEST_F(SignInWindowsTest, AClaimTheServerFailsIsNotCountedAsGiven) {
    LoopbackGameServer server;
    ASSERT_NO_FATAL_FAILURE(bootSignedIn(&server));
    ASSERT_TRUE(awardComes());
    server.inject("me/save", {LoopbackGameServer::Fault::Html500});
    const int coins = Match3::user().coins();
    driver->tap(driver->find("good"));
    ASSERT_TRUE(stepUntilAnswered([] { return !WindowHelper::isWndShown<AwardForConnectWindow>(); }));
    EXPECT_EQ(localClaims(), 1);
    EXPECT_EQ(Match3::user().coins(), coins);
    EXPECT_TRUE(rewarded().is_null());
}

// From a signed-out menu through the sign-in window to the lobby and the reward for connecting, which
// comes two seconds after the lobby shows, however long the server then takes with the challenges.
TEST_F(SignInWindowsTest, FromTheMenuThroughVkToTheRewardForConnecting) {
    LoopbackGameServer server;
    storeNetwork("vk", true);
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    Connection::setHost(server.host(), true);
    server.inject("challenge/list", {LoopbackGameServer::Fault::Delay, 400});
    driver->stepFrames(60);  // the menu's buttons have come in
    ASSERT_NE(driver->find("socialButton"), nullptr);
    driver->tap(driver->find("socialButton"));
    driver->stepFrames(30);
    ASSERT_TRUE(WindowHelper::isWndShown<SocialConnectWindow>());
    driver->tap(driver->find("sn_vk"));
    // Counted from the frame the lobby shows: an answer that keeps the queue busy after it takes real
    // time, which game frames do not measure.
    ASSERT_TRUE(stepUntilAnswered([] { return MainView::instance()->isScreenLobby(); })) << AppLog::text();
    driver->stepFrames(100);
    EXPECT_FALSE(WindowHelper::isWndShown<AwardForConnectWindow>());
    ASSERT_TRUE(stepUntilAnswered([] {
        return SNConnection::loggined() && !WindowHelper::isWndShown<SocialConnectWindow>() &&
               settledInLobby();
    })) << AppLog::text();
    const int coins = Match3::user().coins();
    ASSERT_TRUE(awardComes());
    driver->tap(driver->find("good"));
    ASSERT_TRUE(stepUntilAnswered([] { return !WindowHelper::isWndShown<AwardForConnectWindow>(); }));
    EXPECT_EQ(server.seenCount("me/save"), 1u);
    EXPECT_EQ(Match3::user().coins(), coins + 20);
    EXPECT_EQ(rewarded(), true);
}

// Pictures of the windows and the cards with the whole data pack, upright and wide, for the eye.
TEST_F(SignInWindowsTest, SnapshotsUprightAndWide) {
    const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
    std::filesystem::create_directories(dir);
    for (const auto& [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const auto snap = [&](const std::string& what) {
            driver->stepFrames(40);
            EXPECT_TRUE(driver->snapshot(dir + "/" + what + "_" + size + ".png"));
        };
        storeNetwork("vk", true);
        LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, nullptr);
        restart(pack(), w, h);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        SocialConnectWindow* signIn = openSignIn();
        ASSERT_NE(signIn, nullptr);
        // The title, centred over the window, stays clear of the close button at its right.
        ASSERT_TRUE(signIn->closeButton());
        const platform::Rect title =
            signIn->title()->transformationMatrixTo(nullptr).transformRect(signIn->title()->textBounds());
        EXPECT_LT(title.right() + 8, signIn->closeButton()->bounds(nullptr).x) << title.right();
        snap("sign_in_window");
        driver->tap(driver->find("sn_vk"));
        ASSERT_TRUE(stepUntil(settledInLobby)) << AppLog::text();
        ASSERT_TRUE(awardComes());
        snap("award_window");
        driver->tap(driver->find("good"));
        driver->stepFrames(60);
        ASSERT_NE(openSignIn(), nullptr);
        snap("account_window");
        WindowHelper::closeAll();
        driver->stepFrames(60);

        // The cards and slots as the windows after a win show them, on a window's background.
        auto* board = driver->stage().addChild(std::make_unique<platform::DisplayObjectContainer>());
        if (auto bg = Atlases::getImageFromTexture("win_bg_6")) board->addChild(std::move(bg));
        auto* me = board->addChild(std::make_unique<ScoreBeatenUser>());
        me->initUser(Match3::user(), 12400);
        me->setLevel(Match3::user().level());
        me->setPosition(140, 60);
        const auto& friends = Friends::invitableFriends();  // offline no friend is confirmed as playing
        ASSERT_GE(friends.size(), 2u);
        auto* other = board->addChild(std::make_unique<ScoreBeatenUserOwner>());
        other->initUser(*friends[0], 9800);
        other->setLevel(friends[0]->level(), false);
        other->setPosition(440, 60);
        for (int i = 0; i < 3; ++i) {
            auto* slot = board->addChild(std::make_unique<NewChapterFriendItem>());
            if (i < 2) slot->setUser(friends[size_t(i)]);
            slot->setPosition(float(120 + 170 * i), 360);
        }
        board->setScale(std::min(float(w) / 720.f, float(h) / 780.f));
        snap("friend_cards");
        board->dispose();
    }
}
