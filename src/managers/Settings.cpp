/*
 * Translates between code texts, property names and the StaticData tables, and edits a cell's list
 * of codes. The text-keyed queries go through codeOfText first, while the others work on codes
 * directly. Nothing is kept between calls.
 */
#include "managers/Settings.h"

#include <algorithm>
#include <charconv>

int Settings::codeOfText(std::string_view text) {
    int code = -1;
    // Parsing must use up the whole text: "113" gives 113, but "1x" stops early and gives -1.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // Keys are canonical decimal texts: "07" or "+7" or "7 " name no entry.
    if (ec != std::errc() || end != text.data() + text.size() || code < 0) return -1;
    if (text.size() > 1 && text[0] == '0') return -1;
    return code;
}

bool Settings::hasProperty(std::span<const int> codes, std::string_view property) {
    // An unknown name has bit 0, which would match nothing.
    const PropertyMask bit = StaticData::propertyBit(property);
    return bit != 0 && hasProperty(codes, bit);
}

std::vector<std::string_view> Settings::getCellProperties(std::string_view codeText) {
    std::vector<std::string_view> names;
    const PropertyMask m = StaticData::propertyMask(codeOfText(codeText));
    // Bit k of the mask stands for name k of the table, so the order of PROPERTY_NAMES matters.
    for (size_t k = 0; k < StaticData::PROPERTY_NAMES.size(); ++k)
        if (m & (1u << k)) names.push_back(StaticData::PROPERTY_NAMES[k]);
    return names;
}

std::span<const Settings::RuleRecord> Settings::getCellRules(std::string_view codeText) {
    return StaticData::rules(codeOfText(codeText));
}

std::vector<std::pair<int, std::span<const Settings::RuleRecord>>> Settings::getRulesForCell(
    std::span<const int> codes) {
    std::vector<std::pair<int, std::span<const RuleRecord>>> out;
    for (int c : codes) {
        const auto rules = StaticData::rules(c);
        if (rules.empty()) continue;
        // A repeated code is skipped: 7, 3, 7, all with rules, come out as 3, 7 after the sort.
        if (std::any_of(out.begin(), out.end(), [c](const auto& e) { return e.first == c; })) continue;
        out.emplace_back(c, rules);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void Settings::updateSets(std::vector<int>& codes, int oldCode, int newCode) {
    // With codes 4, 9, 7, old 4 and new 9, first 9 leaves, then 4, and the result is 7, 9. newCode
    // is appended even when oldCode is not in the list.
    if (auto it = std::find(codes.begin(), codes.end(), newCode); it != codes.end()) codes.erase(it);
    if (auto it = std::find(codes.begin(), codes.end(), oldCode); it != codes.end()) codes.erase(it);
    codes.push_back(newCode);
}
