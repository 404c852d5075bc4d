#pragma once
#include <functional>
#include <memory>

#include "net/inAppPurchase/IPurchaseManager.h"

// The in-app purchases: the purchase manager made once at start, and the shop's prices.
class MobilePurchase {
  public:
    // Makes the purchase manager of this device and starts it.
    static void init();
    // The purchase manager once init has run, else nullptr.
    static IPurchaseManager* api() { return _api.get(); }
    // Puts another purchase manager in place (a store of a test, a development store).
    static void setApi(std::unique_ptr<IPurchaseManager> api) { _api = std::move(api); }

    // The store's prices have been put into the coin packs.
    static bool productsLoaded() { return _productsLoaded; }
    // The shop is ready as soon as it is asked for: the callback runs at once.
    static void loadShop(const std::function<void()>& onLoaded);
    static void reloadShop() {}

    static void reset() {
        _api.reset();
        _productsLoaded = false;
    }

  private:
    static inline std::unique_ptr<IPurchaseManager> _api;
    static inline bool _productsLoaded = false;
};
