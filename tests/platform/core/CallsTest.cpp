/*
 * Moves CallQueue's clock by hand and checks when, in what order and how often the scheduled calls
 * run. Calls that fall due run inside the advance that reaches them, so the counters and strings
 * they capture can be checked right after it. CallHandle cancels a call or tells whether it is
 * still to come, and LifeToken ties a callback to the life of its owner.
 */
#include "platform/core/Calls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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
    // The due moment itself counts: nothing ran at 99 ms, both 0.1 s calls run at 100 ms.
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
    // One advance covers both calls. Inside each, the clock reads that call's due time and not the
    // advance's end, so the inner one lands at 300000 + 300000 microseconds.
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
    // A count of 0 repeats without end. The handle is declared beforehand so that the callback can
    // cancel its own repetition, here in its fifth run.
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
        // The token dies at the end of this block while the queue still holds the call, which must
        // then do nothing.
        q.delayedCall(0.1, token.guard([&] { ++fired; }));
    }
    q.advance(1);
    EXPECT_EQ(fired, 0);
    platform::LifeToken live;
    q.delayedCall(0.1, live.guard([&] { ++fired; }));
    q.advance(1);
    EXPECT_EQ(fired, 1);
}

TEST(CallQueue, NextTurnWaitsForTheNextAdvanceHoweverLongTheRunningOneIs) {
    CallQueue q;
    std::vector<int> turns;
    int turn = 0;
    // A chain of next-turn calls goes one link per advance, however many microseconds it spans.
    std::function<void()> link = [&] {
        turns.push_back(turn);
        if (turns.size() < 3) q.nextTurn(link);
    };
    q.nextTurn(link);  // outside an advance: the next one
    // The loop variable is what the links record, so each advance stamps its own number; the
    // fourth shows that the chain has ended.
    for (turn = 1; turn <= 4; ++turn) q.advanceMs(1000);
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 3}));
    // Calls due within the running advance still run in it.
    std::string order;
    q.delayedCall(0.001, [&] {
        q.nextTurn([&] { order += "n"; });
        q.afterMs(0, [&] { order += "a"; });
    });
    q.advanceMs(500);
    EXPECT_EQ(order, "a");
    q.advanceMs(1);
    EXPECT_EQ(order, "an");
}

// Delays past the end of the clock's range wait for ever instead of wrapping round to the past.
TEST(CallQueue, DelaysTooLongToCountNeverFallDue) {
    CallQueue q;
    // A clock past zero matters: INT64_MAX microseconds fit the range by themselves, but not once
    // added to the current 5000.
    q.advanceMs(5);
    int ran = 0;
    const auto count = [&] { ++ran; };
    std::vector<CallHandle> calls = {q.delayedCall(1e300, count), q.delayedCall(1e16, count),
                                     q.afterMicros(INT64_MAX, count), q.afterMs(INT64_MAX / 10, count),
                                     q.everyMs(INT64_MAX / 10, 0, count)};
    q.advanceMs(1000);
    // The clock already stands at 1005 ms, so this advance overruns the range too, and still
    // nothing may fall due.
    q.advanceMicros(INT64_MAX);
    EXPECT_EQ(ran, 0);
    for (const auto& c : calls) EXPECT_TRUE(c.pending());
}
