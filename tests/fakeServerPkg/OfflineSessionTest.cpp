/*
 * Plays a player's offline session against the local game server through `call`, with the store
 * opened in a folder on disk so that it can be closed and read again. One test sends commands that
 * have no handler, the other runs from login through a won level, the daily chest and purchases.
 * The steps of that session share one player record and the clock `now`, so each expected value
 * rests on the calls before it and their order matters.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "fakeServerPkg/LocalServerFixture.h"
#include "platform/core/Random.h"

using nlohmann::json;

class OfflineSessionTest : public LocalServerFixture {
  protected:
    void SetUp() override {
        LocalServerFixture::SetUp();
        // The process id keeps apart test processes that run at the same time. The folder is
        // emptied before the store opens, since records left under the same id would spoil the
        // fresh install.
        folder = std::filesystem::path(MATCH3_BINARY_DIR) / ("offline_session_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        LocalConnection::open(folder);
    }
    void TearDown() override {
        LocalServerFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(OfflineSessionTest, CommandWithoutHandlerGetsTheEmptyAnswer) {
    for (const char* cmd : {"challenge/list", "gifts/send", "me/sync", "no/such"}) {
        AppLog::clear();
        // Set again on each turn, so that the offline state found after the call is the call's own
        // doing.
        FakeServer::setOnline(true);
        EXPECT_EQ(call(cmd, {{"token", "secret-token"}}), json::object());
        EXPECT_FALSE(FakeServer::isOnline());
        EXPECT_NE(AppLog::text().find(std::string("Not found method: ") + cmd), std::string::npos);
    }
    // Commands without a handler must not create a player record as a side effect.
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::USER_DB).is_null());
    EXPECT_EQ(AppLog::text().find("secret-token"), std::string::npos);
}

// A fresh install played offline over two days; what it leaves in the store survives a restart.
TEST_F(OfflineSessionTest, ScriptedSessionLeavesItsRecords) {
    platform::Random::Scope random(std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.25}));
    EXPECT_EQ(call("auth/v2", {{"user_id", "0"}, {"platform", "no"}}),
              json({{"token", FakeServer::LOCAL_TOKEN}}));
    EXPECT_FALSE(FakeServer::isOnline());

    const json common = call("me/common", {{"ids", json::array()}});
    // The id is not known in advance, so it is kept to compare with the stored record and with the
    // answer after reopening.
    const std::string id = common["user"]["external_id"];
    EXPECT_EQ(common["episodes"], shippedEpisodes());
    EXPECT_EQ(common["store"], repositoryStore());
    EXPECT_EQ(common["user"]["lives"], lives(5, 0));
    EXPECT_EQ(common["user"]["bonus_day"], 0);

    EXPECT_EQ(call("level/list").size(), 3u);
    EXPECT_EQ(call("level/start", {{"id", 1}})["user"]["lives"], lives(4, 900));
    now += 90 * SECOND;
    const json saved =
        call("level/save", {{"id", 1},
                            {"score", 1200},
                            {"stars", 2},
                            {"status", "win"},
                            {"chest_wins", json::parse(R"([{"id":2},{"id":1},{"id":5,"booster_id":2}])")}});
    EXPECT_EQ(saved["user"], json::parse(R"({"lives":{"count":5,"timer":0},"level":2,"coins":60,
        "booster_1":0,"booster_2":1,"booster_3":0})"));

    now = localMs(2024, 5, 15, 8, 30);
    const json bonus = call("me/bonus");
    EXPECT_EQ(bonus["random_bonus"], 5);
    EXPECT_EQ(bonus["day_bonus"], 3);
    EXPECT_EQ(call("payment/product", {{"id", 3}, {"coins", 15}})["user"]["booster_1"], 3);
    // The win left 60 coins, the chest added 5 and 3, and the boosters took 15, which makes 53.
    // The door costs 50, so 3 remain, too few for product 7 below.
    EXPECT_EQ(call("payment/product", {{"id", 18}})["user"], json({{"coins", 3}, {"level", 3}}));
    EXPECT_EQ(call("payment/product", {{"id", 7}})["error"], "userDB.coins < product_coins");

    const auto check = [&] {
        const json user = LocalConnection::loadData(LocalConnection::USER_DB);
        json plain = user;
        for (const char* date : {"lives", "bonus", "bonus_moves", "bonus_booster"}) {
            ASSERT_TRUE(platform::StoredDate::is(user[date])) << date;
            // Dates are stored in their own form, so they are checked apart and taken out; the
            // rest must then match exactly, with no field extra or lacking.
            plain.erase(date);
        }
        json expected = json::parse(R"({"name":"name","locale":"en_US","gender":"female","coins":3,
            "level":3,"booster_1":3,"booster_2":1,"booster_3":0,"sound":true,"music":true,"bonus_day":2,
            "platform":"no"})");
        expected["external_id"] = id;
        EXPECT_EQ(plain, expected);
        EXPECT_EQ(platform::StoredDate::ms(user["bonus"]), localMs(2024, 5, 15, 8, 30));
        EXPECT_EQ(platform::StoredDate::ms(user["lives"]),
                  localMs(2024, 5, 14, 10, 0));  // given back in full
        EXPECT_EQ(FakeServer::getLevelsCompleted(),
                  json::parse(R"([{"id":1,"score":1200,"stars":2,"chest":1}])"));
        EXPECT_EQ(LocalConnection::loadData(LocalConnection::LEVELS), levelFile());
    };
    check();

    LocalConnection::reset();
    LocalConnection::open(folder);
    // The second check proves something only when the records come from the folder, so the test
    // stops here otherwise.
    ASSERT_TRUE(LocalConnection::persistent());
    check();
    EXPECT_EQ(call("me/common")["user"]["external_id"], id);
    EXPECT_EQ(call("level/list")[0]["complete"], json::parse(R"({"id":1,"score":1200,"stars":2,"chest":1})"));
    // The clock still stands on 15 May, so the chest opened before the restart must still count as
    // taken.
    EXPECT_EQ(call("me/bonus")["day_bonus"], 0);
}
