/*
 * Takes PurchaseManagerANDROID through its steps with a fake store and a recorder in place of the
 * game server. A buy consumes the item first if it is already owned, opens the store's purchase,
 * sends payment/mobile_product after the sale, and calls back once the server has answered. Store
 * answers come with tick() or answerPurchase(), server answers with answer() or fail(), so a test
 * can stop between two steps and look. Packs, loaded state and clocks are static, which is why
 * they are reset around each test.
 */
#include "net/inAppPurchase/PurchaseManagerANDROID.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppLog.h"
#include "managers/StoreBuys.h"
#include "net/CommandRecorder.h"
#include "net/inAppPurchase/MobilePurchase.h"
#include "netuser/User.h"
#include "netuser/UserEvent.h"
#include "platform/standins/billing/FakeBilling.h"

using nlohmann::json;
using platform::FakeBilling;
using Outcome = FakeBilling::Outcome;

namespace {

// What became of one buy.
struct Result {
    int ok = 0;
    int fail = 0;
    int cancel = 0;
    int packId = 0;
    // Checked beside a single counter, the sum shows that no other callback ran: ok == 1 with
    // calls() == 1 rules out a failure or a cancel as well.
    int calls() const { return ok + fail + cancel; }
};

class PurchaseManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::Clocks::reset();
        AppLog::clear();
        AppLog::forgetSecrets();
        // The coins credited are quantity plus bonus: pack 4 gives 110 + 10 = 120 and pack 6 gives
        // 500 + 100 = 600.
        StoreBuys::updateStore(json::parse(R"({"fb_products":[
            {"id":2,"quantity":30,"bonus":0},{"id":3,"quantity":60,"bonus":0},
            {"id":4,"quantity":110,"bonus":10},{"id":5,"quantity":260,"bonus":20},
            {"id":6,"quantity":500,"bonus":100}]})"));
        MobilePurchase::reset();
        server = CommandRecorder::install();
        billing = std::make_shared<FakeBilling>(FakeBilling::developmentStore());
        // Without a default outcome a purchase stays open until the test has queued an outcome or
        // calls answerPurchase().
        billing->otherwise.reset();
    }
    void TearDown() override {
        // The manager is destroyed first, while the services it was using are still in place.
        manager.reset();
        ServerCommands::install(nullptr);
        MobilePurchase::reset();
        StoreBuys::reset();
        User::dispatcher().clear();
        platform::Clocks::reset();
        AppLog::forgetSecrets();
    }

    // The billing's answers come one tick later.
    static void tick() { platform::Clocks::runtime().advanceMs(1); }

    // A started manager whose prices and inventory have loaded.
    void start() {
        manager = std::make_unique<PurchaseManagerANDROID>(billing, "KEY");
        manager->init();
        // Start, details and inventory each answer a tick after they are asked, so four ticks
        // cover them even one after another.
        for (int i = 0; i < 4; ++i) tick();
        ASSERT_TRUE(manager->ready());
        // Drops the start-up calls, so that a test compares only what its own purchases asked of
        // the store.
        billing->calls.clear();
    }

    // The result is shared with the three callbacks and returned at once, so a test can read it
    // while the purchase is still running.
    std::shared_ptr<Result> buy(int packId) {
        auto r = std::make_shared<Result>();
        const auto pack = std::find_if(StoreBuys::storeCoins().begin(), StoreBuys::storeCoins().end(),
                                       [&](const auto& p) { return p.id == packId; });
        EXPECT_NE(pack, StoreBuys::storeCoins().end());
        manager->buy(
            *pack,
            [r](const StoreBuys::CoinPack& p) {
                ++r->ok;
                r->packId = p.id;
            },
            [r] { ++r->fail; }, [r] { ++r->cancel; });
        return r;
    }

    // Looks in the store's list on each call, so it shows prices that were put there after set-up.
    const StoreBuys::CoinPack& packOf(int id) {
        for (const auto& p : StoreBuys::storeCoins())
            if (p.id == id) return p;
        throw std::runtime_error("no pack");
    }

    std::shared_ptr<CommandRecorder> server;
    std::shared_ptr<FakeBilling> billing;
    std::unique_ptr<PurchaseManagerANDROID> manager;
};

