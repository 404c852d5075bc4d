/*
 * Checks easing curves, tweens, delayed calls and nested jugglers on a simulated clock. Time moves
 * only when a test advances a juggler, which passes it on to the tweens and jugglers it holds, so
 * the results do not depend on the machine's speed. Each test then reads the targets, the
 * callbacks' traces and what the juggler still holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/tween/Juggler.h"

using namespace platform;

namespace {
// Steps of a 60 fps loop, 16666 and 16667 us as the frame loop makes them.
struct Frames {
    // The count k runs on across calls, so rounding errors do not add up: the steps are 16666,
    // 16667, 16667 and so on, and 60 of them make exactly 1000000 us.
    Juggler& j;
    int64_t k = 0;
    void operator()(int n) {
        for (int i = 0; i < n; ++i, ++k) j.advanceMicros((k + 1) * 1000000 / 60 - k * 1000000 / 60);
    }
};
}  // namespace

TEST(Transitions, PennerCurvesAtFixedTimes) {
    struct Case {
        Transition fn;
        double t;
        double expected;
    };
    // The plain curves are cubic: 0.5 cubed is 0.125, and easing out mirrors it to 0.875. The back
    // curves go below 0 or above 1 on the way.
    const Case cases[] = {
        {Transitions::linear, 0.3, 0.3},
        {Transitions::easeIn, 0.5, 0.125},
        {Transitions::easeOut, 0.5, 0.875},
        {Transitions::easeInOut, 0.25, 0.0625},
        {Transitions::easeInBack, 0.5, -0.0876975},
        {Transitions::easeOutBack, 0.5, 1.0876975},
        {Transitions::easeOutBack, 0.8, 1.0464506},
        {Transitions::easeInOutBack, 0.75, 1.0438488},
        {Transitions::easeOutBounce, 0.5, 0.765625},
        {Transitions::easeOutBounce, 0.9, 0.988125},
        {Transitions::easeInBounce, 0.5, 0.234375},
        {Transitions::easeInBounce, 0.2, 0.06},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.fn(c.t), c.expected, 1e-6) << "t=" << c.t;
    // Even curves that overshoot or bounce must start at 0 and end at 1, or a tween would miss its
    // end value.
    for (Transition fn : {Transitions::easeOutBack, Transitions::easeInBounce, Transitions::easeInOutBack}) {
        EXPECT_NEAR(fn(0), 0, 1e-12);
        EXPECT_NEAR(fn(1), 1, 1e-12);
    }
    EXPECT_EQ(Transitions::byName("easeOutBounce"), Transitions::easeOutBounce);
    // An unknown name falls back to linear.
    EXPECT_EQ(Transitions::byName("nonsense"), Transitions::linear);
}

TEST(Juggler, TweenEndsOnTheStepThatReachesItsTimeAndRunsCallbacksInOrder) {
    Juggler j;
    Frames frames{j};
    Quad q(10, 10);
    q.setX(100);
    std::string log;
    // 0.1 s of delay and 0.4 s of movement take 30 frames, split below as 6 + 12 + 11 + 1.
    auto tw = j.tween(&q, 0.4, Transitions::easeOutBack);
    tw->moveTo(200, 50).fadeTo(0).setDelay(0.1);
    tw->onStart = [&] { log += "s"; };
    tw->onUpdate = [&] { log += "u"; };
    tw->onComplete = [&] { log += "c"; };

    frames(6);  // exactly the delay: nothing moved yet
    EXPECT_EQ(log, "");
    EXPECT_EQ(q.x(), 100);
    q.setX(0);  // the start values are read when the delay has passed
    // 12 frames are 0.2 s, half the duration, measured from the new x of 0.
    frames(12);
    EXPECT_NEAR(q.x(), 200 * Transitions::easeOutBack(0.5), 1e-3);
    frames(11);
    EXPECT_FALSE(tw->isComplete());
    frames(1);
    EXPECT_TRUE(tw->isComplete());
    EXPECT_EQ(q.x(), 200);
    EXPECT_EQ(q.y(), 50);
    EXPECT_EQ(q.alpha(), 0);
    // One start, an update for each of the 24 frames after the delay, then the completion.
    EXPECT_EQ(log, "s" + std::string(24, 'u') + "c");
    frames(1);
    EXPECT_EQ(j.size(), 0u);
}

TEST(Juggler, ChainedTweenStartsWithTheTimeLeftOver) {
    Juggler j;
    Quad q(1, 1);
    // Made outside the juggler, this tween gets its time only once the first one hands over.
    auto second = std::make_shared<Tween>(&q, 0.5);
    second->animate(Tween::Property::Y, 100);
    auto first = j.tween(&q, 0.5);
    first->animate(Tween::Property::X, 10);
    first->nextTween = second;
    // The first tween uses 0.5 s, and the 0.25 s left over take the second halfway, to 50.
    j.advanceTime(0.75);
    EXPECT_EQ(q.x(), 10);
    EXPECT_NEAR(q.y(), 50, 1e-4);
    j.advanceTime(0.25);
    EXPECT_EQ(q.y(), 100);
    EXPECT_TRUE(second->isComplete());
}

TEST(Juggler, DisposedTargetLosesItsTweensAndIsNeverWrittenAgain) {
    Juggler j;
    Frames frames{j};
    Stage stage(10, 10);
    auto* q = stage.addChild(std::make_unique<Quad>(1.f, 1.f));
    bool completed = false;
    auto tw = j.tween(q, 1.0);
    tw->moveTo(100, 100);
    tw->onComplete = [&] { completed = true; };
    // The object disposes itself from inside its own tween's update.
    tw->onUpdate = [&] {
        if (q->x() > 40) q->dispose();
    };
    // The target passes 40 around frame 25 of 60, so frames remain in which a tween still held
    // would go on updating.
    frames(40);
    EXPECT_FALSE(j.containsTweens(q));
    EXPECT_EQ(j.size(), 0u);
    EXPECT_FALSE(completed);
    EXPECT_EQ(stage.numChildren(), 0);

    // removeTweens stops a live object's tweens without completing them.
    auto* r = stage.addChild(std::make_unique<Quad>(1.f, 1.f));
    j.tween(r, 1.0)->moveTo(5, 5);
    j.tween(r, 1.0)->fadeTo(0);
    EXPECT_TRUE(j.containsTweens(r));
    j.removeTweens(r);
    // Long enough for both tweens to have finished, had they not been removed.
    frames(60);
    EXPECT_EQ(r->x(), 0);
    EXPECT_EQ(r->alpha(), 1);
}

TEST(Juggler, NestedClockAdvancesWithItsParentAndPurgeDropsAllOfIt) {
    Juggler global;
    Frames frames{global};
    auto level = std::make_shared<Juggler>();
    global.add(level);
    Quad q(1, 1);
    int calls = 0;
    level->tween(&q, 1.0)->moveTo(60, 0);
    level->delayedCall(0.5, [&] { ++calls; });
    // A cancelled call that ran all the same would add 100 and stand out in the count.
    CallHandle cancelled = level->delayedCall(0.25, [&] { calls += 100; });
    cancelled.cancel();
    // 30 frames are 0.5 s: the move is halfway and the first call is due on the last step.
    frames(30);
    EXPECT_NEAR(q.x(), 30, 1e-3);
    EXPECT_EQ(calls, 1);

    level->delayedCall(0.2, [&] { ++calls; });
    // Purging drops the running tween and the waiting call, but the level itself stays in its
    // parent.
    level->purge();
    frames(60);
    EXPECT_NEAR(q.x(), 30, 1e-3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(level->size(), 0u);
    EXPECT_TRUE(global.contains(level.get()));

    // A borrowed clock that is destroyed simply drops out of its parent.
    {
        Juggler scoped;
        global.add(scoped);
        EXPECT_TRUE(global.contains(&scoped));
    }
    // Advancing after the borrowed juggler is gone must not reach it; only the level is left.
    frames(1);
    EXPECT_EQ(global.size(), 1u);
}

// A juggler held by another counts as ambient only while everything it holds is and no call of its
// own waits: its calls must run on time.
TEST(Juggler, IsAmbientOnlyWhileAllItHoldsIs) {
    Juggler top;
    EXPECT_TRUE(top.onlyAmbient());
    Quad target(4, 4);
    auto pulse = top.tween(&target, 1);
    pulse->setAmbient(true);
    auto level = std::make_shared<Juggler>();
    top.add(level);
    EXPECT_TRUE(top.onlyAmbient());
    level->delayedCall(0.5, [] {});
    EXPECT_FALSE(top.onlyAmbient());
    // 0.6 s runs the call, while the ambient pulse of 1 s is still going.
    top.advanceTime(0.6);
    EXPECT_TRUE(top.onlyAmbient());
    // A tween is not ambient unless it is marked so.
    level->tween(&target, 1)->moveTo(5, 5);
    EXPECT_FALSE(top.onlyAmbient());
    top.advanceTime(1.1);
    EXPECT_TRUE(top.onlyAmbient());
    // Calls of the juggler itself are the loop's to wait for.
    top.delayedCall(0.5, [] {});
    EXPECT_TRUE(top.onlyAmbient());
    // The two answers differ here: onlyAmbient() leaves out the juggler's own waiting call, and
    // ambient() counts it.
    EXPECT_FALSE(top.ambient());
}
