/*
 * Turns the billing service's events into one purchase at a time. Starting runs as a chain:
 * service ready, item details, prices into the packs, inventory. buy() fills _pending, consumes an
 * owned item first if there is one, and opens the store's purchase; a success goes to credit(),
 * whose server answer ends it. The two flags in _pending decide which late answers may still end
 * the purchase.
 */
#include "net/inAppPurchase/PurchaseManagerANDROID.h"

#include <algorithm>
#include <cctype>

#include "AppLog.h"
#include "net/Connection.h"
#include "net/ServerCommands.h"
#include "net/inAppPurchase/MobilePurchase.h"
#include "netuser/User.h"
#include "netuser/UserEvent.h"

using nlohmann::json;

namespace {

// The items asked for are "coins_1" to "coins_5", which storeItemOf() gives for the pack ids 2 to
// 6.
constexpr int STORE_ITEMS = 5;
constexpr std::string_view ROUBLE = "руб";

// Byte offsets of the UTF-8 characters of a text (a stray continuation byte counts as one).
std::vector<size_t> charStarts(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character and are skipped. "59,00 руб." has 13 bytes
    // but 10 characters, which start at 0 to 6, 8, 10 and 12.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 || starts.empty()) starts.push_back(i);
    return starts;
}

}  // namespace

PurchaseManagerANDROID::PurchaseManagerANDROID(std::shared_ptr<platform::IBillingExtension> billing,
                                               std::string publicKey)
    : _billing(std::move(billing)), _publicKey(std::move(publicKey)) {
    // Without billing no listener is set and _ready stays false, so buy() answers with onFail.
    if (!_billing) return;
    platform::IBillingExtension::Listener l;
    l.onServiceReady = _life.guard([this] { onServiceReady(); });
    l.onServiceNotSupported = _life.guard([this] {
        AppLog::tr("[PurchaseManagerANDROID] billing service not supported");
        _ready = false;
    });
    l.onDetailsLoaded = _life.guard([this](const auto& d) { onDetailsLoaded(d); });
    l.onDetailsFailed = _life.guard(
        [](const std::string& e) { AppLog::tr("[PurchaseManagerANDROID] item details failed:", e); });
    l.onInventoryLoaded = _life.guard([this](const auto& o) { onInventoryLoaded(o); });
    l.onInventoryFailed = _life.guard([this](const std::string& e) { onInventoryFailed(e); });
    l.onPurchaseSucceeded = _life.guard([this](const auto& p) { onPurchaseSucceeded(p); });
    l.onPurchaseFailed = _life.guard([this](const std::string& e) { onPurchaseFailed(e); });
    l.onConsumeSucceeded = _life.guard([this](const auto& c) { onConsumeSucceeded(c); });
    l.onConsumeFailed = _life.guard([this](const std::string& e) { onConsumeFailed(e); });
    _billing->setListener(std::move(l));
}

PurchaseManagerANDROID::~PurchaseManagerANDROID() {
    // The billing may outlive this manager; what it still answers must find nothing.
    if (_billing) _billing->setListener({});
}

void PurchaseManagerANDROID::init() {
    if (!_billing || !_billing->isSupported()) {
        AppLog::tr("[PurchaseManagerANDROID] init :: billing is not supported on this device");
        return;
    }
    _billing->startService(_publicKey);
}

void PurchaseManagerANDROID::onServiceReady() {
    AppLog::tr("[PurchaseManagerANDROID] billing service ready");
    // Buying is possible from here on, before prices and inventory arrive. Until the inventory is
    // in, _owned is empty and buy() goes straight to the store.
    _ready = true;
    std::vector<std::string> items;
    for (int i = 1; i <= STORE_ITEMS; ++i) items.push_back("coins_" + std::to_string(i));
    _billing->loadDetails(items);
}

void PurchaseManagerANDROID::onDetailsLoaded(const std::vector<platform::BillingItemDetail>& details) {
    for (const auto& d : details) {
        for (const auto& pack : StoreBuys::storeCoins()) {
            // Details are matched by item name, not by position: "coins_1" belongs to the pack
            // with id 2, and its text "59,00 руб." gives that pack the price "59,00 " and the
            // currency "руб".
            if (storeItemOf(pack.id) != d.itemId) continue;
            PriceParts parts = splitPrice(d.price);
            StoreBuys::setPackPrice(pack.id, std::move(parts.price), std::move(parts.currency));
        }
    }
    AppLog::tr("[PurchaseManagerANDROID] prices of", details.size(), "items loaded");
    // Set before the event goes out, so that a SHOP_LOADED listener asking productsLoaded()
    // already gets true.
    MobilePurchase::setProductsLoaded(true);
    User::dispatcher().dispatch(UserEvent::SHOP_LOADED, UserEvent(UserEvent::SHOP_LOADED));
    _billing->loadInventory();
}

