/*
 * Runs a whole purchase, from the buy call through the fake store to the coin balance, while the
 * game server accepts it, drops the connection or refuses it. Set-up installs the connection and
 * the packs, then starts MobilePurchase and waits for the products, since a buy needs them. The
 * tests compare the callback counts of buyPackFour() with the balances of the player and the local
 * server.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AppLog.h"
#include "managers/StoreBuys.h"
#include "net/ConnectionFixture.h"
#include "net/ServerCommands.h"
#include "net/inAppPurchase/MobilePurchase.h"
#include "net/inAppPurchase/PurchaseManagerANDROID.h"
#include "platform/standins/billing/FakeBilling.h"

using nlohmann::json;
using platform::FakeBilling;

namespace {

// A development store's purchase credited by the game client: over the loopback game server, or,
// when that cannot be reached, by the local server on the device.
class MobilePurchaseServerTest : public ConnectionFixture {
  protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        Connection::install();
        StoreBuys::updateStore(repositoryStore());
        MobilePurchase::reset();
        // The fake store is handed over before init(), which starts the loading that set-up waits
        // for.
        billing = std::make_shared<FakeBilling>(FakeBilling::developmentStore());
        MobilePurchase::setBilling(billing);
        MobilePurchase::init();
        ASSERT_TRUE(pumpUntil([] { return MobilePurchase::productsLoaded(); }));
        pumpFor(20);
    }
    void TearDown() override {
        MobilePurchase::reset();
        ServerCommands::install(nullptr);
        StoreBuys::reset();
        ConnectionFixture::TearDown();
    }

    // Buys pack 4 (120 coins) and waits for its outcome.
    std::pair<int, int> buyPackFour() {
        // The counters are shared with the callbacks, so one that runs after a timed-out wait
        // still writes to live memory.
        auto ok = std::make_shared<int>(0);
        auto fail = std::make_shared<int>(0);
        for (const auto& p : StoreBuys::storeCoins())
            if (p.id == 4)
                MobilePurchase::api()->buy(
                    p, [ok](const StoreBuys::CoinPack&) { ++*ok; }, [fail] { ++*fail; }, {});
        EXPECT_TRUE(pumpUntil([&] { return *ok + *fail > 0; }));
        // Pumping on after the first outcome gives a second one time to arrive, so {1, 0} means
        // one success and nothing else.
        pumpFor(30);
        return {*ok, *fail};
    }

    std::shared_ptr<FakeBilling> billing;
};

TEST_F(MobilePurchaseServerTest, ThePurchaseReachesTheGameServerWithItsProofKeptOutOfTheLog) {
    EXPECT_EQ(buyPackFour(), std::make_pair(1, 0));
    const auto seen = server.seen();
    ASSERT_EQ(server.seenCount("payment/mobile_product"), 1u);
    // The result is dereferenced without a check for the end; the assertion above, that one such
    // command was seen, makes this valid.
    const json body = std::find_if(seen.begin(), seen.end(), [](const auto& s) {
                          return s.cmd == "payment/mobile_product";
                      })->body;
    // Item numbers run one behind pack ids, so pack 4 is sold as coins_3.
    EXPECT_EQ(body["payment_id"], "coins_3");
    EXPECT_EQ(body["quantity"], 120);
    EXPECT_EQ(body["amount"], 199);
    EXPECT_EQ(body["currency"], "RUB");
    const std::string token = body.value("purchase_token", "");
    const std::string signature = body.value("signature", "");
    // An empty text is found in any log at position 0, so the searches below mean something only
    // for texts that are not empty.
    ASSERT_FALSE(token.empty());
    ASSERT_FALSE(signature.empty());
    EXPECT_EQ(AppLog::text().find(token), std::string::npos);
    EXPECT_EQ(AppLog::text().find(signature), std::string::npos);
    EXPECT_EQ(player->coins(), 820);
}

TEST_F(MobilePurchaseServerTest, OfflineTheLocalServerCreditsThePack) {
    server.inject("payment/mobile_product", {LoopbackGameServer::Fault::Close});
    const long long before = FakeServer::getUserDB().coins;
    EXPECT_EQ(buyPackFour(), std::make_pair(1, 0));
    EXPECT_EQ(FakeServer::getUserDB().coins, before + 120);
    EXPECT_EQ(player->coins(), before + 120);
}

TEST_F(MobilePurchaseServerTest, TheGameServerRefusingThePurchaseFailsItWithoutALocalCredit) {
    // An error is an answer, unlike a closed connection, so the local server must not step in: it
    // gives no answers and the game still counts as online.
    server.inject("payment/mobile_product", {LoopbackGameServer::Fault::Error});
    const long long before = FakeServer::getUserDB().coins;
    EXPECT_EQ(buyPackFour(), std::make_pair(0, 1));
    EXPECT_EQ(FakeServer::getUserDB().coins, before);
    EXPECT_EQ(localAnswers(), 0u);
    EXPECT_TRUE(FakeServer::isOnline());
}

}  // namespace
