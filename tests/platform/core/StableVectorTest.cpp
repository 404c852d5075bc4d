#include "platform/core/StableVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::StableVector;

// Elements live in segments of doubling size: an element's address must survive every later
// append, and the index arithmetic must hold on both sides of each segment's edge.
TEST(StableVector, AppendsWithoutMovingAndIndexesAcrossSegments) {
    StableVector<std::string> v;
    std::vector<const std::string*> addresses;
    for (int i = 0; i < 1000; ++i) {
        // Long enough to live on the heap: a moved string would change its buffer.
        addresses.push_back(&v.emplace_back(std::string(24, 'x') + std::to_string(i)));
    }
    ASSERT_EQ(v.size(), 1000u);
    for (const size_t i :
         {size_t{0}, size_t{15}, size_t{16}, size_t{47}, size_t{48}, size_t{111}, size_t{112}, size_t{999}}) {
        EXPECT_EQ(&v[i], addresses[i]) << i;
        EXPECT_EQ(v[i], std::string(24, 'x') + std::to_string(i)) << i;
    }
    size_t n = 0;
    for (const std::string& s : v) EXPECT_EQ(&s, addresses[n++]);
    EXPECT_EQ(n, v.size());
    EXPECT_EQ(&v.back(), addresses.back());
}

TEST(StableVector, DestroysEachElementOnceAndAppendsAgainAfterAClear) {
    auto alive = std::make_shared<int>(0);
    struct Counted {
        std::shared_ptr<int> count;
        explicit Counted(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
        ~Counted() { --*count; }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
    };
    {
        StableVector<Counted> v;
        for (int i = 0; i < 100; ++i) v.emplace_back(alive);
        EXPECT_EQ(*alive, 100);
        v.clear();
        EXPECT_EQ(*alive, 0);
        EXPECT_TRUE(v.empty());
        for (int i = 0; i < 40; ++i) v.emplace_back(alive);
        EXPECT_EQ(v.size(), 40u);
    }
    EXPECT_EQ(*alive, 0);
}
