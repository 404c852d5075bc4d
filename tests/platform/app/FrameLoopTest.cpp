#include <gtest/gtest.h>

#include "platform/app/FrameLoop.h"
#include "platform/display/Quad.h"

using namespace platform;

TEST(FrameLoop, SixtyStepsMakeExactlyOneSecondAndStallsAreCapped) {
    ManualTime time;
    FrameLoop loop(time, 60);
    loop.maxCatchUp = 100;
    time.advanceMicros(999'999);
    EXPECT_EQ(loop.tick(), 59);
    time.advanceMicros(1);
    EXPECT_EQ(loop.tick(), 1);
    EXPECT_EQ(loop.loopMicros(), 1'000'000);
    EXPECT_EQ(loop.juggler().elapsedMicros(), 1'000'000);

    loop.maxCatchUp = 5;
    time.advanceMs(10'000);
    EXPECT_EQ(loop.tick(), 5);
    EXPECT_EQ(loop.tick(), 0);
    EXPECT_EQ(loop.microsToNextStep(), 16'666);
}

TEST(FrameLoop, DeactivationHaltsTheGlobalClockButNotRuntimeTimers) {
    Clocks::reset();
    ManualTime time;
    FrameLoop loop(time, 60);
    int delayed = 0, ticks = 0, steps = 0;
    loop.onStep = [&](int64_t) { ++steps; };
    Clocks::global().delayedCall(1.0, [&] { ++delayed; });
    Clocks::runtime().everyMs(500, 0, [&] { ++ticks; });

    loop.setActive(false);
    loop.step(120);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(steps, 0);

    loop.setActive(true);
    loop.step(59);
    EXPECT_EQ(delayed, 0);
    loop.step(1);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(steps, 60);
}

TEST(FrameLoop, InstallsItsClocksForItsLifetime) {
    Clocks::reset();
    ManualTime time;
    {
        FrameLoop loop(time);
        EXPECT_EQ(&Clocks::global(), static_cast<DelayedCalls*>(&loop.juggler()));
        EXPECT_EQ(&Clocks::runtime(), &loop.runtime());
        EXPECT_EQ(Juggler::global(), &loop.juggler());
    }
    EXPECT_EQ(Juggler::global(), nullptr);
    EXPECT_EQ(&Clocks::global(), static_cast<DelayedCalls*>(&Clocks::manualGlobal()));
}

// A loop with nothing to animate sleeps until its next timer and then runs every step of the sleep, so
// that timers and delayed calls keep their time however long it slept.
TEST(FrameLoop, ASleepingLoopWakesForItsNextTimerAndCatchesUpOnTheWholeSleep) {
    Clocks::reset();
    ManualTime time;
    FrameLoop loop(time, 60);
    EXPECT_FALSE(loop.animating());
    EXPECT_EQ(loop.microsToNextCall(), -1);
    int fired = 0, delayed = 0;
    loop.runtime().afterMs(10'000, [&] { ++fired; });
    loop.juggler().delayedCall(0.5, [&] { ++delayed; });
    EXPECT_EQ(loop.microsToNextCall(), 500'000);
    // While inactive the juggler's calls wait: only the runtime timer can wake the loop.
    loop.setActive(false);
    EXPECT_EQ(loop.microsToNextCall(), 10'000'000);
    time.advanceMicros(loop.microsToNextCall());
    EXPECT_EQ(loop.catchUp(), 600);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(delayed, 0);
    loop.setActive(true);
    // A call due between two steps runs in the step that ends after it.
    loop.runtime().afterMs(20, [&] { ++fired; });
    EXPECT_EQ(loop.microsToNextCall(), 33'333);
    time.advanceMicros(33'332);
    EXPECT_EQ(loop.catchUp(), 1);
    EXPECT_EQ(fired, 1);
    time.advanceMicros(1);
    EXPECT_EQ(loop.catchUp(), 1);
    EXPECT_EQ(fired, 2);

    auto box = std::make_unique<Quad>(1.f, 1.f);
    loop.juggler().tween(box.get(), 1.0)->moveTo(1, 1);
    EXPECT_TRUE(loop.animating());
    loop.setActive(false);
    EXPECT_FALSE(loop.animating());
}