void PurchaseManagerANDROID::onInventoryLoaded(const std::vector<platform::BillingPurchase>& owned) {
    // Replaces the whole list, so items the store no longer reports are forgotten.
    _owned = owned;
    AppLog::tr("[PurchaseManagerANDROID] inventory:", _owned.size(), "owned");
}

void PurchaseManagerANDROID::onInventoryFailed(const std::string& error) {
    AppLog::tr("[PurchaseManagerANDROID] inventory failed:", error);
    // Once the store has the purchase, its own answer (and then the game server's) is the purchase's
    // one outcome: failing it here would leave a pack the player pays for in the dialog uncredited.
    if (_pending && !_pending->inStore && !_pending->crediting) fail("the inventory failed");
}

void PurchaseManagerANDROID::buy(const StoreBuys::CoinPack& pack, OnBought onOk, OnFail onFail, OnCancel) {
    const std::string item = storeItemOf(pack.id);
    // The refusal answers only the new caller; the purchase under way keeps its own callbacks.
    if (_pending) {
        AppLog::tr("[PurchaseManagerANDROID] buy", item, ":: refused, a purchase is under way");
        if (onFail) onFail();
        return;
    }
    if (!_ready) {
        // Without a store the tap still gets its answer.
        AppLog::tr("[PurchaseManagerANDROID] buy", item, ":: billing is not ready");
        if (onFail) onFail();
        return;
    }
    // Stored before the billing is called, because the handlers of its answers do nothing for a
    // purchase they cannot find here.
    _pending = Pending{pack, std::move(onOk), std::move(onFail)};
    const bool owned = std::any_of(_owned.begin(), _owned.end(),
                                   [&](const platform::BillingPurchase& p) { return p.itemId == item; });
    AppLog::tr("[PurchaseManagerANDROID] buy", item, owned ? ":: consuming the owned one first" : "");
    if (owned) {
        _billing->consume(item);
    } else {
        _pending->inStore = true;
        _billing->purchase(item);
    }
}

void PurchaseManagerANDROID::onConsumeSucceeded(const platform::BillingPurchase& consumed) {
    // Dropped even when no purchase waits, or the next buy() of this item would try to consume it
    // again.
    std::erase_if(_owned, [&](const platform::BillingPurchase& p) { return p.itemId == consumed.itemId; });
    if (!_pending || _pending->crediting) {
        AppLog::tr("[PurchaseManagerANDROID] consumed", consumed.itemId, "with no purchase waiting");
        return;
    }
    // The second half of a buy() that found the item owned. From here a failed inventory no longer
    // ends the purchase.
    _pending->inStore = true;
    _billing->purchase(consumed.itemId);
}

void PurchaseManagerANDROID::onConsumeFailed(const std::string& error) {
    AppLog::tr("[PurchaseManagerANDROID] consume failed:", error);
    if (_pending && !_pending->crediting) fail("the owned item could not be consumed");
}

void PurchaseManagerANDROID::onPurchaseFailed(const std::string& error) {
    if (!_pending || _pending->crediting) return;
    // A cancel is known only by the word "canceled" in the store's error text. It clears _pending
    // without a callback, so the next buy() is accepted; any other text counts as a failure.
    if (error.find("canceled") != std::string::npos) {
        AppLog::tr("[PurchaseManagerANDROID] purchase canceled");
        _pending.reset();
        return;
    }
    AppLog::tr("[PurchaseManagerANDROID] purchase failed:", error);
    fail("the store refused");
}

void PurchaseManagerANDROID::onPurchaseSucceeded(const std::vector<platform::BillingPurchase>& purchases) {
    // The item just sold is now owned. The fresh list lets the next buy() of it consume it first.
    _billing->loadInventory();
    if (purchases.empty()) {
        AppLog::tr("[PurchaseManagerANDROID] purchase succeeded without a purchase");
        if (_pending && !_pending->crediting) fail("the store named no purchase");
        return;
    }
    credit(purchases.front());
}

