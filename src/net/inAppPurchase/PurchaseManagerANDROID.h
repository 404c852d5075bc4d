#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/inAppPurchase/IPurchaseManager.h"
#include "platform/core/Calls.h"
#include "platform/standins/billing/IBillingExtension.h"

// Coin packs bought through the phone store's billing service. The service is started once; when it
// is ready the store's prices go into the coin packs, and the player's owned purchases are kept so
// that a pack still owned is consumed before it is bought again. A bought pack is credited by the
// game server ("payment/mobile_product", which gets the store's proof of the purchase).
//
// One purchase at a time, and each ends in exactly one of onOk and onFail; a cancel in the store's
// dialog ends it silently.
class PurchaseManagerANDROID final : public IPurchaseManager {
  public:
    PurchaseManagerANDROID(std::shared_ptr<platform::IBillingExtension> billing, std::string publicKey);
    ~PurchaseManagerANDROID() override;

    void init() override;
    void buy(const StoreBuys::CoinPack& pack, OnBought onOk, OnFail onFail, OnCancel onCancel) override;

    bool ready() const { return _ready; }
    bool purchasePending() const { return _pending.has_value(); }

    // "coins_" and the pack's id minus 1.
    static std::string storeItemOf(int packId) { return "coins_" + std::to_string(packId - 1); }

    // A store price text ("59,00 руб.") split by characters, not bytes: price is the text without
    // its last four characters ("59,00 "), currency the three before the last one ("руб"). A text
    // too short for that gives empty parts.
    struct PriceParts {
        std::string price;
        std::string currency;
    };
    static PriceParts splitPrice(std::string_view text);
    // The whole units of a price: its digits up to the first ",", with blanks (also the no-break and
    // the narrow no-break space) and every other non-digit skipped: "1 490,00 " is 1490. No digits: 0.
    static long long amountOf(std::string_view price);
    // "RUB" for the store's rouble abbreviation, else the currency in upper case.
    static std::string currencyCode(std::string_view currency);

  private:
    struct Pending {
        StoreBuys::CoinPack pack;
        OnBought onOk;
        OnFail onFail;
        bool inStore = false;    // the store's purchase dialog has it: the store's answer ends it
        bool crediting = false;  // the store has sold it; only the game server's answer remains
    };

    void onServiceReady();
    void onDetailsLoaded(const std::vector<platform::BillingItemDetail>& details);
    void onInventoryLoaded(const std::vector<platform::BillingPurchase>& owned);
    void onInventoryFailed(const std::string& error);
    void onPurchaseSucceeded(const std::vector<platform::BillingPurchase>& purchases);
    void onPurchaseFailed(const std::string& error);
    void onConsumeSucceeded(const platform::BillingPurchase& consumed);
    void onConsumeFailed(const std::string& error);
    void credit(const platform::BillingPurchase& purchase);
    void fail(const char* why);

    std::shared_ptr<platform::IBillingExtension> _billing;
    std::string _publicKey;
    bool _ready = false;
    std::optional<Pending> _pending;
    std::vector<platform::BillingPurchase> _owned;
    platform::LifeToken _life;
};
