/*
 * Pins down the numbers that seeded and scripted random sources give, and that Random::Scope
 * installs a source only for its own lifetime.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Random, SeededSourceIsReproducibleAndInRange) {
    SeededRandom a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const double x = a.next01();
        EXPECT_EQ(x, b.next01());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
}

TEST(Random, MappingIsTheTopFiftyThreeBits) {
    std::mt19937_64 raw(7);
    SeededRandom r(7);
    const uint64_t x = raw();
    // A double holds 53 bits exactly, so nothing is rounded and the largest result stays below 1.
    EXPECT_EQ(r.next01(), static_cast<double>(x >> 11) * 0x1p-53);
}

TEST(Random, ScriptedSourceCountsDrawsAndScopeRestores) {
    auto script = std::make_shared<ScriptedRandom>(std::vector<double>{0.25, 0.5});
    {
        Random::Scope scope(script);
        EXPECT_EQ(Random::next01(), 0.25);
        EXPECT_EQ(Random::nextInt(10), 5);
        EXPECT_FALSE(script->exhausted());
        // Past its two values the script gives 0.0, and that draw counts as the third.
        EXPECT_EQ(Random::next01(), 0.0);
        EXPECT_TRUE(script->exhausted());
    }
    EXPECT_EQ(script->draws(), 3u);
    EXPECT_NE(&Random::source(), script.get());
}
