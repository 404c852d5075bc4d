/*
 * Checks the local server's purchases, coin top-ups, booster spending and daily bonuses by sending
 * requests through `call` and comparing the answers with the stored player record. `editUser` puts
 * the record into a chosen state, `now` moves the calendar and a scripted random source fixes the
 * chest's prize. Within a test the calls build on one another, so coins, boosters and bonus days
 * carry over unless the record is edited in between.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fakeServerPkg/LocalServerFixture.h"
#include "platform/core/Random.h"

using nlohmann::json;

class ShopCommandsTest : public LocalServerFixture {
  protected:
    void setCoins(int coins) {
        editUser([&](UserDB& r) { r.coins = coins; });
    }
    // Reads the raw stored record, so a comparison of two reads covers every field in it.
    static json storedUser() { return LocalConnection::loadData(LocalConnection::USER_DB); }
};

TEST_F(ShopCommandsTest, ProductBoughtForCoins) {
    // Three kinds of answer are told apart: `user` with the new totals after a sale, `error` when
    // the coins fall short, and an empty object when the request is refused outright. Having
    // exactly the price is enough, and a price sent as text counts as a number: 30 coins less "30"
    // leaves 0.
    struct Case {
        json request;
        int coinsBefore;
        json answer;
    } cases[] = {
        // the episode door: 50 coins, too few; the product's own price when none is given
        {{{"id", 18}, {"product_coins", 50}}, 40, {{"error", "userDB.coins < product_coins"}}},
        {{{"id", 18}, {"product_coins", 0}}, 60, {{"user", {{"coins", 10}, {"level", 2}}}}},
        {{{"id", 18}, {"coins", 50}}, 60, {{"user", {{"coins", 10}, {"level", 2}}}}},
        {{{"id", 18}, {"product_coins", "30"}}, 30, {{"user", {{"coins", 0}, {"level", 2}}}}},
        {{{"id", 7}}, 50, json::parse(R"({"user":{"coins":5,"booster_1":0,"booster_2":5,"booster_3":0}})")},
        {{{"id", 13}}, 5, {{"user", {{"coins", 0}}}}},
        {{{"id", 17}}, 500, json::object()},                         // "earn" is not sold here
        {{{"id", 99}}, 500, json::object()},                         // no such product
        {{{"id", 18}, {"product_coins", -50}}, 10, json::object()},  // a price that pays the buyer
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh record, so a level or booster bought in one does not show
        // up in the next answer.
        editUser([&](UserDB& r) {
            r = UserDB();
            r.external_id = "guest";
            r.coins = c.coinsBefore;
        });
        const json before = storedUser();
        const json answer = call("payment/product", c.request);
        EXPECT_EQ(answer, c.answer) << c.request;
        // An error and a refusal alike must leave the whole record as it was, not just the coins.
        if (!answer.contains("user")) {
            EXPECT_EQ(storedUser(), before) << c.request;
        }
    }
}

TEST_F(ShopCommandsTest, LivesBoughtNeverExceedFive) {
    setCoins(100);
    // The stored date is the moment all five lives are back. Three intervals less 200 seconds from
    // now means three lives are still missing, and 5 - 3 = 2.
    editUser([&](UserDB& r) { r.lives = now + 3 * T - 200 * SECOND; });  // two lives left
    const json answer = call("payment/product", {{"id", 2}});
    EXPECT_EQ(answer, json({{"user", {{"coins", 75}, {"lives", lives(5, 0)}}}}));
    call("level/start");
    EXPECT_EQ(storedLives(), lives(4, 900));
    call("payment/product", {{"id", 1}});
    call("payment/product", {{"id", 1}});
    EXPECT_EQ(storedLives(), lives(5, 0));
}

// The first product names a booster outside the three that exist, the second names none, and the
// third costs nothing. Each must be refused before coins are taken, so the 100 stay whole.
TEST_F(ShopCommandsTest, BoosterProductNamingNoBoosterIsRefused) {
    json store = repositoryStore();
    store["products"].push_back(
        {{"id", 40}, {"quantity", 3}, {"coins", 10}, {"type", "boosters"}, {"booster_id", 4}});
    store["products"].push_back({{"id", 41}, {"quantity", 3}, {"coins", 10}, {"type", "boosters"}});
    store["products"].push_back({{"id", 42}, {"quantity", 3}, {"coins", 0}, {"type", "lives"}});
    LocalSettings::initStore(store);
    setCoins(100);
    for (int id : {40, 41, 42}) EXPECT_EQ(call("payment/product", {{"id", id}}), json::object()) << id;
    EXPECT_EQ(FakeServer::getUserDB().coins, 100);
}

TEST_F(ShopCommandsTest, CoinsBoughtInTheStore) {
    EXPECT_EQ(call("payment/mobile_product", {{"quantity", 60}, {"payment_id", "p"}}),
              json({{"user", {{"coins", 60}}}}));
    // The answer holds the total, not the amount added, so buying nothing still reports 60.
    EXPECT_EQ(call("payment/mobile_product", {{"quantity", 0}}), json({{"user", {{"coins", 60}}}}));
}

TEST_F(ShopCommandsTest, SpendingABoosterAndTheSoundFlags) {
    editUser([](UserDB& r) { r.booster_2 = 3; });
    EXPECT_EQ(call("me/save", {{"booster_2", 1}}), json({{"user", {{"booster_2", 2}}}}));
    EXPECT_EQ(call("me/save", {{"booster_2", 7}}),
              json({{"user", {{"booster_2", 1}}}}));  // one, whatever the value
    // With no field changed the answer still carries `user`, only empty, unlike the bare empty
    // object of a refused purchase.
    EXPECT_EQ(call("me/save", {{"coins_20", 1}}), json({{"user", json::object()}}));
    EXPECT_EQ(call("me/save", {{"sound", 0}, {"music", true}, {"booster_1", 1}}),
              json::parse(R"({"user":{"sound":false,"music":true,"booster_1":0}})"));  // never below 0
    const UserDB r = FakeServer::getUserDB();
    EXPECT_FALSE(r.sound);
    EXPECT_EQ(r.booster_1, 0);
    EXPECT_EQ(r.booster_2, 1);
}

TEST_F(ShopCommandsTest, DailyChestOncePerDayAlongTheChain) {
    // One value is used for each chest opened: 0.5 gives 3 and 0.95 gives 1. A call on a chest
    // already taken must not draw, or the first call would use up 0.5 and the second day would
    // bring 1.
    platform::Random::Scope random(
        std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.5, 0.95}));
    // The record is made today, so today's chest counts as taken.
    EXPECT_EQ(call("me/bonus"), json::parse(R"({"random_bonus":0,"day_bonus":0,"invite_bonus":0,
        "user":{"coins":0,"bonus_day":0}})"));

    now = localMs(2024, 5, 15, 9, 0);
    // The new total is 3 from the chest, 3 for the day and 5 for the invitation, 11 in all. Asking
    // again five hours later adds nothing, not even for the invitation.
    EXPECT_EQ(call("me/bonus", {{"invite", true}}), json::parse(R"({"random_bonus":3,"day_bonus":3,
        "invite_bonus":5,"user":{"coins":11,"bonus_day":0}})"));
    now += 5 * HOUR;
    EXPECT_EQ(call("me/bonus", {{"invite", true}})["user"]["coins"], 11);

    // The client stores the answer's user; its bonus_day 0 must not break the chain.
    FakeServer::saveUserDB({{"coins", 11}, {"bonus_day", 0}});
    // Midnight is only 15 hours after the last chest, yet a new one is due: calendar days count,
    // not 24 hours gone by. The total becomes 11 + 1 + 5 = 17.
    now = localMs(2024, 5, 16, 0, 0);
    EXPECT_EQ(call("me/bonus"), json::parse(R"({"random_bonus":1,"day_bonus":5,"invite_bonus":0,
        "user":{"coins":17,"bonus_day":0}})"));
    EXPECT_EQ(FakeServer::getUserDB().bonus_day, 3);
}

// Day by day the chain's prizes come in order, a missed day starts it again from day 1, and past day
// five every day brings the chest without a day prize.
TEST_F(ShopCommandsTest, DailyChestChainAcrossDays) {
    platform::Random::Scope random(std::make_shared<platform::ScriptedRandom>(std::vector<double>(20, 0.9)));
    // This first read creates the record. Without it the record would be made on the 15th, whose
    // chest would then count as taken and bring no prize.
    FakeServer::getUserDB();  // installed on the 14th
    // Moves the clock to noon of the given day and opens the chest, so the days must be asked for
    // in rising order.
    const auto dayPrizeOn = [&](int day) {
        now = localMs(2024, 5, day, 12, 0);
        return call("me/bonus")["day_bonus"].get<int>();
    };
    EXPECT_EQ(dayPrizeOn(15), 3);
    EXPECT_EQ(dayPrizeOn(16), 5);
    EXPECT_EQ(dayPrizeOn(17), 10);
    EXPECT_EQ(dayPrizeOn(19), 3) << "the 18th was missed";
    EXPECT_EQ(dayPrizeOn(20), 5) << "the chain goes on from its new start";
    EXPECT_EQ(dayPrizeOn(21), 10);
    EXPECT_EQ(dayPrizeOn(22), 20);
    EXPECT_EQ(dayPrizeOn(23), 50);
    // Zero means today's chest is taken; the next day the same record reports day 6, one past the
    // last day prize.
    EXPECT_EQ(FakeServer::getUserDB().getBonusDay(), 0);
    now = localMs(2024, 5, 24, 12, 0);
    EXPECT_EQ(FakeServer::getUserDB().getBonusDay(), 6);
    const json sixth = call("me/bonus");
    EXPECT_EQ(sixth["day_bonus"], 0);
    EXPECT_EQ(sixth["random_bonus"], 1);
    // The 25th was skipped, but after a complete chain a gap does not start it again, which would
    // have brought 3.
    EXPECT_EQ(dayPrizeOn(26), 0) << "a complete chain stays complete";
}

TEST_F(ShopCommandsTest, ChestRandomPrizeBands) {
    // The values sit on both sides of the band edges: 0.0299 still gives 50 while 0.03 gives 20,
    // so an edge belongs to the band above it.
    const std::pair<double, int> bands[] = {{0.0, 50},   {0.0299, 50}, {0.03, 20}, {0.0999, 20},
                                            {0.10, 10},  {0.1999, 10}, {0.20, 5},  {0.35, 3},
                                            {0.6999, 3}, {0.70, 1},    {0.9999, 1}};
    for (const auto& [r, prize] : bands) {
        platform::Random::Scope random(std::make_shared<platform::ScriptedRandom>(std::vector<double>{r}));
        // Moving the last chest back a day makes a new one due on every turn while the clock
        // stands still.
        editUser([&](UserDB& u) { u.bonus = now - 24 * HOUR; });
        EXPECT_EQ(call("me/bonus")["random_bonus"], prize) << r;
    }
}

TEST_F(ShopCommandsTest, FreeMovesAndFreeBoosterOncePerDay) {
    FakeServer::getUserDB();  // installed on the 14th
    now = localMs(2024, 5, 15, 9, 0);
    EXPECT_TRUE(FakeServer::getUserDB().isBonusMoves());
    // The first call and a repeated one answer alike, so only `isBonusMoves` on the record shows
    // that the day's moves are used up.
    EXPECT_EQ(call("me/bonus_moves"), json({{"user", {{"bonus_moves", 0}}}}));
    EXPECT_FALSE(FakeServer::getUserDB().isBonusMoves());
    EXPECT_EQ(call("me/bonus_moves"), json({{"user", {{"bonus_moves", 0}}}}));

    const json once =
        json::parse(R"({"user":{"bonus_booster":0,"booster_1":0,"booster_2":1,"booster_3":0}})");
    // A wrong booster id must not use up the day's gift: it is still on offer afterwards and the
    // valid request gets it.
    EXPECT_EQ(call("me/bonus_booster", {{"booster_id", 7}})["user"]["booster_2"], 0);  // no such booster
    EXPECT_TRUE(FakeServer::getUserDB().isBonusBooster());
    EXPECT_EQ(call("me/bonus_booster", {{"booster_id", 2}}), once);
    // The repeat returns the same total of 1 rather than 2, so a request sent twice gives one
    // booster.
    EXPECT_EQ(call("me/bonus_booster", {{"booster_id", 2}}), once);
}
