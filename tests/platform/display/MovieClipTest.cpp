/*
 * Drives a MovieClip through a Juggler with hand-picked time steps and checks the frame shown, the
 * COMPLETE count and the juggler's contents. Time reaches a clip only after it is added to the
 * juggler. The second test frees the clip from inside its own COMPLETE event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/tween/Juggler.h"

using namespace platform;

namespace {
// Frame i is a white square i + 1 pixels wide, so a clip's width reveals which frame it shows.
std::vector<Texture> frames(int n) {
    std::vector<Texture> out;
    for (int i = 0; i < n; ++i) {
        std::vector<uint8_t> px(size_t(4 * (i + 1) * (i + 1)), 255);
        out.push_back(Texture::fromPixels(i + 1, i + 1, px.data()));
    }
    return out;
}
}  // namespace

TEST(MovieClip, PlaysOnlyOnAClockAndCompletesHoldingItsLastFrame) {
    Stage stage(10, 10);
    auto* clip = stage.addChild(std::make_unique<MovieClip>(frames(4), 10.f));
    clip->setLoop(false);
    int completes = 0;
    auto sub = clip->on(Event::COMPLETE, [&](const Event&) { ++completes; });
    Juggler j;
    j.advanceTime(1);
    EXPECT_EQ(clip->currentFrame(), 0);

    j.add(*clip);
    j.advanceTime(0.25);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->width(), 3);  // each frame brings its size
    // 0.25 + 0.15 reaches the full 0.4 s of four frames at 10 per second.
    j.advanceTime(0.15);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip->isComplete());
    j.advanceTime(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 3);

    clip->play();  // a completed clip starts again
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->setLoop(true);
    // 17 steps of 0.05 make 0.85 s: two whole loops of 0.4 s, adding two completes to the earlier
    // one, and 0.05 s into frame 0.
    for (int i = 0; i < 17; ++i) j.advanceTime(0.05);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(clip->currentFrame(), 0);

    clip->dispose();
    EXPECT_FALSE(j.contains(clip));
}

TEST(MovieClip, ClipFreedByItsOwnCompleteListenerLeavesTheJugglerSound) {
    Stage stage(10, 10);
    auto* clip = stage.addChild(std::make_unique<MovieClip>(frames(2), 10.f));
    clip->setLoop(false);
    // The local owner destroys the clip as the listener returns, while the juggler is still inside
    // advanceTime.
    auto sub = clip->on(Event::COMPLETE, [&](const Event&) { auto gone = clip->removeFromParent(); });
    Juggler j;
    j.add(*clip);
    int after = 0;
    j.delayedCall(0.1, [&] { ++after; });
    j.advanceTime(0.25);
    EXPECT_EQ(stage.numChildren(), 0);
    EXPECT_EQ(j.size(), 0u);
    EXPECT_EQ(after, 1);  // the rest of the step still ran
}
