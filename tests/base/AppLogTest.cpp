#include "AppLog.h"

#include <gtest/gtest.h>

TEST(AppLog, LineFormats) {
    struct Case {
        std::string expected;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"\n", [] { AppLog::tr(); }},
        {"A B \n", [] { AppLog::tr("A", "B"); }},
        {"[MainView] switchScreen :: current =  menu \n",
         [] { AppLog::tr("[MainView] switchScreen :: current = ", "menu"); }},
        {"3 0.5 true null \n", [] { AppLog::tr(3, 0.5, true, nullptr); }},
    };
    for (const auto& c : cases) {
        AppLog::clear();
        c.write();
        EXPECT_EQ(AppLog::text(), c.expected);
    }
}

TEST(Text, NumberTextFollowsTheScriptRules) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},
        {-0.0, "0"},
        {5, "5"},
        {-12, "-12"},
        {0.1, "0.1"},
        {1.5, "1.5"},
        {100, "100"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {1.25e-7, "1.25e-7"},
        {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& [v, s] : cases) EXPECT_EQ(platform::numberText(v), s) << v;
    EXPECT_EQ(platform::numberText(std::nan("")), "NaN");
    EXPECT_EQ(platform::numberText(-1.0 / 0.0), "-Infinity");
}
