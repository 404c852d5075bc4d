/*
 * Fixes the text rules the interface relies on: filling placeholders, choosing Russian plural
 * forms, writing clock times, and lower-casing and searching UTF-8 text. The cases lean towards
 * the edges, such as missing values, negative numbers and broken byte sequences.
 */
#include "utils/StringHelper.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(StringHelper, SubstituteFillsNumberedAndNamedPlaceholders) {
    EXPECT_EQ(StringHelper::substitute("{0} of {0}, then {1}", 3, 5), "3 of 3, then 5");
    EXPECT_EQ(StringHelper::substitute("+{0} moves", std::vector<int>{7}), "+7 moves");
    EXPECT_EQ(StringHelper::substitute("get {0} for {1}", json::parse(R"([2.5, "coins"])")),
              "get 2.5 for coins");
    EXPECT_EQ(StringHelper::substitute("{score} points", json::parse(R"([["score", 1200]])")), "1200 points");
    // With a named pair as the first argument names alone are filled, so {0} stays although 9 is
    // passed.
    EXPECT_EQ(StringHelper::substitute("{n} of {0}", StringHelper::Named{"n", "4"}, 9), "4 of {0}");
    // A placeholder without a value is left as it stands.
    EXPECT_EQ(StringHelper::substitute("{0} and {1}", "one"), "one and {1}");
    EXPECT_EQ(StringHelper::substitute("{0}{0}", "{0}"), "{0}{0}");  // a value is never filled again
    EXPECT_EQ(StringHelper::substitute(static_cast<const char*>(nullptr), 1), "");
    EXPECT_EQ(StringHelper::substitute("no placeholders"), "no placeholders");
}

TEST(StringHelper, PluralFollowsTheRussianRule) {
    struct Case {
        int n;
        const char* form;
    };
    // The last digit chooses the form except for 11 to 14, which take "many": 21 is "one", but 11
    // and 111 are not. Negative numbers take "many" as well.
    const Case cases[] = {{1, "one"},    {21, "one"},  {101, "one"}, {2, "few"},   {3, "few"},   {4, "few"},
                          {22, "few"},   {0, "many"},  {5, "many"},  {11, "many"}, {12, "many"}, {14, "many"},
                          {111, "many"}, {25, "many"}, {-1, "many"}, {-22, "many"}};
    for (const Case& c : cases) EXPECT_EQ(StringHelper::plural(c.n, "one", "few", "many"), c.form) << c.n;
}

TEST(StringHelper, ClockTexts) {
    // Hours appear from 3600 on and do not wrap at a day: 360000 / 3600 gives 100. Fractions are
    // cut, and negative times and NaN show zero.
    const std::pair<double, const char*> cases[] = {
        {65, "01:05"}, {3600, "01:00:00"},  {59.9, "00:59"},
        {0, "00:00"},  {86399, "23:59:59"}, {360000, "100:00:00"},
        {-5, "00:00"}, {-3600.5, "00:00"},  {std::nan(""), "00:00"}};
    for (const auto& [t, text] : cases) EXPECT_EQ(StringHelper::convertToHHMMSS(t), text) << t;
}

// Names on the Russian networks are Cyrillic: a search must match them across case as it does Latin.
TEST(StringHelper, LowerCaseCoversLatinAndCyrillicAndLeavesTheRestAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"Anna LEE", "anna lee"},
        {"АННА Ёлкина", "анна ёлкина"},
        {"ЀЏАПРЯ", "ѐџапря"},    // the edges of the three Cyrillic ranges
        {"ÀÉÖ×ÞSS", "àéö×þss"},  // the multiplication sign has no lower case
        {"ΑΒΓ 中文 123 ;-)", "ΑΒΓ 中文 123 ;-)"},
        {"\xD0", "\xD0"},              // a sequence cut short
        {"A\x90\xD0Z", "a\x90\xD0z"},  // stray bytes pass and the letters around them are still seen
        {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(StringHelper::toLowerCase(in), out) << in;

    EXPECT_TRUE(StringHelper::containsIgnoreCase("JOANNE Smith", "Ann"));
    EXPECT_TRUE(StringHelper::containsIgnoreCase("Анна", "ан"));
    EXPECT_TRUE(StringHelper::containsIgnoreCase("Семён", "ЁН"));
    // Case is folded but letters are not merged: е and ё remain different.
    EXPECT_FALSE(StringHelper::containsIgnoreCase("Семен", "ён"));
    EXPECT_TRUE(StringHelper::containsIgnoreCase("Bob", ""));
}
