#include <gtest/gtest.h>

#include "net/ConnectionFixture.h"

using nlohmann::json;
using Fault = LoopbackGameServer::Fault;

namespace {

class ConnectionAnswers : public ConnectionFixture {
  protected:
    static json completedEntry(int id) {
        const json list = FakeServer::getLevelsCompleted();
        const json* e = FakeServer::getObjectById(list, id);
        return e ? *e : json();
    }
};

}  // namespace

// Before onOk runs, a `user` of any answer but that of "me/common" is in the player record and in
// the device record.
TEST_F(ConnectionAnswers, UserIsMergedBeforeOnOkExceptThatOfMeCommon) {
    const int deviceCoins = FakeServer::getUserDB().coins;
    const int playerCoins = player->coins();
    json seenInOnOk;
    auto common = call("me/common", json::object(), true, [&](const json&) {
        seenInOnOk = {{"player", player->coins()}, {"device", FakeServer::getUserDB().coins}};
    });
    ASSERT_TRUE(settle({common}));
    EXPECT_EQ(common->answer["user"]["coins"], 700);
    EXPECT_EQ(seenInOnOk, (json{{"player", playerCoins}, {"device", deviceCoins}}));

    auto bought = call("payment/mobile_product", {{"quantity", 10}}, true, [&](const json&) {
        seenInOnOk = {{"player", player->coins()}, {"device", FakeServer::getUserDB().coins}};
    });
    auto started = call("level/start", json::object(), true, [&](const json&) {
        seenInOnOk["lives"] = {player->lifes(), FakeServer::getUserDB().getLives().count};
    });
    ASSERT_TRUE(settle({bought, started}));
    EXPECT_EQ(seenInOnOk, (json{{"player", 710}, {"device", 710}, {"lives", {4, 4}}}));
}

// A malformed `user` is not merged, and the caller still gets its answer.
TEST_F(ConnectionAnswers, MalformedUserIsNotMerged) {
    server.inject("level/start", {Fault::Reply, 0, R"({"user":"lots of coins"})"});
    const int coins = player->coins();
    auto o = call("level/start");
    ASSERT_TRUE(settle({o}));
    EXPECT_EQ(o->ok, 1);
    EXPECT_EQ(player->coins(), coins);
    EXPECT_TRUE(FakeServer::isOnline());
    EXPECT_NE(AppLog::text().find("is not an object, not merged"), std::string::npos);
}

// The local server has already stored what it answers; taking its lives pair back, whole seconds
// only, would put the next life off by up to a second on every answer.
TEST_F(ConnectionAnswers, LocalAnswersLeaveTheDeviceLivesToTheLocalServer) {
    editUser([this](UserDB& r) { r.lives = now + T - 400; });  // the fifth life in 899.6 s
    FakeServer::setOnline(false);
    auto started = call("level/start");
    ASSERT_EQ(started->ok, 1);
    EXPECT_EQ(started->answer["user"]["lives"], lives(3, 900));
    EXPECT_EQ(player->lifes(), 3);
    EXPECT_EQ(FakeServer::getUserDB().lives, now + 2 * T - 400);
    auto won = call("level/save", {{"id", 1}, {"score", 10}, {"stars", 1}, {"status", "win"}});
    ASSERT_EQ(won->ok, 1);
    EXPECT_EQ(FakeServer::getUserDB().lives, now + T - 400);
}

TEST_F(ConnectionAnswers, WonLevelsAndLevelListsAreKeptOnTheDevice) {
    struct Case {
        json params;
        json stored;  // the device's entry afterwards, null for none
    };
    const std::vector<Case> cases = {
        {{{"id", 4}, {"score", 900}, {"stars", 2}, {"status", "win"}},
         {{"id", 4}, {"score", 900}, {"stars", 2}, {"chest", 0}}},
        {{{"id", 5}, {"score", 300}, {"stars", 1}, {"status", "win"}, {"chest_wins", {{{"id", 1}}}}},
         {{"id", 5}, {"score", 300}, {"stars", 1}, {"chest", 1}}},
        {{{"id", 6}, {"status", "loose_no_moves"}}, nullptr},
    };
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (const auto& c : cases) outcomes.push_back(call("level/save", c.params));
    ASSERT_TRUE(settle(outcomes));
    EXPECT_EQ(localAnswers(), 0u);
    for (const auto& c : cases) EXPECT_EQ(completedEntry(c.params["id"]), c.stored) << c.params;

    // The server's completions of a level list replace the device's.
    auto sync =
        call("me/sync", {{"levels_completed", {{{"id", 2}, {"score", 77}, {"stars", 3}, {"chest", 1}}}}});
    auto list = call("level/list", json::object(), false);
    ASSERT_TRUE(settle({sync, list}));
    ASSERT_TRUE(list->answer.is_array());
    EXPECT_EQ(completedEntry(2), (json{{"id", 2}, {"score", 77}, {"stars", 3}, {"chest", 1}}));
}

// The local server's only error answer ends the request through onFail, once; offline directly, or
// after the network failed; the queue then goes on.
TEST_F(ConnectionAnswers, LocalPaymentErrorCallsOnFailOnce) {
    const json livesProduct = {{"id", 2}, {"coins", 25}};
    ASSERT_LT(FakeServer::getUserDB().coins, 25);

    server.inject("payment/product", {Fault::Json500});
    auto failed = call("payment/product", livesProduct);
    auto next = call("me/bonus_moves");
    ASSERT_TRUE(settle({failed, next}));
    pumpFor(30);
    EXPECT_EQ(failed->fail, 1);
    EXPECT_EQ(failed->ok, 0);
    EXPECT_EQ(next->ok, 1);
    EXPECT_EQ(server.seenCommands(), (std::vector<std::string>{"payment/product", "me/bonus_moves"}));
    EXPECT_TRUE(shell->held.empty());

    auto offline = call("payment/product", livesProduct);
    EXPECT_EQ(offline->fail, 1);
    EXPECT_EQ(offline->ok, 0);
    EXPECT_TRUE(offline->insideCall);
}

// A good answer closes the connection-lost window when it is open; error answers do not.
TEST_F(ConnectionAnswers, GoodAnswersCloseTheConnectionLostWindow) {
    auto good = call("me/bonus_moves");
    ASSERT_TRUE(settle({good}));
    EXPECT_EQ(shell->windowCloses, 1);
    FakeServer::setOnline(false);
    auto failed = call("payment/product", {{"id", 2}, {"coins", 25}});
    EXPECT_EQ(failed->fail, 1);
    EXPECT_EQ(shell->windowCloses, 1);
}
