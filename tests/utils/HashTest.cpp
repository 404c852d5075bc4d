/*
 * Checks how a hash treats a null value: the key counts in length and getKey finds it, yet hasKey
 * denies it and setKeyIfEmpty fills it.
 */
#include "utils/Hash.h"

#include <gtest/gtest.h>

TEST(Hash, AKeySetToNullCountsAsUnset) {
    auto h = Hash<std::string>::from_object(nlohmann::json::parse(R"({"a": null, "b": 2})"));
    EXPECT_EQ(h.length(), 2u);
    EXPECT_FALSE(h.hasKey("a"));
    EXPECT_NE(h.getKey("a"), nullptr);
    EXPECT_EQ(h.getKey("c"), nullptr);
    h.setKeyIfEmpty("a", 1);
    h.setKeyIfEmpty("b", 3);
    EXPECT_EQ(*h.getKey("a"), 1);
    EXPECT_EQ(*h.getKey("b"), 2);
    EXPECT_EQ(h.getOrSet("c", 4), 4);
    // The first call stored 4, so the second default is ignored.
    EXPECT_EQ(h.getOrSet("c", 5), 4);
    EXPECT_TRUE(h.removeKey("c"));
    EXPECT_FALSE(h.hasKey("c"));

    // Object keys compare by identity.
    auto x = std::make_shared<int>(1), y = std::make_shared<int>(1);
    // Both pointers hold 1, but they are different objects.
    Hash<std::shared_ptr<int>, int> byObject;
    byObject.setKey(x, 10);
    EXPECT_TRUE(byObject.hasKey(x));
    EXPECT_FALSE(byObject.hasKey(y));
}
