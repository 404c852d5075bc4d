#include <gtest/gtest.h>

#include "UI/Map.h"
#include "managers/Challenges.h"
#include "managers/Episodes.h"
#include "managers/Friends.h"
#include "managers/Levels.h"
#include "managers/Requests.h"
#include "net/ConnectionFixture.h"
#include "net/ServerCommands.h"
#include "net/inAppPurchase/MobilePurchase.h"
#include "net/social/SNConnection.h"
#include "support/SocialFriends.h"

using nlohmann::json;
using Fault = LoopbackGameServer::Fault;
using Strings = std::vector<std::string>;

namespace {

// The start-up chain with the client installed for the managers (the level list goes through it),
// against the loopback server or the device, with the fixture's shell as the screen host.
class StartupChain : public ConnectionFixture {
  protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        Connection::install();
        Levels::reset();
        Episodes::reset();
        Map::reset();
        MobilePurchase::reset();
        SNConnection::reset();
        resetCaches();
        AppLog::clear();
    }
    void TearDown() override {
        ServerCommands::install(nullptr);
        resetCaches();
        SNConnection::reset();
        MobilePurchase::reset();
        Map::reset();
        Episodes::reset();
        Levels::reset();
        ConnectionFixture::TearDown();
    }

    // The device record as a test needs it, in the player record too, as a run that played offline.
    void device(const std::string& id, int level, int coins = 0) {
        editUser([&](UserDB& r) {
            r.external_id = id;
            r.level = level;
            r.coins = coins;
        });
        player->loadFromObject({{"level", level}, {"coins", coins}});
    }

    static void resetCaches() {
        Friends::reset();
        Requests::reset();
        Challenges::reset();
    }

    bool ended() const {
        const auto& s = shell->screens;
        return !s.empty() && (s.back() == "lobby" || s.back() == "uncover") && Connection::queueSize() == 0;
    }
    bool runChain() {
        Connection::tryAuth();
        return pumpUntil([this] { return ended(); });
    }

    // The commands the device answered, in order.
    static Strings localCommands() {
        Strings out;
        const std::string& log = AppLog::text();
        const std::string mark = "FakeServer callMethod ";
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
            const size_t from = at + mark.size();
            out.push_back(log.substr(from, log.find(' ', from) - from));
        }
        return out;
    }
    json seenBody(const std::string& cmd) const {
        for (const auto& s : server.seen())
            if (s.cmd == cmd) return s.body;
        return nullptr;
    }
};

}  // namespace

