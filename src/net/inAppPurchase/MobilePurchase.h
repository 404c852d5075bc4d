#pragma once
#include <functional>
#include <memory>
#include <string>

#include "net/inAppPurchase/IPurchaseManager.h"

namespace platform {
class IBillingExtension;
}

// The in-app purchases: the purchase manager made once at start, and the shop's prices.
class MobilePurchase {
  public:
    // Makes the purchase manager of this device and starts it: a PurchaseManagerANDROID over the
    // billing installed by setBilling, or over the desktop's store, which has no billing.
    static void init();
    // The purchase manager once init has run, else nullptr.
    static IPurchaseManager* api() { return _api.get(); }
    // Puts another purchase manager in place (a store of a test, a development store).
    static void setApi(std::unique_ptr<IPurchaseManager> api) { _api = std::move(api); }
    // The billing the next init uses (a development store, a scripted one); nullptr: none.
    static void setBilling(std::shared_ptr<platform::IBillingExtension> billing) {
        _billing = std::move(billing);
    }

    // The store's public key (base64 RSA), handed to the billing service when it starts.
    static const std::string& publicKey() { return _publicKey; }
    static void setPublicKey(std::string key) { _publicKey = std::move(key); }

    // The store's prices have been put into the coin packs.
    static bool productsLoaded() { return _productsLoaded; }
    static void setProductsLoaded(bool loaded) { _productsLoaded = loaded; }
    // The shop is ready as soon as it is asked for: the callback runs at once.
    static void loadShop(const std::function<void()>& onLoaded);
    static void reloadShop() {}

    static void reset() {
        _api.reset();
        _billing.reset();
        _productsLoaded = false;
    }

  private:
    static inline std::unique_ptr<IPurchaseManager> _api;
    static inline std::shared_ptr<platform::IBillingExtension> _billing;
    static inline std::string _publicKey;
    static inline bool _productsLoaded = false;
};
