#include "platform/core/Calls.h"

#include <gtest/gtest.h>

#include <string>

using platform::CallHandle;
using platform::CallQueue;

TEST(CallQueue, RunsInDueOrderThenCreationOrder) {
    CallQueue q;
    std::string order;
    q.delayedCall(0.3, [&] { order += "c"; });
    q.delayedCall(0.1, [&] { order += "a"; });
    q.delayedCall(0.1, [&] { order += "b"; });
    q.advanceMs(99);
    EXPECT_EQ(order, "");
    q.advanceMs(1);
    EXPECT_EQ(order, "ab");
    q.advanceMs(200);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(q.pendingCount(), 0u);
}

TEST(CallQueue, CallMadeInsideACallIsDueFromThatMoment) {
    CallQueue q;
    std::vector<int64_t> at;
    q.delayedCall(0.3, [&] {
        at.push_back(q.nowMicros());
        q.delayedCall(0.3, [&] { at.push_back(q.nowMicros()); });
    });
    q.advance(1.0);
    EXPECT_EQ(at, (std::vector<int64_t>{300000, 600000}));
    EXPECT_EQ(q.nowMicros(), 1000000);
}

TEST(CallQueue, CancelAndRepeat) {
    CallQueue q;
    int fired = 0, ticks = 0;
    CallHandle h = q.delayedCall(0.5, [&] { ++fired; });
    EXPECT_TRUE(h.pending());
    h.cancel();
    EXPECT_FALSE(h.pending());
    CallHandle t = q.everyMs(1000, 3, [&] { ++ticks; });
    q.advanceMs(10000);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(t.pending());

    int forever = 0;
    CallHandle f;
    f = q.everyMs(100, 0, [&] {
        if (++forever == 5) f.cancel();
    });
    q.advanceMs(10000);
    EXPECT_EQ(forever, 5);
}

TEST(CallQueue, ClearCancelsEverything) {
    CallQueue q;
    int fired = 0;
    auto h = q.delayedCall(0.1, [&] { ++fired; });
    q.clear();
    q.advance(1);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(h.pending());
}

TEST(LifeToken, GuardedCallbackIsInertOnceOwnerIsGone) {
    CallQueue q;
    int fired = 0;
    {
        platform::LifeToken token;
        q.delayedCall(0.1, token.guard([&] { ++fired; }));
    }
    q.advance(1);
    EXPECT_EQ(fired, 0);
    platform::LifeToken live;
    q.delayedCall(0.1, live.guard([&] { ++fired; }));
    q.advance(1);
    EXPECT_EQ(fired, 1);
}
