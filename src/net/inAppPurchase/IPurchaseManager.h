#pragma once
#include <functional>

#include "managers/StoreBuys.h"

// The purchase manager of one phone store: coin packs bought with real money. A purchase ends in at
// most one of its callbacks; onOk gets the pack once the server has credited its coins. This base is
// a device without a store: it never becomes ready and sells nothing, so no callback ever runs.
class IPurchaseManager {
  public:
    using OnBought = std::function<void(const StoreBuys::CoinPack& pack)>;
    using OnFail = std::function<void()>;
    using OnCancel = std::function<void()>;

    virtual ~IPurchaseManager() = default;

    virtual void init() {}
    virtual void buy(const StoreBuys::CoinPack& pack, OnBought onOk, OnFail onFail, OnCancel onCancel) {}
};
