/*
 * Limits how gems spawn through a quota state of their own, checked and updated at the move count
 * of the running play.
 */
#pragma once
#include "logicGame/data/helpers/QuotaKeeper.h"

// The spawn quota of gems ("gem_conf").
class GemHelper : public QuotaKeeper<GemHelper> {
  public:
    static constexpr const char* NAME = "GemHelper";
    static bool canAddGem() { return canAdd(); }
    static void addGem() { add(); }
    static void removeGem() { remove(); }
};
