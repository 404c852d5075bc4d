#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logicGame/StaticData.h"

// Queries over the layer property sets and rules of StaticData, for the cells. The text-keyed forms
// take a code's decimal text ("0" to "113"); the int forms are the ones the board uses per cell.
class Settings {
  public:
    using PropertyMask = StaticData::PropertyMask;
    using RuleRecord = StaticData::RuleRecord;

    // Some code of the list has the property; false for an empty list or a name that is no property.
    static bool hasProperty(std::span<const int> codes, std::string_view property);
    static bool hasProperty(std::span<const int> codes, PropertyMask bit) {
        return (propertyMask(codes) & bit) != 0;
    }
    // The union of the property sets of the codes.
    static PropertyMask propertyMask(std::span<const int> codes) {
        PropertyMask m = 0;
        for (int c : codes) m |= StaticData::propertyMask(c);
        return m;
    }

    // The property names of a code's set, in table order; empty for a code without a set.
    static std::vector<std::string_view> getCellProperties(std::string_view codeText);
    // The rules of a code; empty when the code has none.
    static std::span<const RuleRecord> getCellRules(std::string_view codeText);
    // For each code of the list that has rules, once, in ascending code order: the code and its rules.
    static std::vector<std::pair<int, std::span<const RuleRecord>>> getRulesForCell(
        std::span<const int> codes);

    // In place: the first occurrence of newCode leaves the list, then the first of oldCode, and newCode
    // is appended. So a broken layer gives way to its successor and a spread layer is held once.
    static void updateSets(std::vector<int>& codes, int oldCode, int newCode);

  private:
    // The code named by a decimal text, or -1 when the text is not a code's key (such as "07" or "x").
    static int codeOfText(std::string_view text);
};
