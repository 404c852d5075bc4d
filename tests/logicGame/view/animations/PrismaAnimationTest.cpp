/*
 * Checks the lightning chain that removes a list of targets one after another. start() puts them
 * in random order, reports a target through the removal callback as the bolt towards it starts,
 * and calls the continuation when the last bolt has ended. With a prism the first bolt comes from
 * there; without one the first target goes at once and bolts link it to the rest, so n targets
 * take n or n - 1 bolts. A single target without a prism gets a short bolt of its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "logicGame/view/PieceFixture.h"
#include "logicGame/view/animations/PrismaAnimation.h"
#include "platform/core/Random.h"
#include "platform/tween/Juggler.h"

namespace {
// One bolt of the chain: 4 frames at 50 frames per second, in whole steps, and
// one step more.
constexpr int BOLT_MS = 4 * 1000 / 50 + 17;

// Both ids get the same number, so a test can name a target by its cell alone.
DeletedInfo target(int cell) {
    DeletedInfo d;
    d.idCell = cell;
    d.speckId = cell;
    return d;
}
}  // namespace

class PrismaAnimationTest : public PieceFixture {
  protected:
    void SetUp() override {
        PieceFixture::SetUp();
        build(R"(1 2 3 4
                 2 3 4 1
                 3 4 1 2)");
    }
    // Starts a chain with the shuffle scripted to keep the given order.
    PrismaAnimation* chain(std::vector<int> cells, platform::DisplayObject* prism = nullptr) {
        std::vector<DeletedInfo> targets;
        for (int c : cells) targets.push_back(target(c));
        // There is one scripted draw for each target. The scope lives until chain() returns, so
        // the script covers the shuffle inside start() and not the later steps.
        platform::Random::Scope order(
            std::make_shared<platform::ScriptedRandom>(std::vector<double>(cells.size(), 0.999)));
        // Removals are kept in their order, and continuations are counted rather than flagged, so
        // that a second call would show.
        return PrismaAnimation::start(
            std::move(targets), [this](const DeletedInfo& d) { removed.push_back(d.idCell); },
            [this] { ++continued; }, prism);
    }
    // Collects the plays since the last call and drops other sounds for good, so a result holds
    // just the bolts started in between.
    std::vector<std::string> lightning() {
        std::vector<std::string> out;
        for (const std::string& s : newPlays())
            if (s.rfind("Lightning", 0) == 0) out.push_back(s);
        return out;
    }
    std::vector<int> removed;
    int continued = 0;
};

TEST_F(PrismaAnimationTest, WithoutTargetsTheModelGoesOnAtOnce) {
    // The continuation runs inside start(), before any time passes. Without that call the model
    // would wait for a chain that does not exist.
    EXPECT_EQ(chain({}), nullptr);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(host->screen->numChildren(), 1) << "nothing drawn beside the moves panel";
}

TEST_F(PrismaAnimationTest, OneTargetWithoutPrismIsStruckByOneShortSilentBolt) {
    platform::Borrowed<PrismaAnimation> fx = chain({5});
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->parent(), host->screen) << "on the level screen, above the board";
    EXPECT_EQ(removed, std::vector<int>{5}) << "removed at once";
    EXPECT_EQ(continued, 0);
    const platform::MovieClip* bolt = fx->bolt();
    ASSERT_TRUE(bolt);
    // Across the centre of cell 5 (row 1, column 1).
    const platform::Point at = bolt->localToGlobal({bolt->pivotX(), bolt->pivotY()});
    const platform::Point centre = field->layer->localToGlobal({150, 150});
    EXPECT_NEAR(at.x, centre.x, 0.01);
    EXPECT_NEAR(at.y, centre.y, 0.01);
    // Half a cell long and turned to lie flat, as there is no second target for it to reach.
    EXPECT_FLOAT_EQ(bolt->scaleY() * bolt->texture().height(), 50);
    EXPECT_FLOAT_EQ(bolt->rotation(), -std::numbers::pi_v<float> / 2);
    EXPECT_TRUE(lightning().empty());
    d().stepMs(190);
    EXPECT_FALSE(fx);
    EXPECT_EQ(continued, 1);
}

TEST_F(PrismaAnimationTest, WithoutPrismTheFirstGoesAtOnceAndBoltsRunThroughTheRest) {
    platform::Borrowed<PrismaAnimation> fx = chain({0, 5, 11});
    ASSERT_TRUE(fx);
    EXPECT_EQ(removed, (std::vector<int>{0, 5})) << "the first at once, the second as its bolt starts";
    EXPECT_EQ(lightning(), std::vector<std::string>{"Lightning1"});
    // The bolt runs from the first target's centre to the second's.
    const platform::MovieClip* bolt = fx->bolt();
    const platform::Point from = field->layer->localToGlobal({50, 50}),
                          to = field->layer->localToGlobal({150, 150});
    // The texture's top edge is the bolt's start and its bottom edge the end, so the height is
    // stretched from one target to the next.
    const platform::Point start = bolt->localToGlobal({bolt->pivotX(), 0});
    const platform::Point end = bolt->localToGlobal({bolt->pivotX(), bolt->texture().height()});
    EXPECT_NEAR(start.x, from.x, 0.01);
    EXPECT_NEAR(start.y, from.y, 0.01);
    // Turned by 1.57 rather than a quarter turn: a tenth of a pixel off at the
    // far end.
    EXPECT_NEAR(end.x, to.x, 0.2);
    EXPECT_NEAR(end.y, to.y, 0.2);

    // The end of the first bolt starts the second, from cell 5 to cell 11, which removes its
    // target straight away. The model still has to wait for that bolt to end.
    d().stepMs(BOLT_MS);
    EXPECT_EQ(removed, (std::vector<int>{0, 5, 11}));
    EXPECT_EQ(lightning(), std::vector<std::string>{"Lightning2"});
    EXPECT_EQ(continued, 0);
    d().stepMs(BOLT_MS);
    EXPECT_FALSE(fx);
    EXPECT_EQ(continued, 1) << "after the second bolt's end";
    EXPECT_EQ(d().juggler().size(), 1u);
}

TEST_F(PrismaAnimationTest, FromAPrismFourBoltsCycleThroughTheThreeSounds) {
    platform::Borrowed<PrismaAnimation> fx = chain({1, 2, 7, 11}, field->getCellById(0));
    ASSERT_TRUE(fx);
    EXPECT_EQ(removed, std::vector<int>{1}) << "the first target by the first bolt, from the prism";
    std::vector<std::string> sounds = lightning();
    // The three steps start bolts two to four, and the fourth takes the first sound again. The
    // last target is gone by then, a whole bolt before the continuation.
    for (int k = 0; k < 3; ++k) {
        d().stepMs(BOLT_MS);
        for (const std::string& s : lightning()) sounds.push_back(s);
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"Lightning1", "Lightning2", "Lightning3", "Lightning1"}));
    EXPECT_EQ(removed, (std::vector<int>{1, 2, 7, 11}));
    EXPECT_EQ(continued, 0);
    d().stepMs(BOLT_MS);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(fx);
}

TEST_F(PrismaAnimationTest, TargetsOffTheBoardAreLeftOut) {
    // The board has cells 0 to 11, so -1 and 99 drop out before the bolts are chosen and are not
    // reported as removed either.
    platform::Borrowed<PrismaAnimation> fx = chain({-1, 3, 99});
    ASSERT_TRUE(fx);
    EXPECT_EQ(removed, std::vector<int>{3}) << "one target left: the short bolt";
    d().stepMs(300);
    EXPECT_EQ(continued, 1);
}

TEST_F(PrismaAnimationTest, TheBoardsTeardownEndsTheChainWithoutItsCallback) {
    platform::Borrowed<PrismaAnimation> fx = chain({0, 5, 11});
    // Cells 0 and 5 were removed as the chain started. Ending it here drops both the pending
    // removal of 11 and the continuation, and 1000 ms would have been ample for the two bolts.
    fx->destroy();
    fx.reset();
    d().stepMs(1000);
    EXPECT_EQ(removed, (std::vector<int>{0, 5}));
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(d().juggler().size(), 1u);
}

class PrismaWithoutClipTest : public PrismaAnimationTest {
  protected:
    // Withholds the bolt's clip, so the inherited chain() runs with nothing to draw and has to
    // keep time by itself.
    std::vector<std::string> withoutClips() const override { return {PrismaAnimation::CLIP}; }
};

TEST_F(PrismaWithoutClipTest, EveryTargetStillGoesAndTheModelGoesOnAfterTheNominalBolts) {
    // Makes sure that the fallback is what this test runs.
    ASSERT_EQ(Atlases::getClip(PrismaAnimation::CLIP), nullptr);
    platform::Borrowed<PrismaAnimation> fx = chain({4, 5, 6}, field->getCellById(0));
    ASSERT_TRUE(fx);
    EXPECT_EQ(removed, std::vector<int>{4});
    // Each bolt lasts the clip's nominal 8 frames at 50 frames per second, 160
    // ms, ending on the next step of the loop.
    d().stepMs(170);
    EXPECT_EQ(removed, (std::vector<int>{4, 5}));
    // 170 + 340 = 510 ms cover three bolts of 160 ms with 30 ms to spare for rounding each end up
    // to a step.
    d().stepMs(340);
    EXPECT_EQ(removed, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(fx);
    EXPECT_EQ(lightning(), (std::vector<std::string>{"Lightning1", "Lightning2", "Lightning3"}));
}
