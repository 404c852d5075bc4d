/*
 * Starts the board's effects over a small still board and follows them through their lives: where
 * they stand, which clock runs them and what they leave behind. Effects are held by borrowed
 * pointers that turn null when the effect is gone, so a false pointer is how a test sees its end.
 * Conversion clips run on the level's clock, while the barrel spark, the wick and the blast of two
 * prisms run on the global one. Time moves only through stepMs(), so clock sizes and alpha can be
 * read at chosen moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "logicGame/view/PieceFixture.h"
#include "logicGame/view/animations/BarrelAnimation.h"
#include "logicGame/view/animations/BombBlowAnimation.h"
#include "logicGame/view/animations/ConvertAnimation.h"
#include "logicGame/view/animations/FlameWickAnimation.h"
#include "logicGame/view/animations/HLineBlowMovieAnimation.h"
#include "logicGame/view/animations/PrismaPrismaBlowAnimation.h"
#include "logicGame/view/animations/SuperBombBlowAnimation.h"
#include "platform/display/Disposal.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

namespace {
// 4 frames at 24 frames per second end on the 11th step of the 60 Hz loop, at 183.3 ms.
constexpr int CLIP_MS = 190;
}  // namespace

class EffectsTest : public PieceFixture {
  protected:
    // No two neighbours are equal in a row or column, so the board holds no match.
    void SetUp() override {
        PieceFixture::SetUp();
        build(R"(1 2 3 4 5
                 2 3 4 5 1
                 3 4 5 1 2)");
    }
    // Animatables on the global clock other than the level's own clock.
    size_t onGlobalClock() { return d().juggler().size() - 1; }
};

TEST_F(EffectsTest, ConversionClipStandsOverItsPieceHoldsItsEndThenFadesAway) {
    platform::Borrowed<ISpeckAnimation> fx = ConvertAnimation::start("Box", centreOf(0, 1));
    ASSERT_TRUE(fx);
    auto* clip = static_cast<ConvertAnimation*>(fx.get())->mc();
    EXPECT_EQ(fx->parent(), field->view) << "on the board, above its layers";
    EXPECT_EQ(field->view->childIndex(fx.get()), field->view->numChildren() - 1);
    // The piece's origin, the centre of cell (0, 1), in the board's coordinates.
    EXPECT_FLOAT_EQ(fx->x(), 15 + 150);
    // Cells are 100 wide and the board starts at 15, so column 1 has its centre at 15 + 100 + 50 =
    // 165 and row 0 at 15 + 50 = 65.
    EXPECT_FLOAT_EQ(fx->y(), 15 + 50);
    EXPECT_FALSE(fx->touchable());
    EXPECT_TRUE(host->clock->contains(clip));

    d().stepMs(CLIP_MS);
    ASSERT_TRUE(fx);
    EXPECT_FALSE(host->clock->contains(clip)) << "held on its last frame";
    EXPECT_EQ(clip->currentFrame(), CLIP_FRAMES - 1);
    const platform::Tween* fade = static_cast<ConvertAnimation*>(fx.get())->fade();
    ASSERT_TRUE(fade);
    // The clip ends at 183.3 ms, which makes the fade due at about 233 ms. This step reaches 224
    // ms, still too early; the next reaches 258 ms, when the fade is running.
    d().stepMs(34);
    EXPECT_FALSE(host->clock->contains(fade)) << "the fade waits 50 ms";
    EXPECT_FLOAT_EQ(clip->alpha(), 1);
    d().stepMs(34);
    EXPECT_TRUE(host->clock->contains(fade));
    d().stepMs(150);
    EXPECT_GT(clip->alpha(), 0);
    EXPECT_LT(clip->alpha(), 1);
    d().stepMs(200);
    EXPECT_FALSE(fx) << "ended itself";
    EXPECT_EQ(host->clock->size(), 0u);
}

TEST_F(EffectsTest, ConversionClipEndedInTheGapBeforeItsFadeNeverFades) {
    platform::Borrowed<ISpeckAnimation> fx = ConvertAnimation::start("RoughStone", centreOf(1, 1));
    ASSERT_TRUE(fx);
    // Other timers may already be pending, so the fade's timer is counted against this start
    // value.
    const size_t timers = d().runtime().pendingCount();
    d().stepMs(CLIP_MS);
    ASSERT_TRUE(static_cast<ConvertAnimation*>(fx.get())->fade());
    EXPECT_EQ(d().runtime().pendingCount(), timers + 1) << "the fade's 50 ms timer";
    // Ends the effect while it is on no clock and only the timer would wake it. A timer left alive
    // would later start a fade for an effect that is gone.
    fx->destroyAnimation();
    EXPECT_FALSE(fx);
    EXPECT_EQ(d().runtime().microsToNext(), -1) << "its timer is cancelled";
    d().stepMs(100);
    EXPECT_EQ(host->clock->size(), 0u) << "no fade started on the level clock";
    EXPECT_EQ(d().runtime().pendingCount(), timers);
    EXPECT_EQ(field->view->numChildren(), 1) << "only the board's layer is left";
}

TEST_F(EffectsTest, BombBlastsSitOffCentreByTheirIndexAndTheDoubleBombIsLarge) {
    platform::DisplayObject* piece = centreOf(1, 2);
    // The centre of cell (1, 2) on the board: (265, 165). The first blast is expected at (264,
    // 170), the second at (266, 159) and the double bomb's exactly on x 265.
    const float cx = 15 + 250, cy = 15 + 150;
    platform::Borrowed<BombBlowAnimation> first = BombBlowAnimation::start(piece, 1);
    platform::Borrowed<BombBlowAnimation> second = BombBlowAnimation::start(piece, 2);
    platform::Borrowed<SuperBombBlowAnimation> super = SuperBombBlowAnimation::start(piece);
    ASSERT_TRUE(first && second && super);
    EXPECT_TRUE(isClip(first->mc(), "SquareBoom1"));
    EXPECT_EQ(first->x(), cx - 1);
    EXPECT_EQ(first->y(), cy + 5);
    EXPECT_TRUE(isClip(second->mc(), "SquareBoom2"));
    EXPECT_EQ(second->x(), cx + 1);
    EXPECT_EQ(second->y(), cy - 6);
    EXPECT_TRUE(isClip(super->mc(), "SuperSquareBoom"));
    EXPECT_EQ(super->x(), cx);
    for (const ConvertAnimation* fx :
         {static_cast<ConvertAnimation*>(first.get()), static_cast<ConvertAnimation*>(super.get())})
        EXPECT_FLOAT_EQ(fx->mc()->scaleX(), 3);
}

TEST_F(EffectsTest, ConversionClipWithoutItsPicturesOrLevelShowsNothing) {
    EXPECT_EQ(ConvertAnimation::start("NoSuchClip", centreOf(0, 0)), nullptr);
    // Destroying the host also uninstalls it, so the effect finds no level; the reset in TearDown
    // then meets an empty pointer and does nothing.
    host.reset();  // no level: no level clock to play on
    EXPECT_EQ(ConvertAnimation::start("Box", centreOf(0, 0)), nullptr);
    // The one child is the board's own layer: a refused start leaves no empty container behind.
    EXPECT_EQ(field->view->numChildren(), 1);
}

TEST_F(EffectsTest, BarrelSparkShrinksAndDimsThenRestoresStepAfterStep) {
    platform::DisplayObjectContainer* holder =
        stage().addChild(std::make_unique<platform::DisplayObjectContainer>());
    platform::Borrowed<BarrelAnimation> spark = holder->addChild(ISpeckAnimation::make<BarrelAnimation>());
    auto* img = static_cast<platform::Image*>(spark->childAt(0));
    ASSERT_TRUE(shows(img, "bochka_lightnigh"));
    const float angle0 = img->rotation();
    d().stepMs(100);
    EXPECT_NE(img->rotation(), angle0) << "a new angle in every frame";
    // One leg lasts 200 ms: scale 0.9 and alpha 0.8 are reached at 200 ms, both are back to 1 at
    // 400 ms, and the shrunk size returns at 600 ms.
    d().stepMs(100);
    EXPECT_FLOAT_EQ(img->scaleX(), 0.9f);
    EXPECT_FLOAT_EQ(img->alpha(), 0.8f);
    d().stepMs(200);
    EXPECT_FLOAT_EQ(img->scaleX(), 1);
    EXPECT_FLOAT_EQ(img->alpha(), 1);
    d().stepMs(200);
    EXPECT_FLOAT_EQ(img->scaleX(), 0.9f) << "and again";
    {
        // As inside a callback, where an ended effect stays readable until the callback returns.
        platform::DisposalScope scope;
        // The borrowed pointer can turn null at the first call, so a plain one is needed to make
        // the second. Ending an effect twice must do no harm, and the scope keeps the object
        // readable until the block closes.
        BarrelAnimation* raw = spark.get();
        raw->destroyAnimation();
        raw->destroyAnimation();
    }
    EXPECT_FALSE(spark);
    EXPECT_EQ(onGlobalClock(), 0u);
    holder->dispose();
}

TEST_F(EffectsTest, WickLoopsOnTheGlobalClockUntilEnded) {
    platform::DisplayObjectContainer* holder =
        stage().addChild(std::make_unique<platform::DisplayObjectContainer>());
    platform::Borrowed<FlameWickAnimation> wick =
        holder->addChild(std::make_unique<FlameWickAnimation>(-38, 10));
    EXPECT_EQ(wick->x(), -38);
    EXPECT_EQ(wick->y(), 10);
    EXPECT_FLOAT_EQ(wick->scaleX(), 1.5f);
    ASSERT_TRUE(isClip(wick->mc(), "BombPulseAnim"));
    // 570 ms, three times the span in which a four-frame clip played once would have ended.
    d().stepMs(3 * CLIP_MS);
    EXPECT_TRUE(wick->mc()->isPlaying()) << "it loops";
    EXPECT_TRUE(d().juggler().contains(wick->mc()));
    wick->destroyAnimation();
    EXPECT_FALSE(wick);
    EXPECT_EQ(onGlobalClock(), 0u);
    holder->dispose();
}

TEST_F(EffectsTest, PrismsMeetingBlastAtTheFrameCentreAndCallBackAtTheEnd) {
    int called = 0;
    // The callback captures the counter by reference, so the counter has to outlive every blast
    // started here.
    platform::Borrowed<PrismaPrismaBlowAnimation> blast = PrismaPrismaBlowAnimation::start([&] { ++called; });
    ASSERT_TRUE(blast);
    EXPECT_EQ(blast->x(), 465);
    EXPECT_EQ(blast->y(), 465);
    EXPECT_FLOAT_EQ(blast->mc()->scaleX(), 3);
    EXPECT_FALSE(blast->touchable());
    d().stepMs(CLIP_MS);
    EXPECT_FALSE(blast);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(onGlobalClock(), 0u);

    // One still running when the board goes ends with it, without its callback.
    blast = PrismaPrismaBlowAnimation::start([&] { ++called; });
    ASSERT_TRUE(blast);
    // The blast stands on the board and is destroyed with it. Its clip must leave the global clock
    // as well, or the next step would advance a dead object.
    field.reset();
    EXPECT_FALSE(blast);
    d().stepMs(CLIP_MS);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(onGlobalClock(), 0u);
    // Without a board to stand on, the callback comes at once.
    EXPECT_EQ(PrismaPrismaBlowAnimation::start([&] { ++called; }), nullptr);
    // The count goes from 1 to 2 without any time passing, so whoever waits for the callback goes
    // on even when there is nothing to show.
    EXPECT_EQ(called, 2);
}
