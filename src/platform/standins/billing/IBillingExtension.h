#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One purchase the store holds for the player. The token and the signature prove it to the game
// server; they are secrets and never reach the log.
struct BillingPurchase {
    std::string itemId;
    std::string token;
    std::string signature;
};

// What the store tells of one item: its id and its price as the store shows it ("59,00 руб.").
struct BillingItemDetail {
    std::string itemId;
    std::string price;
};

// The phone store's billing service as the game uses it. Every operation answers later, through the
// listener, never within the call.
class IBillingExtension {
  public:
    struct Listener {
        std::function<void()> onServiceReady;
        std::function<void()> onServiceNotSupported;
        std::function<void(const std::vector<BillingItemDetail>&)> onDetailsLoaded;
        std::function<void(const std::string& error)> onDetailsFailed;
        std::function<void(const std::vector<BillingPurchase>&)> onInventoryLoaded;
        std::function<void(const std::string& error)> onInventoryFailed;
        // The first purchase is the one just made.
        std::function<void(const std::vector<BillingPurchase>&)> onPurchaseSucceeded;
        std::function<void(const std::string& error)> onPurchaseFailed;
        std::function<void(const BillingPurchase& consumed)> onConsumeSucceeded;
        std::function<void(const std::string& error)> onConsumeFailed;
    };

    virtual ~IBillingExtension() = default;

    virtual bool isSupported() const = 0;
    virtual void setListener(Listener listener) = 0;
    virtual void startService(const std::string& publicKey) = 0;
    virtual void loadDetails(const std::vector<std::string>& itemIds) = 0;
    virtual void loadInventory() = 0;
    virtual void purchase(const std::string& itemId) = 0;
    virtual void consume(const std::string& itemId) = 0;
};

}  // namespace platform
