#pragma once
#include <nlohmann/json.hpp>

#include "logicGame/data/helpers/QuotaKeeper.h"

// The spawn quota of barrels ("barrel_conf") and the fuse length of a new barrel.
class BarrelHelper : public QuotaKeeper<BarrelHelper> {
  public:
    static constexpr const char* NAME = "BarrelHelper";
    static constexpr int DEFAULT_FUSE = 1;

    static void init(const nlohmann::json& conf);
    static void destroy();

    static bool canAddBarrel() { return canAdd(); }
    static void addBarrel() { add(); }
    static void removeBarrel() { remove(); }
    // The configuration's `fuse`; 1 without a configuration or when it has no `fuse`.
    static int getBarrelCounter() { return _fuse; }

  private:
    static inline int _fuse = DEFAULT_FUSE;
};
