#include "UI/panels/LoggedSocialConnectPanel.h"
#include "UI/panels/SocialConnectPanel.h"
#include "UI/window/AwardForConnectWindow.h"
#include "net/social/VKConnection.h"
#include "net/support/LoopbackGameServer.h"
#include "support/VkGameFixture.h"

using nlohmann::json;
using Strings = std::vector<std::string>;

class Match3SocialTest : public VkGameFixture {};

// A player who signed in to VK before signs in again without a word at start; the first finished
// sign-in binds the device record to the account, keeping the progress played as a guest, and the
// start-up chain ends in the lobby, where the reward for connecting follows.
TEST_F(Match3SocialTest, AStoredVkSignInReachesTheLobbySignedIn) {
    storeNetwork("vk", false);
    FakeServer::saveUserDB({{"level", 7}, {"coins", 321}});
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_TRUE(stepUntil(settledInLobby)) << AppLog::text();

    EXPECT_EQ(probes, 1);
    EXPECT_EQ(vk()->appId(), VKConnection::appId);
    EXPECT_EQ(vk()->callsOf("friends.get").size(), 1u);
    EXPECT_TRUE(SNConnection::isVK());
    EXPECT_TRUE(SNConnection::loggined());
    EXPECT_EQ(Match3::user().userId(), "77");
    const UserDB record = FakeServer::getUserDB();
    EXPECT_EQ(record.external_id, "77");
    EXPECT_EQ(record.platform, "vk");
    EXPECT_EQ(record.name, "Ann Lee");
    EXPECT_EQ(record.level, 7);
    EXPECT_EQ(record.coins, 321);
    EXPECT_EQ(Match3::user().level(), 7);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK), "vk");
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT), false);
    EXPECT_EQ(chains(), 1);

    // Offline nobody confirms the friends who play: they wait for the game server. The others are
    // there to be invited; "me/common" has taken the reported ids.
    EXPECT_TRUE(Friends::appFriends().empty());
    EXPECT_EQ(Friends::appTmpFriendIds(), nullptr);
    EXPECT_EQ(userIds(Friends::invitableFriends()), (Strings{"3", "4"}));

    EXPECT_TRUE(stepUntil([] { return WindowHelper::isWndShown<AwardForConnectWindow>(); }, 180));
}

// Against a game server the same start confirms the fixture's friends who play.
TEST_F(Match3SocialTest, OnlineTheGameServerConfirmsTheFixturesAppFriends) {
    LoopbackGameServer server;
    ASSERT_TRUE(server.running());
    server.inject("me/common", {LoopbackGameServer::Fault::Reply, 0, R"({"episodes":[],
        "friends":[{"id":"2","internal_id":"i2","level":4,"levels_completed":[]},
                   {"id":"1","internal_id":"i1","level":9,"levels_completed":[]},
                   {"id":"3","internal_id":"i3","level":1,"levels_completed":[]}],
        "gifts_to_me":[],"gifts_from_me":[],"helpers_unlock_episode":[],
        "user":{"external_id":"77","level":1,"coins":50}})"});
    storeNetwork("vk", false);
    ASSERT_NO_FATAL_FAILURE(boot());
    Connection::setHost(server.host(), true);
    ASSERT_TRUE(stepUntilAnswered(settledInLobby)) << AppLog::text();

    EXPECT_EQ(server.seenCommands(), (Strings{"auth/v2", "me/common", "level/list", "challenge/list"}));
    const auto seen = server.seen();
    EXPECT_EQ(seen[0].body["user_id"], "77");
    EXPECT_EQ(seen[0].body["platform"], "vk");
    EXPECT_EQ(seen[1].body["ids"], (json{"1", "2"}));
    // Only friends the connector reported as playing, in the server's order; 3 stays invitable.
    EXPECT_EQ(Friends::appFriendIds(), (Strings{"2", "1"}));
    EXPECT_EQ(Friends::appFriendsObj().at("1")->internalId(), "i1");
    EXPECT_EQ(userIds(Friends::invitableFriends()), (Strings{"3", "4"}));
    EXPECT_TRUE(SNConnection::loggined());
}

