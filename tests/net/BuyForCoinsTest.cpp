#include <gtest/gtest.h>

#include <fstream>

#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/window/MessageWindow.h"
#include "fakeServerPkg/FakeServer.h"
#include "fakeServerPkg/ModelsDB/LocalSettings.h"
#include "net/Connection.h"
#include "net/LocalConnection.h"
#include "net/inAppPurchase/MobilePurchase.h"
#include "netuser/User.h"
#include "support/WindowFixture.h"

using nlohmann::json;

namespace {

// A store that keeps every purchase for the test to end; with atOnce it credits the pack's coins
// through the client and reports success inside buy, as a store without a dialog would.
class FakeStore final : public IPurchaseManager {
  public:
    struct Purchase {
        StoreBuys::CoinPack pack;
        OnBought onOk;
        OnFail onFail;
    };
    void buy(const StoreBuys::CoinPack& pack, OnBought onOk, OnFail onFail, OnCancel) override {
        purchases.push_back({pack, std::move(onOk), std::move(onFail)});
        if (atOnce) complete(purchases.size() - 1);
    }
    void complete(size_t i) {
        const Purchase p = purchases.at(i);
        Connection::callMethod(Connection::CMD_PAYMENT_MOBILE_VERIFY, {{"quantity", p.pack.coins()}},
                               [p](const json&) { p.onOk(p.pack); });
    }
    void fail(size_t i) { purchases.at(i).onFail(); }

    std::vector<Purchase> purchases;
    bool atOnce = false;
};

class PlayerShell final : public ConnectionShell {
  public:
    User* player() override { return user; }
    User* user = nullptr;
};

// Buying for coins on the device (no game host), with the shipped store, a player record, the
// message window on a stage and a store of the test's.
class BuyForCoins : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        LocalConnection::openInMemory();
        FakeServer::reset();
        std::ifstream in(std::string(MATCH3_SOURCE_DIR) + "/data/settings/store.json");
        const json store = json::parse(in);
        LocalSettings::initStore(store);
        StoreBuys::updateStore(store);
        Language::init({{"btn_ok", "OK"},
                        {"btn_cancel", "Cancel"},
                        {"have_not_internet_title", "Warning"},
                        {"msg_not_enough_coins", "You don't have enough coins. Do you want to buy them?"}});
        User::setShell(nullptr);
        player = std::make_unique<User>();
        shell = std::make_shared<PlayerShell>();
        shell->user = player.get();
        Connection::setShell(shell);
        auto fake = std::make_unique<FakeStore>();
        store_ = fake.get();
        MobilePurchase::setApi(std::move(fake));
        AppLog::clear();
    }
    void TearDown() override {
        Connection::reset();
        MobilePurchase::reset();
        player.reset();
        User::dispatcher().clear();
        StoreBuys::reset();
        LocalSettings::reset();
        LocalConnection::reset();
        FakeServer::reset();
        WindowFixture::TearDown();
    }

    // The same coins on the device and in the player record.
    void coins(int n) {
        UserDB r = FakeServer::getUserDB();
        r.coins = n;
        LocalConnection::saveData(LocalConnection::USER_DB, r.toObject());
        player->loadFromObject({{"coins", n}});
    }
    void buy(const StoreBuys::Product& product) {
        Connection::buyForCoins(
            product, [this](const json& a) { oks.push_back(a); }, [this] { ++fails; });
    }
    MessageWindow* question() {
        return WindowHelper::isWndShown<MessageWindow>()
                   ? dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow())
                   : nullptr;
    }
    void settleWindows() { d().stepMs(600); }
    static size_t paymentsOnDevice() {
        size_t n = 0;
        const std::string& log = AppLog::text();
        for (size_t at = log.find("FakeServer callMethod payment/product"); at != std::string::npos;
             at = log.find("FakeServer callMethod payment/product", at + 1))
            ++n;
        return n;
    }

    std::unique_ptr<User> player;
    std::shared_ptr<PlayerShell> shell;
    FakeStore* store_ = nullptr;
    std::vector<json> oks;
    int fails = 0;
};

