#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Calls.h"
#include "platform/standins/billing/IBillingExtension.h"

namespace platform {

// A store of our own, for a desktop without a phone store: tests script it, the running game uses
// it to say that billing is unavailable (or, in a development run, to sell at made-up prices).
// Answers come on the runtime clock, one tick after the call, in the order of the calls; a purchase
// without a scripted outcome stays open (the store's dialog is up) until answerPurchase.
class FakeBilling final : public IBillingExtension {
  public:
    enum class Outcome { Ok, Cancel, Fail };

    static constexpr const char* UNAVAILABLE = "billing unavailable";
    static constexpr const char* CANCELED = "the user canceled the purchase";

    // Supported and ready, but without items: every purchase fails with UNAVAILABLE.
    static FakeBilling unavailable();
    // Sells the five coin packs at rouble prices, every purchase succeeds.
    static FakeBilling developmentStore();

    // The script.
    bool supported = true;
    bool serviceSupported = true;
    std::map<std::string, std::string> prices;  // item id -> price text; details of other ids are left out
    bool detailsFail = false;
    bool inventoryFail = false;
    bool consumeFail = false;
    std::string purchaseError = "purchase failed";  // the error text of Outcome::Fail
    std::deque<Outcome> outcomes;                   // of the next purchases, in turn
    std::optional<Outcome> otherwise;               // once those are used up; none keeps the dialog open
    std::vector<BillingPurchase> owned;

    // What was asked, as "start <key>", "details a,b", "inventory", "purchase a", "consume a".
    std::vector<std::string> calls;

    bool isSupported() const override { return supported; }
    void setListener(Listener listener) override { _listener = std::move(listener); }
    void startService(const std::string& publicKey) override;
    void loadDetails(const std::vector<std::string>& itemIds) override;
    void loadInventory() override;
    void purchase(const std::string& itemId) override;
    void consume(const std::string& itemId) override;

    // Ends the open purchase dialog; false when none is open.
    bool answerPurchase(Outcome outcome);
    bool purchaseOpen() const { return !_openPurchase.empty(); }

  private:
    void later(std::function<void()> fn);
    void finishPurchase(const std::string& itemId, Outcome outcome);

    Listener _listener;
    std::string _openPurchase;
    int _serial = 0;
    LifeToken _life;
};

}  // namespace platform
