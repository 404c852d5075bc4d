#pragma once
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/data/helpers/QuotaKeeper.h"

// The spawn quota of plastic boxes ("box_conf") and what a hit box turns into.
class BoxHelper : public QuotaKeeper<BoxHelper> {
  public:
    static constexpr const char* NAME = "BoxHelper";
    static constexpr int DROP_SPECK = 0;  // the box becomes the piece code id - 1000
    static constexpr int DROP_LAYER = 1;  // the layer id is added to the cell, which then holds no piece

    struct Drop {
        int type;
        int id;
        bool operator==(const Drop&) const = default;
    };

    static void init(const nlohmann::json& conf);
    static void destroy();

    static bool canAddBox() { return canAdd(); }
    static void addBox() { add(); }
    static void removeBox() { remove(); }
    // One weighted draw over the drop list; the first entry when the draw selects none. Nothing
    // when the configuration has no drop entries: such a box stays as it is.
    static std::optional<Drop> getBoxDrop();

  private:
    static inline std::vector<int> _dropIds;
    static inline std::vector<int> _dropPercents;
};
