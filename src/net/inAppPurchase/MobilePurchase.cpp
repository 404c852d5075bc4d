#include "net/inAppPurchase/MobilePurchase.h"

#include "AppLog.h"

void MobilePurchase::init() {
    AppLog::tr("[MobilePurchase] init :: no phone store on this device");
    _api = std::make_unique<IPurchaseManager>();
    _api->init();
}

void MobilePurchase::loadShop(const std::function<void()>& onLoaded) {
    if (onLoaded) onLoaded();
}
