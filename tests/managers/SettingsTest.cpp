#include "managers/Settings.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Settings, UpdateSetsReplacesTheOldCodeAndKeepsTheNewOneOnce) {
    struct Case {
        std::vector<int> before;
        int oldCode, newCode;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{2, 10}, 10, 2, {2}},            // a tile breaks on a plain cell
        {{3, 10}, 10, 2, {3, 2}},         // ... on a spawn cell
        {{2, 10, 109}, 109, 2, {10, 2}},  // ice over a tile breaks first
        {{10, 2}, 10, 2, {2}},            // then the tile
        {{2, 11}, 11, 10, {2, 10}},       // iron tile becomes a tile
        {{2}, -1, 109, {2, 109}},         // ice spreads onto a cell
        {{2, 109}, -1, 109, {2, 109}},    // ... which it covers already
        {{109, 2}, -1, 109, {2, 109}},    // the spread layer moves to the end
        {{}, 10, 2, {2}},
        {{2, 2, 10}, 10, 2, {2, 2}},  // only the first occurrence of each goes
    };
    for (const Case& c : cases) {
        std::vector<int> codes = c.before;
        Settings::updateSets(codes, c.oldCode, c.newCode);
        EXPECT_EQ(codes, c.after) << testing::PrintToString(c.before) << " " << c.oldCode << "->"
                                  << c.newCode;
    }
}

TEST(Settings, PropertiesAndRulesOfCodeLists) {
    using V = std::vector<int>;
    EXPECT_TRUE(Settings::hasProperty(V{2, 109}, StaticData::PROP_NOT_USED));
    EXPECT_FALSE(Settings::hasProperty(V{2, 10}, StaticData::PROP_NOT_USED));
    EXPECT_FALSE(Settings::hasProperty(V{}, StaticData::PROP_MOVE));
    EXPECT_FALSE(Settings::hasProperty(V{5, 1001, 1000, -1, 999}, StaticData::PROP_MOVE));
    EXPECT_FALSE(Settings::hasProperty(V{2}, "p_nothing"));
    EXPECT_TRUE(Settings::getCellProperties("1001").empty());
    EXPECT_EQ(Settings::getCellProperties("4"),
              (std::vector<std::string_view>{"p_move", "p_spawn", "p_spawn_trolley"}));
    // Keys are the codes' own decimal texts.
    EXPECT_TRUE(Settings::getCellProperties("04").empty());
    EXPECT_TRUE(Settings::getCellProperties("4 ").empty());

    using R = StaticData::RuleRecord;
    using K = StaticData::RuleKind;
    EXPECT_TRUE(Settings::getCellRules("2").empty());
    const auto gen = Settings::getCellRules("111");
    ASSERT_EQ(gen.size(), 1u);
    EXPECT_EQ(gen[0], (R{K::Generator, 109, 3}));
    EXPECT_EQ(gen[0].rule(), "generator");

    const auto rules = Settings::getRulesForCell(V{109, 2, 10, 109});
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].first, 10);
    EXPECT_EQ(std::vector<R>(rules[0].second.begin(), rules[0].second.end()),
              (std::vector<R>{{K::Bang, 2, 0}}));
    EXPECT_EQ(rules[1].first, 109);
    EXPECT_EQ(std::vector<R>(rules[1].second.begin(), rules[1].second.end()),
              (std::vector<R>{{K::Bang, 2, 0}, {K::Generator, 109, 1}}));
}
