/*
 * Throws from listeners, timed calls and the error handler itself, and checks who gets the error
 * and what still runs afterwards. The Caught fixture installs a handler that stores each message
 * in `caught`; the last test runs with none, so there the error reaches the caller of dispatch.
 */
#include "platform/core/UncaughtErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"

using platform::UncaughtErrors;

namespace {
struct Caught : ::testing::Test {
    void SetUp() override {
        UncaughtErrors::setHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                caught.push_back(x.what());
            }
        });
    }
    // The handler captures the fixture, so it must be gone before the fixture is.
    void TearDown() override { UncaughtErrors::setHandler({}); }
    std::vector<std::string> caught;
};
}  // namespace

// A faulty listener or timer is reported and the runtime goes on with the next one.
TEST_F(Caught, ListenersAndCallsAfterAFaultyOneStillRun) {
    platform::EventDispatcher<int> d;
    std::string heard;
    auto a = d.add("k", [&](int) { heard += "a"; });
    auto b = d.add("k", [&](int) { throw std::runtime_error("listener"); });
    auto c = d.add("k", [&](int) { heard += "c"; });
    d.dispatch("k", 1);
    EXPECT_EQ(heard, "ac");

    platform::CallQueue q;
    int ticks = 0;
    q.everyMs(10, 3, [&] {
        if (++ticks == 1) throw std::logic_error("tick");
    });
    // Due at 5 ms, ahead of the first tick at 10 ms, hence "once" before "tick". The tick that
    // throws keeps its repetition and runs again at 20 and 30 ms.
    q.delayedCall(0.005, [] { throw std::runtime_error("once"); });
    q.advanceMs(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(caught, (std::vector<std::string>{"listener", "once", "tick"}));
}

TEST_F(Caught, AHandlerThatThrowsIsDropped) {
    // Replaces the fixture's handler. Its own exception must not escape from advanceMs, nor keep
    // the call due at 2 ms from running.
    UncaughtErrors::setHandler([](std::exception_ptr) { throw std::runtime_error("handler"); });
    platform::CallQueue q;
    int after = 0;
    q.afterMs(1, [] { throw std::runtime_error("call"); });
    q.afterMs(2, [&] { ++after; });
    EXPECT_NO_THROW(q.advanceMs(5));
    EXPECT_EQ(after, 1);
}

// With no handler the error goes on up, as it always did, and the dispatcher still works.
TEST(UncaughtErrors, WithoutAHandlerTheErrorGoesOnUp) {
    platform::EventDispatcher<int> d;
    auto bad = d.add("k", [](int) { throw std::runtime_error("up"); });
    EXPECT_THROW(d.dispatch("k", 1), std::runtime_error);
    // The removal must work at once even though an exception cut the last dispatch short.
    bad.reset();
    EXPECT_FALSE(d.hasListeners("k"));
    EXPECT_NO_THROW(d.dispatch("k", 1));
}