void PurchaseManagerANDROID::credit(const platform::BillingPurchase& purchase) {
    // While the server is being asked, a second success from the store must not send the same
    // purchase again.
    if (!_pending || _pending->crediting) {
        AppLog::tr("[PurchaseManagerANDROID] purchase of", purchase.itemId, "with no purchase waiting");
        return;
    }
    // The coins are those of the item the store sold, whichever pack was asked for.
    const auto& packs = StoreBuys::storeCoins();
    const auto pack = std::find_if(packs.begin(), packs.end(), [&](const StoreBuys::CoinPack& p) {
        return storeItemOf(p.id) == purchase.itemId;
    });
    if (pack == packs.end()) {
        AppLog::tr("[PurchaseManagerANDROID] the store sold", purchase.itemId, ", which is no coin pack");
        fail("unknown item");
        return;
    }
    // onOk later reports this pack, so the caller hears of the coins really credited.
    _pending->pack = *pack;
    // Set before the call, as the server client may answer before it returns. From now on the
    // store's failures are ignored and only the server's answer ends the purchase.
    _pending->crediting = true;
    // Registered before the call below, which has logging on by default.
    AppLog::addSecret(purchase.token);
    AppLog::addSecret(purchase.signature);
    // A pack priced "1 490,00 " in "руб" is sent as amount 1490 and currency "RUB".
    const json params = {{"payment_id", purchase.itemId},
                         {"amount", amountOf(pack->price)},
                         {"currency", currencyCode(pack->currency)},
                         {"quantity", pack->coins()},
                         {"purchase_token", purchase.token},
                         {"signature", purchase.signature}};
    ServerCommands::call(Connection::CMD_PAYMENT_MOBILE_VERIFY, params, _life.guard([this](const json&) {
        if (!_pending) return;
        // Moved out and cleared before onOk runs, so the callback may start another buy() without
        // being refused.
        Pending done = std::move(*_pending);
        _pending.reset();
        AppLog::tr("[PurchaseManagerANDROID] pack", done.pack.id, "credited");
        if (done.onOk) done.onOk(done.pack);
    }),
                         _life.guard([this] { fail("the game server refused the purchase"); }));
}

// The common end of a failed purchase; why goes to the log only, and without a pending purchase
// nothing happens. As with a success, _pending is cleared before the callback so that it may buy
// again.
void PurchaseManagerANDROID::fail(const char* why) {
    if (!_pending) return;
    OnFail onFail = std::move(_pending->onFail);
    AppLog::tr("[PurchaseManagerANDROID] purchase of pack", _pending->pack.id, "failed:", why);
    _pending.reset();
    if (onFail) onFail();
}

PurchaseManagerANDROID::PriceParts PurchaseManagerANDROID::splitPrice(std::string_view text) {
    const std::vector<size_t> starts = charStarts(text);
    if (starts.size() < 4) return {};
    // For "59,00 руб." the fourth character from the end starts at byte 6 and the last at byte 12,
    // so the price is bytes 0 to 5 and the currency bytes 6 to 11. Counting bytes would cut
    // through the two-byte letters. Exactly four characters give an empty price.
    const size_t cut = starts[starts.size() - 4];
    return {std::string(text.substr(0, cut)), std::string(text.substr(cut, starts[starts.size() - 1] - cut))};
}

long long PurchaseManagerANDROID::amountOf(std::string_view price) {
    // Without a comma find() gives npos and the whole text is kept.
    price = price.substr(0, price.find(','));
    long long amount = 0;
    // "1 490,00 " has been cut to "1 490"; its digits build 1, 14, 149 and 1490.
    for (const char c : price) {
        if (c < '0' || c > '9') continue;  // blanks of every kind, and nothing else that is a digit
        // Further digits are dropped once the amount passes 10^12, so it ends at 10^13 + 9 at most
        // and cannot overflow.
        if (amount > 1'000'000'000'000LL) break;
        amount = amount * 10 + (c - '0');
    }
    return amount;
}

std::string PurchaseManagerANDROID::currencyCode(std::string_view currency) {
    // Needs its own case because toupper() below works on single bytes, which suits "usd" but not
    // two-byte letters. The match is exact, without the full stop that splitPrice() has cut off.
    if (currency == ROUBLE) return "RUB";
    std::string code(currency);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}