TEST(PurchasePriceTest, StorePriceTextsSplitByCharacters) {
    struct Case {
        const char* text;
        const char* price;
        const char* currency;
        long long amount;
        const char* code;
    };
    // The expected parts fit a split by the last four characters: the final one is dropped, the
    // three before it are the currency, and the rest is the price. "59,00 руб." gives "59,00 " and
    // "руб", "9 €." leaves no price, and "руб" is too short to split. Counting bytes would cut the
    // Cyrillic letters, which take two each. The amount keeps whole units only, so "0,99 " is 0,
    // and ordinary, no-break and narrow spaces between digits are skipped.
    const Case cases[] = {
        {"59,00 руб.", "59,00 ", "руб", 59, "RUB"},
        {"1 490,00 руб.", "1 490,00 ", "руб", 1490, "RUB"},
        {"1\u00a0490,00\u00a0руб.", "1\u00a0490,00\u00a0", "руб", 1490, "RUB"},
        {"12\u202f490,00 руб.", "12\u202f490,00 ", "руб", 12490, "RUB"},
        {"0,99 usd.", "0,99 ", "usd", 0, "USD"},
        {"", "", "", 0, ""},
        {"руб", "", "", 0, ""},
        {"9 €.", "", "9 €", 0, "9 €"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parts = PurchaseManagerANDROID::splitPrice(c.text);
        EXPECT_EQ(parts.price, c.price);
        EXPECT_EQ(parts.currency, c.currency);
        EXPECT_EQ(PurchaseManagerANDROID::amountOf(parts.price), c.amount);
        EXPECT_EQ(PurchaseManagerANDROID::currencyCode(parts.currency), c.code);
    }
}

TEST_F(PurchaseManagerTest, StartAsksForTheFiveItemsAndPutsTheirPricesIntoThePacks) {
    int shopLoaded = 0;
    auto sub = User::dispatcher().add(UserEvent::SHOP_LOADED, [&](const UserEvent&) { ++shopLoaded; });
    // Pack 5 is sold as coins_4, so it must keep an empty price while the other packs are filled
    // and the shop still counts as loaded.
    billing->prices.erase("coins_4");
    manager = std::make_unique<PurchaseManagerANDROID>(billing, "KEY");
    manager->init();
    EXPECT_FALSE(manager->ready());
    for (int i = 0; i < 4; ++i) tick();

    // The details of the five items are asked for in one request, and the inventory only after it.
    EXPECT_EQ(billing->calls,
              (std::vector<std::string>{"start KEY", "details coins_1,coins_2,coins_3,coins_4,coins_5",
                                        "inventory"}));
    EXPECT_TRUE(MobilePurchase::productsLoaded());
    EXPECT_EQ(shopLoaded, 1);
    EXPECT_EQ(packOf(2).price, "59,00 ");
    EXPECT_EQ(packOf(2).currency, "руб");
    EXPECT_EQ(packOf(6).price, "1 490,00 ");
    EXPECT_EQ(packOf(5).price, "");  // the store told nothing of coins_4
}

TEST_F(PurchaseManagerTest, WithoutUsableBillingNoPricesLoadAndABuyFailsOnce) {
    struct Case {
        const char* name;
        bool supported;
        bool serviceSupported;
        bool detailsFail;
    };
    const Case cases[] = {{"device without billing", false, true, false},
                          {"service not supported", true, false, false},
                          {"details failed", true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loaded flag is static, so without this reset one round could colour the next.
        MobilePurchase::reset();
        billing = std::make_shared<FakeBilling>(FakeBilling::developmentStore());
        billing->supported = c.supported;
        billing->serviceSupported = c.serviceSupported;
        billing->detailsFail = c.detailsFail;
        manager = std::make_unique<PurchaseManagerANDROID>(billing, "KEY");
        manager->init();
        for (int i = 0; i < 4; ++i) tick();
        EXPECT_FALSE(MobilePurchase::productsLoaded());
        // With failed details only the missing prices are checked; a buy is tried just in the two
        // cases where billing itself cannot be used.
        if (!c.detailsFail) {
            const auto r = buy(3);
            // No tick lies between the buy and this check, so the failure has to come inside the
            // call.
            EXPECT_EQ(r->fail, 1);
            EXPECT_EQ(r->calls(), 1);
        }
    }
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(PurchaseManagerTest, PackFourBuysTheThirdItemAndCreditsItsCoinsWithBonus) {
    start();
    // A queued outcome is delivered by the next tick, so one tick takes the buy as far as the
    // server command.
    billing->outcomes = {Outcome::Ok};
    const auto r = buy(4);
    tick();
    ASSERT_EQ(server->calls.size(), 1u);
    const auto& call = server->calls[0];
    EXPECT_EQ(call.cmd, "payment/mobile_product");
    EXPECT_EQ(call.params["payment_id"], "coins_3");
    // 110 coins and 10 bonus are sent as one sum.
    EXPECT_EQ(call.params["quantity"], 120);
    EXPECT_EQ(call.params["amount"], 199);
    EXPECT_EQ(call.params["currency"], "RUB");
    EXPECT_FALSE(call.params.value("purchase_token", "").empty());
    EXPECT_FALSE(call.params.value("signature", "").empty());
    EXPECT_EQ(r->calls(), 0);  // the coins are the server's to credit

    // Success is reported only now: the sale in the store alone did not end the buy.
    server->answer(0, {{"user", {{"coins", 820}}}});
    EXPECT_EQ(r->ok, 1);
    EXPECT_EQ(r->packId, 4);
    EXPECT_EQ(r->calls(), 1);
    // The item now owned is known, so the next purchase of it consumes it first.
    EXPECT_EQ(billing->calls, (std::vector<std::string>{"purchase coins_3", "inventory"}));
}

TEST_F(PurchaseManagerTest, AnOwnedItemIsConsumedThenBought) {
    // Ownership is set before start(), because the manager learns of it from the inventory read
    // there.
    billing->owned = {{"coins_2", "old-token", "old-signature"}};
    start();
    billing->outcomes = {Outcome::Ok};
    const auto r = buy(3);
    // The first tick answers the consume, which lets the purchase begin; the second answers the
    // purchase.
    tick();
    tick();
    EXPECT_EQ(billing->calls, (std::vector<std::string>{"consume coins_2", "purchase coins_2", "inventory"}));
    ASSERT_EQ(server->calls.size(), 1u);
    // The proof sent must belong to the new sale, not to the item that was just consumed.
    EXPECT_NE(server->calls[0].params["purchase_token"], "old-token");
    server->answer(0, json::object());
    EXPECT_EQ(r->ok, 1);

    // Bought and not yet consumed: the next buy consumes it again.
    tick();
    // The tick above has delivered the inventory asked for after the sale, so the manager knows
    // the item is owned again.
    billing->calls.clear();
    buy(3);
    EXPECT_EQ(billing->calls, (std::vector<std::string>{"consume coins_2"}));
}

TEST_F(PurchaseManagerTest, StoreFailuresEndThePurchaseOnceAndCancelIsSilent) {
    struct Case {
        const char* name;
        bool owned;
        bool consumeFail;
        Outcome outcome;
        int fails;
    };
    // A cancel expects 0 failures, and since calls() must equal that number, the cancel callback
    // may not run either. The consume case queues Ok, which is never reached because the consume
    // fails first.
    const Case cases[] = {{"cancel", false, false, Outcome::Cancel, 0},
                          {"purchase failed", false, false, Outcome::Fail, 1},
                          {"consume failed", true, true, Outcome::Ok, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each round keeps ownership and unused outcomes from reaching the next
        // case; start() then builds a new manager on it.
        billing = std::make_shared<FakeBilling>(FakeBilling::developmentStore());
        if (c.owned) billing->owned = {{"coins_1", "t", "s"}};
        billing->consumeFail = c.consumeFail;
        billing->outcomes = {c.outcome};
        start();
        const auto r = buy(2);
        for (int i = 0; i < 3; ++i) tick();
        EXPECT_EQ(r->fail, c.fails);
        EXPECT_EQ(r->calls(), c.fails);
        EXPECT_FALSE(manager->purchasePending());
        EXPECT_TRUE(server->calls.empty());
    }
}

TEST_F(PurchaseManagerTest, ASecondBuyWhilePendingIsRefusedAndTheFirstEndsOnce) {
    start();
    const auto first = buy(2);
    // No outcome is queued, so the first purchase is still open; the second fails inside the call
    // and the store never hears of it.
    const auto second = buy(6);
    EXPECT_EQ(second->fail, 1);
    EXPECT_EQ(first->calls(), 0);
    EXPECT_EQ(billing->calls, (std::vector<std::string>{"purchase coins_1"}));

    ASSERT_TRUE(billing->answerPurchase(Outcome::Ok));
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].params["quantity"], 30);
    server->answer(0, json::object());
    EXPECT_EQ(first->ok, 1);
    EXPECT_EQ(first->calls(), 1);
    // Still the one failure from the refusal: the end of the first purchase must not reach the
    // second buyer's callbacks.
    EXPECT_EQ(second->calls(), 1);
}

TEST_F(PurchaseManagerTest, AnInventoryFailureAfterTheSaleOnlyLogs) {
    start();
    // Set only after start(), so the start-up inventory succeeds and just the one following the
    // sale fails.
    billing->inventoryFail = true;
    billing->outcomes = {Outcome::Ok};
    const auto r = buy(5);
    tick();
    tick();  // the inventory after the sale fails
    EXPECT_EQ(r->calls(), 0);
    ASSERT_EQ(server->calls.size(), 1u);
    server->answer(0, json::object());
    EXPECT_EQ(r->ok, 1);
    EXPECT_EQ(r->calls(), 1);
}

TEST_F(PurchaseManagerTest, AnInventoryFailureWhileTheStoreDialogIsUpKeepsThePurchase) {
    start();
    billing->inventoryFail = true;
    const auto first = buy(2);
    // answerPurchase() answers without a tick, so the inventory asked for after this sale is still
    // outstanding when the next buy begins.
    ASSERT_TRUE(billing->answerPurchase(Outcome::Ok));  // sold: the inventory is asked for again
    ASSERT_EQ(server->calls.size(), 1u);
    server->answer(0, json::object());
    ASSERT_EQ(first->ok, 1);

    // The next pack is bought at once, and the store's dialog is still up when the inventory of the
    // first sale fails: the player may still pay, and then gets the coins.
    const auto second = buy(3);
    ASSERT_TRUE(billing->purchaseOpen());
    // Delivers the failed inventory of the first sale while the second purchase is open.
    tick();
    EXPECT_EQ(second->calls(), 0);
    EXPECT_TRUE(manager->purchasePending());
    ASSERT_TRUE(billing->answerPurchase(Outcome::Ok));
    ASSERT_EQ(server->calls.size(), 2u);
    EXPECT_EQ(server->calls[1].params["payment_id"], "coins_2");
    server->answer(1, json::object());
    EXPECT_EQ(second->ok, 1);
    EXPECT_EQ(second->calls(), 1);
}

TEST_F(PurchaseManagerTest, TheServerRefusingThePurchaseFailsIt) {
    start();
    billing->outcomes = {Outcome::Ok};
    const auto r = buy(2);
    tick();
    ASSERT_EQ(server->calls.size(), 1u);
    // The store has sold the item, but a refusal by the server still ends the buy as failed.
    server->fail(0);
    EXPECT_EQ(r->fail, 1);
    EXPECT_EQ(r->calls(), 1);
    // And a new purchase may start.
    billing->calls.clear();
    buy(3);
    // One call to the store shows that the refused purchase no longer blocks the next.
    EXPECT_EQ(billing->calls.size(), 1u);
}

TEST_F(PurchaseManagerTest, ThePackCreditedIsTheOneOfTheItemSold) {
    start();
    buy(2);
    // The store answers with a purchase of another item than the one asked for.
    billing->owned.clear();
    billing->calls.clear();
    ASSERT_TRUE(billing->purchaseOpen());
    // Calling the fake directly replaces the open purchase of coins_1, so the answer names
    // coins_5.
    billing->purchase("coins_5");
    ASSERT_TRUE(billing->answerPurchase(Outcome::Ok));
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].params["payment_id"], "coins_5");
    // 600 is 500 + 100 of pack 6, which coins_5 stands for; pack 2, the one asked for, would have
    // sent 30.
    EXPECT_EQ(server->calls[0].params["quantity"], 600);
}

TEST_F(PurchaseManagerTest, InitInTheRunningGameMakesBuysFailCleanly) {
    // Set-up made a fake store but never gave it to MobilePurchase, so init() runs with whatever
    // it has by itself, and no products load.
    MobilePurchase::init();
    for (int i = 0; i < 4; ++i) tick();
    ASSERT_NE(MobilePurchase::api(), nullptr);
    EXPECT_FALSE(MobilePurchase::productsLoaded());
    int fails = 0;
    MobilePurchase::api()->buy(
        packOf(2), [](const StoreBuys::CoinPack&) { FAIL(); }, [&] { ++fails; }, {});
    // The extra ticks leave room for a second failure, which the count of one would then expose.
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(server->calls.empty());
}

}  // namespace