// Signed out of VK, the next start signs in to nothing, and the sign-in panel offers VK alone; its
// tap is the next sign-in, which goes through the whole chain to the lobby.
TEST_F(Match3SocialTest, SignedOutOfVkTheStartSignsInToNothingAndOffersVkAlone) {
    storeNetwork("vk", true);
    FakeServer::saveUserDB({{"external_id", "77"}, {"platform", "vk"}, {"name", "Ann Lee"}, {"level", 5}});
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    driver->stepFrames(120);
    EXPECT_TRUE(view().isScreenMenu());
    EXPECT_EQ(probes, 0);
    EXPECT_TRUE(vk()->calls().empty());
    EXPECT_TRUE(vk()->appId().empty());
    EXPECT_TRUE(SNConnection::platform().empty());
    EXPECT_EQ(chains(), 0);
    EXPECT_FALSE(SimpleLoaderView::isShown());

    auto* panel = addSignInPanel();
    ASSERT_EQ(panel->buttons().size(), 1u);
    EXPECT_EQ(panel->buttons()[0]->type(), "vk");
    driver->tap(panel->buttons()[0]);
    ASSERT_TRUE(stepUntil(settledInLobby)) << AppLog::text();
    EXPECT_EQ(chains(), 1);
    EXPECT_TRUE(SNConnection::loggined());
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT), false);
    EXPECT_EQ(FakeServer::getUserDB().level, 5);
}

// The game listens for one finished sign-in at a time: a sign-out listens again, once however often
// it is done, so the next sign-in runs the chain once.
TEST_F(Match3SocialTest, SignOutListensAgainForOneSignIn) {
    storeNetwork("vk", false);
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_TRUE(stepUntil(settledInLobby)) << AppLog::text();
    ASSERT_EQ(chains(), 1);
    User::dispatch(UserEvent::SOCIAL_CONNECT);  // the start's sign-in has used the listener
    driver->stepFrames(10);
    EXPECT_EQ(chains(), 1);

    auto* logged = driver->stage().addChild(std::make_unique<LoggedSocialConnectPanel>());
    driver->stepFrames(180);  // the reward for connecting has come; the sign-out closes it
    ASSERT_TRUE(WindowHelper::isWndShown<AwardForConnectWindow>());
    driver->tap(logged->logoutButton());
    driver->tap(logged->logoutButton());
    driver->stepFrames(60);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_TRUE(SNConnection::isNO());
    EXPECT_EQ(SNConnection::snApi(), nullptr);
    EXPECT_EQ(vk()->logoutCount(), 1);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT), true);
    EXPECT_TRUE(Friends::invitableFriends().empty());
    EXPECT_TRUE(view().isScreenLobby());
    logged->destroyPanel();

    auto* panel = addSignInPanel();
    ASSERT_EQ(panel->buttons().size(), 1u);
    driver->tap(panel->buttons()[0]);
    ASSERT_TRUE(stepUntil([] { return SNConnection::loggined() && settledInLobby(); })) << AppLog::text();
    EXPECT_EQ(chains(), 2);
    EXPECT_EQ(userIds(Friends::invitableFriends()), (Strings{"3", "4"}));
    User::dispatch(UserEvent::SOCIAL_CONNECT);
    driver->stepFrames(10);
    EXPECT_EQ(chains(), 2);
}

// Without the development setting a desktop has no VK layer: the start's sign-in ends on the menu,
// with no veil left, no network in use and nothing written; the next start tries again.
TEST_F(Match3SocialTest, WithoutAVkLayerTheStartsSignInEndsCleanlyOnTheMenu) {
    Match3::vkFixture.clear();
    storeNetwork("vk", false);
    const UserDB before = FakeServer::getUserDB();
    start(app.path());
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    driver->stepFrames(120);
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(logHas("[VKConnection] sign-in failed")) << AppLog::text();
    EXPECT_TRUE(view().isScreenMenu());
    EXPECT_FALSE(SimpleLoaderView::isShown());
    EXPECT_FALSE(InGameLoaderAnimation::registered());
    EXPECT_EQ(SNConnection::platform(), SNConnection::PLATFORM_NO);
    EXPECT_EQ(chains(), 0);
    EXPECT_EQ(FakeServer::getUserDB().external_id, before.external_id);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK), "vk");
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT), false);
}
