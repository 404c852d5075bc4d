#pragma once
#include <string_view>

#include "logicGame/StaticData.h"

// One break or spread rule of one layer code of a cell.
struct RuleData {
    static constexpr std::string_view TYPE_RULE_NONE = "none";
    static constexpr std::string_view TYPE_RULE_BUNG = "bang";
    static constexpr std::string_view TYPE_RULE_GENERATE = "generator";

    enum class Kind : unsigned char { None, Bang, Generator };

    explicit RuleData(int owner) : id(owner) {}

    // Copies the rule's kind, successor or spread code, and period.
    void addRule(const StaticData::RuleRecord& record) {
        kind = record.kind == StaticData::RuleKind::Bang ? Kind::Bang : Kind::Generator;
        thing = record.thing;
        step = record.step;
    }
    std::string_view rule() const {
        return kind == Kind::Bang        ? TYPE_RULE_BUNG
               : kind == Kind::Generator ? TYPE_RULE_GENERATE
                                         : TYPE_RULE_NONE;
    }

    int id;  // the layer code that owns the rule
    Kind kind = Kind::None;
    int thing = -1;
    int step = 0;
};