// Without a server, or with one that fails at the sign-in, every step is answered on the device and
// the chain still ends in the lobby; offline there is no sync and no challenge list, even for a
// player of a social network whose device and server levels would differ.
TEST_F(StartupChain, OfflineEveryStepIsAnsweredOnTheDeviceAndTheLobbyOpens) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool pingRuns;
    };
    const Case cases[] = {
        {"no game host", [] { Connection::setHost(""); }, false},
        {"sign-in fails", [this] { server.inject("auth/v2", {Fault::Error}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        Levels::reset();
        AppLog::clear();
        SNConnection::create(SNConnection::PLATFORM_VK);
        server.signIn(FakeServer::getUserDB().external_id, {{"level", 3}});
        device(FakeServer::getUserDB().external_id, 7, 33);
        player->loadFromObject({{"level", 1}, {"coins", 5000}});
        c.arrange();

        ASSERT_TRUE(runChain());
        EXPECT_EQ(localCommands(), (Strings{"auth/v2", "me/common", "level/list"}));
        EXPECT_EQ(server.seenCount(), c.pingRuns ? 1u : 0u) << "only the failed sign-in reached the server";
        EXPECT_EQ(Connection::token(), FakeServer::LOCAL_TOKEN);
        EXPECT_EQ(shell->screens, (Strings{"cover", "lobby"}));
        EXPECT_TRUE(shell->shown.empty()) << "no step blocks the screen";
        EXPECT_EQ(Connection::isPingRunning(), c.pingRuns);

        EXPECT_EQ(player->level(), 7);
        EXPECT_EQ(player->coins(), 33);
        EXPECT_EQ(Episodes::episodes().size(), 6u) << "the episodes of the settings";
        EXPECT_EQ(Episodes::currentUserEpisode(), 2);
        EXPECT_EQ(Map::currentLevel(), 7);
        EXPECT_EQ(Map::currentEpisode(), 2);
        ASSERT_TRUE(Levels::episodeLevels(1));
        EXPECT_EQ(Levels::episodeLevels(1)->size(), 3u);
    }
}

// The same account with the device at level 12 and the server at 10: the device's whole record and
// its completed levels go to the server with the new token, and the level is what the answer says.
TEST_F(StartupChain, SameAccountAtAnotherLevelSendsTheDeviceProgress) {
    device("u7", 12, 40);
    FakeServer::saveLevelCompletedDB({{"id", 11}, {"score", 900}, {"stars", 2}});
    server.signIn("u7", {{"level", 10}, {"coins", 300}});

    ASSERT_TRUE(runChain());
    EXPECT_EQ(server.seenCommands(), (Strings{"auth/v2", "me/common", "me/sync", "level/list"}));
    EXPECT_EQ(seenBody("auth/v2"), (json{{"user_id", "u7"},
                                         {"platform", "no"},
                                         {"name", "name"},
                                         {"first_name", "first_name"},
                                         {"last_name", "last_name"},
                                         {"locale", "en"},
                                         {"gender", "female"},
                                         {"device", "android"},
                                         {"token", server.seen()[0].token}}));
    const auto seen = server.seen();
    EXPECT_NE(seen[1].token, seen[0].token) << "me/common carries the token of the sign-in";
    EXPECT_EQ(seen[2].token, Connection::token());

    const json sync = seenBody("me/sync");
    EXPECT_EQ(sync["user"]["external_id"], "u7");
    EXPECT_EQ(sync["user"]["level"], 12);
    EXPECT_EQ(sync["user"]["coins"], 40);
    EXPECT_TRUE(sync["user"]["lives"].is_string()) << "dates go as text";
    EXPECT_EQ(sync["levels_completed"], (json::parse(R"([{"id":11,"score":900,"stars":2,"chest":0}])")));

    EXPECT_EQ(server.account("u7")["level"], 12);
    EXPECT_EQ(player->level(), 12);
    EXPECT_EQ(player->coins(), 40);
    EXPECT_EQ(FakeServer::getUserDB().level, 12);
    EXPECT_EQ(Map::currentLevel(), 12);
    EXPECT_EQ(shell->screens, (Strings{"cover", "lobby"}));
    EXPECT_TRUE(shell->shown.empty());
}

// A sync lost on the way is answered on the device without a record: the device's progress stands,
// neither the server's older record nor the player record's start values.
TEST_F(StartupChain, ASyncLostOnTheWayKeepsTheDeviceProgress) {
    device("u7", 12, 40);
    player->loadFromObject({{"level", 1}, {"coins", 5000}});
    server.signIn("u7", {{"level", 10}, {"coins", 300}});
    server.inject("me/sync", {Fault::Close});

    ASSERT_TRUE(runChain());
    EXPECT_EQ(localCommands(), (Strings{"me/sync", "level/list"}));
    EXPECT_EQ((json{player->level(), player->coins()}), (json{12, 40}));
    EXPECT_EQ(FakeServer::getUserDB().level, 12);
    EXPECT_EQ(Map::currentLevel(), 12);
    EXPECT_EQ(shell->screens, (Strings{"cover", "lobby"}));
}

// Another account on the server: no sync, and the server's record replaces the device's identity,
// coins, level, boosters, sound, music and lives.
TEST_F(StartupChain, AnotherAccountOnTheServerOverwritesTheDeviceWithoutASync) {
    device("u7", 12, 40);
    editUser([](UserDB& r) { r.booster_1 = 1; });
    server.inject("me/common", {Fault::Reply, 0, R"({"friends":[],"episodes":[],"user":{
        "external_id":"u9","coins":55,"level":20,"booster_1":4,"booster_2":5,"booster_3":6,
        "sound":0,"music":false,"lives":{"count":3,"timer":100}}})"});

    ASSERT_TRUE(runChain());
    EXPECT_EQ(server.seenCommands(), (Strings{"auth/v2", "me/common", "level/list"}));
    const UserDB d = FakeServer::getUserDB();
    EXPECT_EQ(d.external_id, "u9");
    EXPECT_EQ((json{d.coins, d.level, d.booster_1, d.booster_2, d.booster_3, d.sound, d.music}),
              (json{55, 20, 4, 5, 6, false, false}));
    EXPECT_EQ(d.getLives().toObject(), (json{{"count", 3}, {"timer", 100}}));
    EXPECT_EQ((json{player->coins(), player->level(), player->lifes(), player->boosterCount(3)}),
              (json{55, 20, 3, 6}));
    EXPECT_EQ(Map::currentLevel(), 20);
}

// Online, only a player of a social network asks for the challenges, and that blocks the screen.
TEST_F(StartupChain, ChallengesAreAskedForOnlyWithASocialNetwork) {
    for (const char* platform : {SNConnection::PLATFORM_NO, SNConnection::PLATFORM_VK}) {
        SCOPED_TRACE(platform);
        restart();
        SNConnection::create(platform);
        device("u1", 4, 700);
        const bool social = !SNConnection::isNO();

        ASSERT_TRUE(runChain());
        ASSERT_TRUE(pumpUntil([] { return Connection::queueSize() == 0; }));
        EXPECT_EQ(server.seenCount("challenge/list"), social ? 1u : 0u);
        EXPECT_EQ(server.seenCount("me/sync"), 0u) << "same account, same level";
        EXPECT_EQ(shell->shown, social ? Strings{"challenge/list"} : Strings{});
        EXPECT_EQ(Challenges::canTry(), social) << "the list was kept";
        EXPECT_TRUE(FakeServer::isOnline());
    }
}

// "me/common" asks about the friends the connector reported, and its answer confirms them and
// brings the requests that name them.
TEST_F(StartupChain, MeCommonFeedsTheFriendsAndRequests) {
    SNConnection::create(SNConnection::PLATFORM_VK);
    device("u1", 4, 700);
    for (const char* id : {"s1", "s2"}) addAppFriend(id);
    server.inject("me/common", {Fault::Reply, 0, R"({"episodes":[],
        "friends":[{"id":"s1","internal_id":"i1","level":9,"levels_completed":[]}],
        "gifts_to_me":[{"user_id":"i1","type":"coin"},{"user_id":"i1","type":"coin"},{"user_id":"i2","type":"coin"}],
        "gifts_from_me":[],"helpers_unlock_episode":[],
        "user":{"external_id":"u1","level":4,"coins":700}})"});

    ASSERT_TRUE(runChain());
    EXPECT_EQ(seenBody("me/common")["ids"], (json{"s1", "s2"}));
    EXPECT_EQ(Friends::appFriendIds(), (Friends::IdList{"s1"}));
    EXPECT_EQ(Friends::appTmpFriendIds(), nullptr);
    ASSERT_EQ(Requests::requestsToMe().size(), 1u) << "one group; the unknown sender is dropped";
    EXPECT_EQ(Requests::requestsToMe()[0]["count"], 2);
    EXPECT_EQ(Requests::requestsToMe()[0]["user_id"], "s1");
}

// While a level is played the chain refreshes the data and only takes the transition loader away.
TEST_F(StartupChain, DuringALevelTheLevelScreenStays) {
    SNConnection::create(SNConnection::PLATFORM_VK);
    device("u1", 4, 700);
    shell->inLevel = true;

    ASSERT_TRUE(runChain());
    EXPECT_EQ(shell->screens, (Strings{"uncover"}));
    EXPECT_EQ(server.seenCount("level/list"), 1u);
    EXPECT_EQ(server.seenCount("challenge/list"), 0u);
}

// The lobby comes once the cover is up; the challenge list does not wait for it, and the social
// sign-in's veil is released.
TEST_F(StartupChain, TheLobbyWaitsForTheCover) {
    SNConnection::create(SNConnection::PLATFORM_VK);
    device("u1", 4, 700);
    shell->showLoader(Connection::SN_LOGIN_LOADER_KEY);
    shell->holdCover = true;

    Connection::tryAuth();
    ASSERT_TRUE(pumpUntil([this] { return server.seenCount("challenge/list") == 1; }));
    EXPECT_EQ(shell->screens, (Strings{"cover"}));
    EXPECT_FALSE(shell->held.contains(Connection::SN_LOGIN_LOADER_KEY));
    shell->cover();
    EXPECT_EQ(shell->screens, (Strings{"cover", "lobby"}));
}

// Back online after a ping, the chain signs in again and ends in the lobby.
TEST_F(StartupChain, BackOnlineTheChainRunsAgain) {
    device("u1", 4, 700);
    shell->runChain = true;
    server.inject("level/start", {Fault::Close});
    auto lost = call("level/start");
    ASSERT_TRUE(settle({lost}));
    ASSERT_TRUE(Connection::isPingRunning());
    server.clearSeen();

    waitForPing();
    ASSERT_TRUE(pumpUntil([this] { return ended(); }));
    EXPECT_EQ(server.seenCommands(), (Strings{"ping", "auth/v2", "me/common", "level/list"}));
    EXPECT_EQ(shell->screens, (Strings{"cover", "lobby"}));
    EXPECT_EQ(Connection::token(), server.lastIssuedToken());
}

// The application's return takes the lives of the device record.
TEST_F(StartupChain, UpdateUserLivesTakesTheDeviceLives) {
    editUser([](UserDB& r) { r.subLives(3); });
    Connection::updateUserLives();
    EXPECT_EQ(player->lifes(), 2);
}
