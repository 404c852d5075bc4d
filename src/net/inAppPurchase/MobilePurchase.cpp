/*
 * Builds the device's purchase manager over the installed billing, or over an unavailable fake
 * one, and starts it. The public key is copied in at init(), so one set later does not reach that
 * manager.
 */
#include "net/inAppPurchase/MobilePurchase.h"

#include "AppLog.h"
#include "net/inAppPurchase/PurchaseManagerANDROID.h"
#include "platform/standins/billing/FakeBilling.h"

void MobilePurchase::init() {
    auto billing = _billing;
    if (!billing) {
        AppLog::tr("[MobilePurchase] init :: no phone store on this device");
        billing = std::make_shared<platform::FakeBilling>(platform::FakeBilling::unavailable());
    }
    _api = std::make_unique<PurchaseManagerANDROID>(std::move(billing), _publicKey);
    _api->init();
}

void MobilePurchase::loadShop(const std::function<void()>& onLoaded) {
    if (onLoaded) onLoaded();
}
