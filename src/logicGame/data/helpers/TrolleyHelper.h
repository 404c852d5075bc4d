#pragma once
#include <nlohmann/json.hpp>

#include "logicGame/data/helpers/QuotaKeeper.h"

// The spawn quota of trolleys ("trolley_conf").
class TrolleyHelper : public QuotaKeeper<TrolleyHelper> {
  public:
    static constexpr const char* NAME = "TrolleyHelper";

    static void initRails(const nlohmann::json& conf) { init(conf); }

    static bool canAddTrolley() { return canAdd(); }
    static void addTrolley() { add(); }
    static void removeTrolley() { remove(); }
    // Trolleys placed in this play, start board included.
    static int trLvlCounter() { return quota().levelCount(); }
};
