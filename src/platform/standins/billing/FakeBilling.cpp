/*
 * Plays a store from public fields that a test or a factory fills in. Each operation first logs
 * itself in the call list, then schedules an answer that reads the script and calls the matching
 * listener function, if one is set. Purchases add to the owned list and consuming takes from it,
 * so a later inventory shows the effect of both. Only purchase may schedule nothing, and
 * answerPurchase then ends it by hand.
 */
#include "platform/standins/billing/FakeBilling.h"

#include <algorithm>

namespace platform {

// The service flag stays true, so startService still answers ready; the failures come from the
// operations after it.
FakeBilling FakeBilling::unavailable() {
    FakeBilling b;
    b.detailsFail = true;
    b.inventoryFail = true;
    b.consumeFail = true;
    b.purchaseError = UNAVAILABLE;
    b.otherwise = Outcome::Fail;
    return b;
}

FakeBilling FakeBilling::developmentStore() {
    FakeBilling b;
    b.prices = {{"coins_1", "59,00 руб."},
                {"coins_2", "119,00 руб."},
                {"coins_3", "199,00 руб."},
                {"coins_4", "449,00 руб."},
                {"coins_5", "1 490,00 руб."}};
    b.otherwise = Outcome::Ok;
    return b;
}

// A delay of 0 still goes through the clock, so no listener runs inside the call that asked.
void FakeBilling::later(std::function<void()> fn) {
    Clocks::runtime().afterMs(0, _life.guard(std::move(fn)));
}

void FakeBilling::startService(const std::string& publicKey) {
    calls.push_back("start " + publicKey);
    // The flags and the listener are read when the answer runs, not when the call is made, so a
    // change in between still counts.
    later([this] {
        if (serviceSupported) {
            if (_listener.onServiceReady) _listener.onServiceReady();
        } else if (_listener.onServiceNotSupported) {
            _listener.onServiceNotSupported();
        }
    });
}

void FakeBilling::loadDetails(const std::vector<std::string>& itemIds) {
    std::string joined;
    for (const auto& id : itemIds) joined += (joined.empty() ? "" : ",") + id;
    calls.push_back("details " + joined);
    later([this, itemIds] {
        if (detailsFail) {
            if (_listener.onDetailsFailed) _listener.onDetailsFailed(UNAVAILABLE);
            return;
        }
        std::vector<BillingItemDetail> details;
        // Answers in the order asked, not in the order of the price map.
        for (const auto& id : itemIds)
            if (const auto it = prices.find(id); it != prices.end()) details.push_back({id, it->second});
        if (_listener.onDetailsLoaded) _listener.onDetailsLoaded(details);
    });
}

void FakeBilling::loadInventory() {
    calls.push_back("inventory");
    later([this] {
        if (inventoryFail) {
            if (_listener.onInventoryFailed) _listener.onInventoryFailed("inventory failed");
        } else if (_listener.onInventoryLoaded) {
            _listener.onInventoryLoaded(owned);
        }
    });
}

void FakeBilling::purchase(const std::string& itemId) {
    calls.push_back("purchase " + itemId);
    _openPurchase = itemId;
    // With nothing scripted no answer is scheduled, and the purchase set above stays open.
    if (outcomes.empty() && !otherwise) return;
    // The queue goes before the standing outcome: with Cancel queued and Ok standing, the first
    // purchase is cancelled and the second succeeds. The fallback here is never used, as an empty
    // standing outcome gets this far only with a queued one to replace it.
    Outcome o = otherwise.value_or(Outcome::Ok);
    if (!outcomes.empty()) {
        o = outcomes.front();
        outcomes.pop_front();
    }
    later([this, itemId, o] { finishPurchase(itemId, o); });
}

// Calls the listener before it returns, unlike the store operations, which answer on the clock.
bool FakeBilling::answerPurchase(Outcome outcome) {
    if (_openPurchase.empty()) return false;
    finishPurchase(std::string(_openPurchase), outcome);  // a copy: finishing clears it
    return true;
}

void FakeBilling::finishPurchase(const std::string& itemId, Outcome outcome) {
    // Cleared before the listener runs, so a purchase started from inside the callback stays open
    // instead of being wiped afterwards.
    _openPurchase.clear();
    switch (outcome) {
        case Outcome::Ok: {
            // Braced members are evaluated from left to right, so the token and the signature
            // share one number: a first purchase of coins_1 gets "purchase-token-coins_1-1" and
            // "signature-1".
            BillingPurchase p{itemId, "purchase-token-" + itemId + "-" + std::to_string(++_serial),
                              "signature-" + std::to_string(_serial)};
            // Goes to the front because the listener takes the first entry as the purchase just
            // made.
            owned.insert(owned.begin(), p);
            if (_listener.onPurchaseSucceeded) _listener.onPurchaseSucceeded(owned);
            break;
        }
        case Outcome::Cancel:
            if (_listener.onPurchaseFailed) _listener.onPurchaseFailed(CANCELED);
            break;
        case Outcome::Fail:
            if (_listener.onPurchaseFailed) _listener.onPurchaseFailed(purchaseError);
            break;
    }
}

void FakeBilling::consume(const std::string& itemId) {
    calls.push_back("consume " + itemId);
    later([this, itemId] {
        // Looked up when the answer runs, so a purchase that finishes before then can still be
        // consumed. With several of one item, the newest goes first.
        const auto it = std::find_if(owned.begin(), owned.end(),
                                     [&](const BillingPurchase& p) { return p.itemId == itemId; });
        if (consumeFail || it == owned.end()) {
            if (_listener.onConsumeFailed) _listener.onConsumeFailed("consume failed");
            return;
        }
        // Copied out first, because erasing invalidates the iterator and the listener still needs
        // the purchase.
        const BillingPurchase consumed = *it;
        owned.erase(it);
        if (_listener.onConsumeSucceeded) _listener.onConsumeSucceeded(consumed);
    });
}

}  // namespace platform
