/*
 * Stores texts, numbers, callbacks and a JSON record in WindowParams and reads them back by type,
 * including reads of a missing key and of the wrong type.
 */
#include "UI/window/WindowParams.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

TEST(WindowParamsTest, TextsNumbersAndCallbacksAreReadAsTheirCommonTypes) {
    int calls = 0;
    const std::string name = "level";
    const WindowParams p{
        {"literal", "Play"}, {"text", name}, {"count", 3L}, {"ratio", 0.5F}, {"onOk", [&] { ++calls; }}};

    EXPECT_EQ(p.value<std::string>("literal"), "Play");
    EXPECT_EQ(p.value<std::string>("text"), "level");
    EXPECT_EQ(p.value<int>("count"), 3);
    EXPECT_DOUBLE_EQ(p.value<double>("count"), 3.0);
    // 0.5 is exact in float and in double, so widening loses nothing; 0.1F would not equal 0.1.
    EXPECT_DOUBLE_EQ(p.value<double>("ratio"), 0.5);
    EXPECT_EQ(p.value<int>("missing", -1), -1);
    EXPECT_TRUE(p.call("onOk"));
    // Calling a value that is no callback reports false rather than throwing.
    EXPECT_FALSE(p.call("literal"));
    EXPECT_EQ(calls, 1);
}

TEST(WindowParamsTest, AJsonRecordIsKeptAsItIsRatherThanTurnedIntoText) {
    const nlohmann::json record = {{"id", 7}, {"name", "Anna"}};
    WindowParams p;
    p.set("friend", record);  // converting this object to a text would throw

    const auto* kept = p.get<nlohmann::json>("friend");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->at("id"), 7);
    EXPECT_EQ(p.get<std::string>("friend"), nullptr);
}
