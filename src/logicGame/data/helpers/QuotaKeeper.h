#pragma once
#include <nlohmann/json.hpp>

#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/data/helpers/QuotaCounter.h"

// The static state and the common operations of one spawn quota keeper. Each keeper derives from
// it with itself as Tag (so each has its own state) and names the operations as the game does
// (canAddGem, addGem, ...). Tag::NAME names the keeper in the log.
template <class Tag>
class QuotaKeeper {
  public:
    // Called by the board set-up when the level record has the keeper's key.
    static void init(const nlohmann::json& conf) { _quota.init(conf, Tag::NAME); }
    // No configuration, counts 0: called at set-up and when a play ends, so that nothing carries
    // over into the next play.
    static void destroy() { _quota.reset(); }
    static const QuotaCounter& quota() { return _quota; }

  protected:
    static bool canAdd() { return _quota.canAdd(MovesCounterHelper::currentMovesCount()); }
    static void add() { _quota.add(MovesCounterHelper::currentMovesCount()); }
    static void remove() { _quota.remove(); }

  private:
    static inline QuotaCounter _quota;
};