StoreBuys::Product good(int id) {
    const auto p = StoreBuys::getProductByID(id);
    EXPECT_TRUE(p) << id;
    return p.value_or(StoreBuys::Product{});
}

}  // namespace

// Exactly enough coins: the good is bought at once, without a question.
TEST_F(BuyForCoins, ExactlyEnoughCoinsBuyAtOnce) {
    coins(45);
    buy(good(10));  // five cat boosters for 45 coins
    EXPECT_EQ(paymentsOnDevice(), 1u);
    ASSERT_EQ(oks.size(), 1u);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(oks[0]["user"]["coins"], 0);
    EXPECT_EQ(player->coins(), 0);
    EXPECT_EQ(player->boosterCount(3), 5) << "the answer's counts reached the player record";
    EXPECT_FALSE(question());
    EXPECT_TRUE(store_->purchases.empty());
    EXPECT_NE(
        AppLog::text().find(R"([Connection] buyForCoins START obj: {"booster_id":3,"coins":45,"id":10,)"),
        std::string::npos);
}

// Too few coins: the question; OK buys the pack nearest to the shortfall and tries again, which buys
// the good once the coins suffice and asks again while they still fall short. The store reports at
// once, while the first question is still sliding out.
TEST_F(BuyForCoins, AShortfallBuysTheNearestPackAndTriesAgain) {
    struct Case {
        const char* name;
        StoreBuys::Product product;
        int packId;
        bool bought;
    };
    StoreBuys::Product dear = good(8);
    dear.coins = 700;
    const Case cases[] = {
        {"short by 45", good(10), 3, true},
        {"short by 700", dear, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coins(0);
        oks.clear();
        store_->purchases.clear();
        store_->atOnce = true;
        AppLog::clear();

        buy(c.product);
        MessageWindow* q = question();
        ASSERT_TRUE(q);
        settleWindows();
        EXPECT_EQ(q->message()->text(), "You don't have enough coins. Do you want to buy them?");
        EXPECT_EQ(q->title()->text(), "Warning");
        EXPECT_EQ(paymentsOnDevice(), 0u);

        d().tap(q->okButton());
        ASSERT_EQ(store_->purchases.size(), 1u);
        EXPECT_EQ(store_->purchases[0].pack.id, c.packId);
        settleWindows();
        EXPECT_EQ(paymentsOnDevice(), c.bought ? 1u : 0u);
        EXPECT_EQ(oks.size(), c.bought ? 1u : 0u);
        EXPECT_EQ(fails, 0);
        EXPECT_EQ(player->coins(), c.bought ? 60 - 45 : 600);
        EXPECT_EQ(question() != nullptr, !c.bought) << "asked again only while short";
        WindowHelper::closeAll();
        settleWindows();
    }
}

// Cancel, or a coin purchase that fails, ends it: no good bought, neither callback, no new question.
TEST_F(BuyForCoins, CancelOrAFailedCoinPurchaseEndsIt) {
    struct Case {
        const char* name;
        std::function<void(MessageWindow*)> answer;
        size_t purchases;
        bool logged;
    };
    const Case cases[] = {
        {"cancel", [this](MessageWindow* q) { d().tap(q->cancelButton()); }, 0, false},
        {"the store fails",
         [this](MessageWindow* q) {
             d().tap(q->okButton());
             store_->fail(0);
         },
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coins(20);
        store_->purchases.clear();
        AppLog::clear();

        buy(good(10));
        MessageWindow* q = question();
        ASSERT_TRUE(q);
        settleWindows();
        c.answer(q);
        settleWindows();
        EXPECT_EQ(store_->purchases.size(), c.purchases);
        EXPECT_FALSE(question());
        EXPECT_EQ(paymentsOnDevice(), 0u);
        EXPECT_TRUE(oks.empty());
        EXPECT_EQ(fails, 0);
        EXPECT_EQ(player->coins(), 20);
        EXPECT_EQ(
            AppLog::text().find("[Connection] buyForCoins :: failed to buy coins!!!") != std::string::npos,
            c.logged);
    }
}
