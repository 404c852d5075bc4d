/*
 * Limits how sandstone spawns through a quota state of its own, separate from the counts of the
 * other keepers.
 */
#pragma once
#include "logicGame/data/helpers/QuotaKeeper.h"

// The spawn quota of sandstone ("sandstone_conf").
class SandstoneHelper : public QuotaKeeper<SandstoneHelper> {
  public:
    static constexpr const char* NAME = "SandstoneHelper";
    static bool canAddSand() { return canAdd(); }
    static void addSand() { add(); }
    static void removeSand() { remove(); }
};
