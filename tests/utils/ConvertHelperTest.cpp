/*
 * Pins down how loose JSON values become integers. getAsInt and getAsUInt read the number at the
 * front of a value's text and give a default, or throw when a name is passed, for falsy values;
 * toInt wants the whole text to be a number; isBeyondInt looks at JSON numbers alone.
 */
#include "utils/ConvertHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {
// A typed null pointer picks the pointer overload; a bare nullptr could also become a JSON null.
const json* absent = nullptr;
}

TEST(ConvertHelper, GetAsIntReadsTheIntegerAtTheFrontOfTheText) {
    struct Case {
        json value;
        int expected;
    };
    // Falsiness is tested on the value, before its text is read: the number 0 gives 42, the text
    // "0" gives 0. Wrapping is modulo 2^32, so 4294967297 leaves 1 and 4294967295 becomes -1.
    const Case cases[] = {
        {"15", 15},
        {15.9, 15},
        {"15 apples", 15},
        {"  -7", -7},
        {"+8x", 8},
        {-3.9, -3},
        {"12.7", 12},
        {"apples", 0},
        {"0", 0},  // a text "0" is not falsy, and reads 0
        {true, 0},
        {1e21, 1},  // its text is "1e+21"
        {json::array({12, 3}), 12},
        {json::object(), 0},
        {4294967297.0, 1},  // wrapped to 32 bits
        {json::parse("4294967295"), -1},
        // Falsy values give the default.
        {nullptr, 42},
        {0, 42},
        {0.0, 42},
        {"", 42},
        {false, 42},
        {std::numeric_limits<double>::quiet_NaN(), 42},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertHelper::getAsInt(c.value, 42), c.expected) << c.value.dump();
    EXPECT_EQ(ConvertHelper::getAsInt(absent, 42), 42);
}

TEST(ConvertHelper, UnsignedWrapsAndNamedConversionsThrow) {
    // -1 wraps to 2^32 - 1; in the next line the leading -2 is read first and then wraps.
    EXPECT_EQ(ConvertHelper::getAsUInt(json(-1)), 4294967295u);
    EXPECT_EQ(ConvertHelper::getAsUInt(json("-2 cats")), 4294967294u);
    EXPECT_EQ(ConvertHelper::getAsUInt(json(7.5)), 7u);
    EXPECT_EQ(ConvertHelper::getAsUInt(json(nullptr), 3), 3u);

    // Turns the outcome into text, so one comparison checks both that the call throws and what it
    // says.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const ConvertHelper::ConvertError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // A name turns the default into an error. Null adds no brackets, 0 adds [0] and an absent
    // value adds [undefined].
    EXPECT_EQ(message([] { ConvertHelper::getAsInt(json(nullptr), 0, "id"); }),
              "Error converting parameter id");
    EXPECT_EQ(message([] { ConvertHelper::getAsUInt(json(0), 0, "episode"); }),
              "Error converting parameter episode[0]");
    EXPECT_EQ(message([] { ConvertHelper::getAsUInt(absent, 0, "episode"); }),
              "Error converting parameter episode[undefined]");
    EXPECT_EQ(message([] { ConvertHelper::getAsInt(json(""), 5, ""); }), "no error");  // no name, no error
    EXPECT_EQ(ConvertHelper::getAsInt(json("9"), 0, "id"), 9);
}

TEST(ConvertHelper, ArraysAndWholeNumberReads) {
    using V = std::vector<int>;
    EXPECT_EQ(ConvertHelper::getAsArrayInt(json::parse(R"(["1", 2.5, "3"])")), V({1, 2, 3}));
    EXPECT_EQ(ConvertHelper::getAsArrayInt(json::array()), V());
    // No list gives nullopt, or the default if there is one, which keeps it apart from an empty
    // list. Elements that cannot be read count 0, and a plain number gives an empty list.
    EXPECT_EQ(ConvertHelper::getAsArrayInt(json(nullptr)), std::nullopt);
    EXPECT_EQ(ConvertHelper::getAsArrayInt(absent, V{9}), V{9});
    EXPECT_EQ(ConvertHelper::getAsArrayInt(json::parse("[null, \"x\", -4]")), V({0, 0, -4}));
    EXPECT_EQ(ConvertHelper::getAsArrayInt(json(5)), V());

    // int() of a value, as the tile map reads its codes: the whole text is the number.
    struct Case {
        json value;
        int expected;
    };
    // Unlike getAsInt, trailing words spoil the number ("12 apples" gives 0), while exponents and
    // hexadecimal are understood.
    const Case cases[] = {{"3", 3},        {1001.0, 1001}, {"12.7", 12},         {"1e3", 1000},
                          {" 7 ", 7},      {"0x10", 16},   {"12 apples", 0},     {"", 0},
                          {true, 0},       {nullptr, 0},   {-3.9, -3},           {"-2", -2},
                          {"Infinity", 0}, {"inf", 0},     {json::array({1}), 0}};
    for (const Case& c : cases) EXPECT_EQ(ConvertHelper::toInt(c.value), c.expected) << c.value.dump();
}

TEST(ConvertHelper, NumbersBeyondTheIntRange) {
    // The fraction is cut before the range is checked: 2147483647.9 becomes 2147483647 and still
    // fits, 2147483648.0 does not. NaN counts as beyond.
    const std::pair<json, bool> cases[] = {
        {json(2147483647), false},    {json(-2147483648LL), false}, {json(2147483647.9), false},
        {json(-2147483648.9), false}, {json(2147483648LL), true},   {json(-2147483649LL), true},
        {json(2147483648.0), true},   {json(4294967295ULL), true},  {json(1e300), true},
        {json(std::nan("")), true},   {json("99999999999"), false},  // texts are not numbers here
        {json(true), false},          {json(nullptr), false},
    };
    for (const auto& [v, beyond] : cases) EXPECT_EQ(ConvertHelper::isBeyondInt(v), beyond) << v;
}
