/*
 * Checks the static facade that holds the network in use and its connector: what create() makes
 * for a code, which page and task go with it, and what logout() leaves behind. The fixture's
 * settle() runs the answers that are due, so a callback seen before it came inside the call
 * itself. A test that needs other device layers or another factory installs them before create()
 * and connect().
 */
#include "net/social/SNConnection.h"

#include <fstream>

#include "net/social/FBConnection.h"
#include "net/social/SocialFixture.h"
#include "net/social/VKConnection.h"

using nlohmann::json;

class SNConnectionTest : public SocialFixture {};

// Each network code replaces the connector. The code "no" clears the network in use but keeps the
// last connector, so a set snApi() does not prove that a network is chosen; isNO() tells that.
TEST_F(SNConnectionTest, CreateMakesAConnectorOnlyForANetwork) {
    EXPECT_TRUE(SNConnection::isNO());
    SNConnection::create("vk");
    EXPECT_TRUE(SNConnection::isVK());
    const auto vkApi = SNConnection::snApi();
    EXPECT_NE(std::dynamic_pointer_cast<VKConnection>(vkApi), nullptr);
    for (const char* code : {"ok", "fb"}) {
        SNConnection::create(code);
        EXPECT_NE(SNConnection::snApi(), nullptr) << code;
        EXPECT_NE(SNConnection::snApi(), vkApi) << code;
    }
    SNConnection::create("fb");
    EXPECT_NE(std::dynamic_pointer_cast<FBConnection>(SNConnection::snApi()), nullptr);
    const auto last = SNConnection::snApi();
    SNConnection::create("no");
    EXPECT_TRUE(SNConnection::isNO());
    EXPECT_EQ(SNConnection::snApi(), last);
    EXPECT_FALSE(SNConnection::loggined());
}

TEST_F(SNConnectionTest, CommunityPageAndLikeTaskFollowTheNetwork) {
    struct Case {
        const char* code;
        std::string page;
        int likeTask;
    };
    // The same kind of connector is made for each code, which shows that page and task follow the
    // code given to create() and not the connector's class.
    SNConnection::setFactory([](const std::string&) { return std::make_shared<VKConnection>(); });
    for (const Case& t :
         {Case{"vk", "https://vk.com/quorva_len", 2}, Case{"ok", "https://ok.ru/group/quorva_len", 4},
          Case{"fb", "https://www.facebook.com/quorva_len", 1}, Case{"no", "", 0}}) {
        SNConnection::create(t.code);
        EXPECT_EQ(SNConnection::funPage(), t.page) << t.code;
        EXPECT_EQ(SNConnection::likeTaskID(), t.likeTask) << t.code;
    }
}

// logout() runs its callback before it returns and leaves neither a network nor a connector,
// whereas create("no") keeps the connector.
TEST_F(SNConnectionTest, ASignInThroughTheFacadeIsLogginedUntilLogout) {
    SNConnection::create("vk");
    int loaded = 0;
    SNConnection::snApi()->connect([&] { ++loaded; }, {}, {});
    settle();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(SNConnection::loggined());
    bool done = false;
    SNConnection::logout([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(SNConnection::isNO());
    EXPECT_EQ(SNConnection::snApi(), nullptr);
    EXPECT_EQ(vk->logoutCount(), 1);
}

TEST_F(SNConnectionTest, AFacebookLogoutCallsBackAfterTheFacadeDropsTheConnector) {
    SNConnection::create("fb");
    SNConnection::snApi()->connect({}, {}, {});
    settle();
    // A count rather than a flag, so that a second callback would show. The facade has dropped the
    // connector before settle() runs, so the rest of the logout must finish without the facade
    // holding it.
    int done = 0;
    SNConnection::logout([&] { ++done; });
    EXPECT_EQ(SNConnection::snApi(), nullptr);
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fb->isSignedIn());
    EXPECT_FALSE(fb->hasEventHandler());
}

// The failure comes through the clock, so connect() has returned before the caller hears of it.
// One error arrives, with no "start" before it.
TEST_F(SNConnectionTest, WithoutTheDeviceLayersASignInFailsCleanly) {
    platform::VkSdk::setInstance(nullptr);
    platform::SocialSdk::setInstance(nullptr);
    for (const char* code : {"vk", "ok", "fb"}) {
        SNConnection::create(code);
        std::vector<std::string> calls;
        SNConnection::snApi()->connect([&] { calls.push_back("loaded"); }, [&] { calls.push_back("start"); },
                                       [&] { calls.push_back("error"); });
        EXPECT_TRUE(calls.empty()) << code;  // never inside the call
        settle();
        EXPECT_EQ(calls, std::vector<std::string>{"error"}) << code;
    }
}

// The account goes through a file and must give the same result as in memory: 1 and 2 play, so of
// the friends 1, 2 and 3 only 3 is left to invite.
TEST_F(SNConnectionTest, TheFixtureFileGivesAWholeAccount) {
    const std::string path = testing::TempDir() + "/vk_fixture.json";
    std::ofstream(path) << fixture().dump();
    platform::VkSdk::setInstance(platform::ScriptedVkSdk::fromFile(path));
    SNConnection::create("vk");
    SNConnection::snApi()->connect({}, {}, {});
    settle();
    EXPECT_EQ(player->userId(), "77");
    EXPECT_EQ(Friends::appTmpFriendIds()->size(), 2u);
    EXPECT_EQ(Friends::invitableFriends().size(), 1u);

    std::string error;
    // A missing file still gives an object, with the reason in error. A check of the pointer alone
    // would not notice the failure.
    auto broken = platform::ScriptedVkSdk::fromFile(path + ".missing", &error);
    EXPECT_NE(broken, nullptr);
    EXPECT_FALSE(error.empty());
}
