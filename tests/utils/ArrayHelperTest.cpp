#include "utils/ArrayHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::Random;
using platform::ScriptedRandom;

namespace {

// Plays back the draws of one case and checks afterwards that exactly those were drawn.
struct Draws {
    std::shared_ptr<ScriptedRandom> script;
    Random::Scope scope;
    explicit Draws(std::vector<double> values)
        : script(std::make_shared<ScriptedRandom>(std::move(values))), scope(script) {}
};

// A draw that gives r = int(random * 100) exactly, clear of rounding at the band edges.
double drawFor(int r) {
    return (r + 0.5) / 100;
}

}  // namespace

TEST(ArrayHelper, PickByPercentDrawsOnceAndHitsTheBands) {
    const std::vector<int> p = {15, 4, 1, 60, 20, 0, 0};
    struct Case {
        int r, idx;
    };
    const Case cases[] = {{0, -1}, {1, 0},  {15, 0}, {16, 1}, {19, 1},
                          {20, 2}, {21, 3}, {80, 3}, {81, 4}, {99, 4}};
    for (const Case& c : cases) {
        Draws d({drawFor(c.r)});
        EXPECT_EQ(ArrayHelper::getIdxFrom100Percents(p), c.idx) << "r = " << c.r;
        EXPECT_EQ(d.script->draws(), 1u);
    }
    // Beyond the sum of the entries nothing is drawn; the list of JSON numbers reads the same.
    Draws d({drawFor(50), drawFor(20)});
    EXPECT_EQ(ArrayHelper::getIdxFrom100Percents(std::vector<double>{10, 20.5}), -1);
    const auto json = nlohmann::json::parse(R"([10, "20", 15.5])");
    EXPECT_EQ(ArrayHelper::getIdxFrom100Percents(&json), 2);  // the text counts 0: r = 20 lies in (10, 25.5]
    EXPECT_EQ(d.script->draws(), 2u);
}

TEST(ArrayHelper, PickByPercentOnNoListDrawsNothing) {
    Draws d({drawFor(50)});
    const nlohmann::json record = {{"a", 1}}, empty = nlohmann::json::array();
    EXPECT_EQ(ArrayHelper::getIdxFrom100Percents(std::vector<int>{}), -1);
    EXPECT_EQ(ArrayHelper::getIdxFrom100Percents(static_cast<const nlohmann::json*>(nullptr)), -1);
    EXPECT_EQ(ArrayHelper::getIdxFrom100Percents(&empty), -1);
    EXPECT_EQ(ArrayHelper::getIdxFrom100Percents(&record), -1);
    EXPECT_EQ(d.script->draws(), 0u);
}

TEST(ArrayHelper, ShuffleSwapsFromTheEndWithOneDrawPerElement) {
    {
        // n = 4: j = 0, swap 3 and 0; n = 3: j = 1, swap 2 and 1; n = 2: j = 1; n = 1: j = 0.
        Draws d({0.0, 0.5, 0.99, 0.3});
        std::vector<std::string> list = {"a", "b", "c", "d"};
        EXPECT_EQ(&ArrayHelper::shuffle(list), &list);
        EXPECT_EQ(list, (std::vector<std::string>{"d", "c", "b", "a"}));
        EXPECT_EQ(d.script->draws(), 4u);
        EXPECT_FALSE(d.script->exhausted());
    }
    {
        Draws d({0.7, 0.1, 0.9, 0.0, 0.2, 0.6});
        auto colors = nlohmann::json::array({1, 2, 3, 4, 5, 6});
        ArrayHelper::shuffle(colors);
        // 6: j 4 -> swap 5,4; 5: j 0 -> swap 4,0; 4: j 3 -> swap 3,3; 3: j 0 -> swap 2,0; 2: j 0; 1: j 0.
        EXPECT_EQ(colors, nlohmann::json::parse("[2, 3, 6, 4, 1, 5]"));
        EXPECT_EQ(d.script->draws(), 6u);
    }
    {
        Draws d({0.5});
        std::vector<int> none;
        nlohmann::json notAList = 7;
        ArrayHelper::shuffle(none);
        ArrayHelper::shuffle(notAList);
        EXPECT_EQ(d.script->draws(), 0u);
    }
}

TEST(ArrayHelper, ExtremesKeepTheFirstAndHoldTheRunningValueAsAnInteger) {
    EXPECT_EQ(ArrayHelper::getIdxOfMaxValue(std::vector<int>{1, 0, 4, 3, 0, 4}), 2);
    EXPECT_EQ(ArrayHelper::getIdxOfMaxValue(std::vector<int>{}), -1);
    EXPECT_EQ(ArrayHelper::getIdxOfMaxValue(std::vector<double>{1.7, 1.5}), 1);
    EXPECT_EQ(ArrayHelper::getIdxOfMinValue(std::vector<double>{3, 1, 1, 2}), 1);
    EXPECT_EQ(ArrayHelper::getIdxOfMinValue(std::vector<double>{-1.2, -1.5}), 1);
}
