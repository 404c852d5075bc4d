#pragma once
#include "logicGame/data/helpers/QuotaKeeper.h"

// The quota of pieces that carry an extra-moves badge ("move_chip_spawn"). The piece views ask it
// and inform it; only the six plain colour codes ever get the badge.
class AddMovesHelper : public QuotaKeeper<AddMovesHelper> {
  public:
    static constexpr const char* NAME = "AddMovesHelper";
    static bool canAdd(int code) { return code >= 1 && code <= 6 && QuotaKeeper::canAdd(); }
    static void add() { QuotaKeeper::add(); }
    static void remove() { QuotaKeeper::remove(); }
};
