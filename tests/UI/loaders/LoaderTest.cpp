/*
 * Steps the fixture's clock by hand and checks when the loaders appear, turn, call back and go
 * away. A button placed on the stage before any loader serves as the probe: its click count stands
 * still while an overlay takes the touches and rises once the overlay is gone. SimpleLoaderView
 * and InGameLoaderAnimation are reached through static calls and keep their state between them, so
 * both are reset after each test; LoaderAnimation and BlockCoinsScreen are built directly on the
 * stage.
 */
#include <cmath>
#include <numbers>

#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/loaders/BlockCoinsScreen.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/loaders/LoaderAnimation.h"
#include "UI/loaders/SimpleLoaderView.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "support/UiFixture.h"

using platform::Point;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

class LoaderTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        picture("loader", 64, 64);
        picture("finish_lv_star_chest", 120, 100);
        picture("star_lightning_2", 30, 30);
        picture("btn_green_normal", 200, 60);
        button = stage().addChild(std::make_unique<BaseButton>("", [this] { ++clicks; }));
        button->setPosition(100, 100);
    }
    // The static loaders are reset before the base fixture is torn down; a key or a registered
    // loader left behind would carry over into the next test.
    void TearDown() override {
        SimpleLoaderView::reset();
        InGameLoaderAnimation::reset();
        UiFixture::TearDown();
    }
    // Counts direct children of the stage, so a released loader that is still waiting or fading is
    // included although registered() no longer returns it.
    int loadersOnStage() {
        int n = 0;
        for (int i = 0; i < stage().numChildren(); ++i)
            n += dynamic_cast<InGameLoaderAnimation*>(stage().childAt(i)) ? 1 : 0;
        return n;
    }
    // The spinner's angle in [0, 2 pi).
    static float angle(const LoaderAnimation* l) {
        // A negative rotation is moved up by one turn, so -pi/2 reads as 3 pi/2 and angles can be
        // compared as they grow.
        const float r = l->spinner()->rotation();
        return r < 0 ? r + 2 * PI : r;
    }

    BaseButton* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(LoaderTest, ShortWaitBlocksTouchesAndNeverShowsTheSpinner) {
    SimpleLoaderView::show("level/save");
    ASSERT_TRUE(SimpleLoaderView::isShown());
    const LoaderAnimation* veil = SimpleLoaderView::spinner();
    EXPECT_FLOAT_EQ(veil->veil()->alpha(), 0);
    EXPECT_FLOAT_EQ(veil->veil()->quadWidth(), 640);
    d().tap(button);
    // 33 steps of 30 ms make 990 ms, well short of the 1.5 s delay, so the spinner must stay at
    // alpha 0 at each step.
    for (int ms = 0; ms < 990; ms += 30) {
        d().stepMs(30);
        ASSERT_FLOAT_EQ(veil->spinner()->alpha(), 0) << ms;
    }
    d().tap(button);
    EXPECT_EQ(clicks, 0) << "the invisible veil takes the touches";
    SimpleLoaderView::hide("level/save");
    EXPECT_FALSE(SimpleLoaderView::isShown());
    // Runs past the moment the spinner would have started, so a timer left over from the hidden
    // loader would show up here.
    d().stepMs(2000);
    d().tap(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(LoaderTest, VeilStaysUntilTheLastKeyIsReleased) {
    SimpleLoaderView::show("me/common");
    SimpleLoaderView::show("sn_login");
    SimpleLoaderView::show("sn_login");  // held once
    // Keys are held as a set, not counted: the second "sn_login" adds nothing, and one hide of it
    // is enough later on.
    EXPECT_EQ(SimpleLoaderView::keys().size(), 2u);
    SimpleLoaderView::hide("never_shown");
    // The 1500 ms delay plus the 200 ms fade-in, after which the spinner is fully opaque.
    d().stepMs(1500 + 200);
    const LoaderAnimation* spinner = SimpleLoaderView::spinner();
    EXPECT_FLOAT_EQ(spinner->spinner()->alpha(), 1);

    SimpleLoaderView::hide("me/common");
    EXPECT_EQ(SimpleLoaderView::spinner(), spinner) << "the same spinner goes on";
    const float before = angle(spinner);
    d().stepMs(250);
    // The spinner starts near 2 pi/5 and covers the remaining four fifths of the turn in one
    // second, so 250 ms adds about 1.26 rad. That is above the 1 asked for and does not wrap past
    // 2 pi.
    EXPECT_GT(angle(spinner), before + 1) << "it keeps turning";
    d().tap(button);
    EXPECT_EQ(clicks, 0);

    SimpleLoaderView::hide("sn_login");
    EXPECT_FALSE(SimpleLoaderView::isShown());
    d().stepFrames(1);
    d().tap(button);
    EXPECT_EQ(clicks, 1);
}

// The 1.5 s wait is a runtime timer and runs on while the application is away; the fade-in is on the
// display clock, which waits for the application to come back.
TEST_F(LoaderTest, SpinnerDelayPassesWhileTheApplicationIsDeactivated) {
    SimpleLoaderView::show("level/list");
    const LoaderAnimation* l = SimpleLoaderView::spinner();
    d().deactivate();
    d().stepMs(1600);
    // The timer has fired during the 1600 ms away, but alpha is still 0 because the fade has had
    // no display time yet. After activation, 100 ms is half of the 200 ms fade, and 120 ms more
    // completes it.
    EXPECT_TRUE(l->started());
    EXPECT_FLOAT_EQ(l->spinner()->alpha(), 0);
    d().activate();
    d().stepMs(100);
    EXPECT_NEAR(l->spinner()->alpha(), 0.5, 0.1);
    d().stepMs(120);
    EXPECT_FLOAT_EQ(l->spinner()->alpha(), 1);
}

TEST_F(LoaderTest, SpinnerFadesInToAFifthOfATurnThenTurnsOnceASecond) {
    auto* l = stage().addChild(std::make_unique<LoaderAnimation>(200, 100, 0.5f, true));
    EXPECT_EQ(Point(l->spinner()->x(), l->spinner()->y()), (Point{100, 50}));
    // Within a frame: the timer falls due at the start of a step.
    const float frame = 2 * PI / 60;
    d().stepMs(1490);
    EXPECT_FLOAT_EQ(l->spinner()->alpha(), 0);
    d().stepMs(210);
    EXPECT_FLOAT_EQ(l->spinner()->alpha(), 1);
    EXPECT_NEAR(angle(l), 2 * PI / 5, frame);
    d().stepMs(1000);  // the rest of the first turn takes a whole second
    // A finished turn may read just under 2 pi or just over 0. Adding pi before the modulo brings
    // both close to pi: 6.2 becomes about 3.06 and 0.05 becomes about 3.19.
    EXPECT_NEAR(std::fmod(angle(l) + PI, 2 * PI), PI, 2 * frame);
    d().stepMs(500);
    EXPECT_NEAR(angle(l), PI, 2 * frame);
    d().stepMs(250);
    EXPECT_NEAR(angle(l), 3 * PI / 2, 2 * frame);

    // Destroyed before its delay, a loader never starts.
    auto* early = stage().addChild(std::make_unique<LoaderAnimation>(0, 0, 0, true));
    EXPECT_EQ(early->veil(), nullptr) << "no veil without a size";
    early->destroyAnimation();
    d().stepMs(2000);
    l->destroyAnimation();
    d().stepFrames(2);
    EXPECT_EQ(stage().numChildren(), 1);  // the button
}

TEST_F(LoaderTest, TransitionLoaderCallsBackOnceItCoversTheScreen) {
    int shown = 0;
    InGameLoaderAnimation::show([&] { ++shown; });
    InGameLoaderAnimation* loader = InGameLoaderAnimation::registered();
    ASSERT_NE(loader, nullptr);
    EXPECT_FLOAT_EQ(loader->alpha(), 0);
    // The cover keeps its own 0.8 from the start; the fade-in changes only the alpha of the loader
    // that holds it.
    EXPECT_FLOAT_EQ(loader->cover()->alpha(), 0.8f);
    // On the 640 by 960 screen the picture stands 50 above the centre (320, 480) and the text 70
    // below it; the same offsets hold after a rotation.
    EXPECT_EQ(Point(loader->picture()->x(), loader->picture()->y()), (Point{320, 430}));
    EXPECT_EQ(Point(loader->text()->x(), loader->text()->y()), (Point{320, 550}));
    EXPECT_EQ(loader->text()->fontName(), "Bookman_1");
    // 150 ms and then 60 ms lie on either side of the 200 ms fade-in, so the callback must wait
    // for its end and not run when the loader is built.
    d().stepMs(150);
    EXPECT_EQ(shown, 0);
    d().stepMs(60);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(loader->alpha(), 1);

    // Registered already: the callback runs at once and nothing new is built.
    InGameLoaderAnimation::show([&] { ++shown; });
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(loadersOnStage(), 1);
    d().tap(button);
    EXPECT_EQ(clicks, 0);
}

TEST_F(LoaderTest, ReleasedLoaderFadesOutUnderTheNextOne) {
    InGameLoaderAnimation::show();
    d().stepMs(300);
    InGameLoaderAnimation* old = InGameLoaderAnimation::registered();
    InGameLoaderAnimation::hide();
    // Hiding drops the registration at once but leaves the loader on the stage, which is why the
    // next show builds a second one instead of reusing it.
    EXPECT_EQ(InGameLoaderAnimation::registered(), nullptr);
    d().stepMs(500);
    int shown = 0;
    InGameLoaderAnimation::show([&] { ++shown; });
    InGameLoaderAnimation* fresh = InGameLoaderAnimation::registered();
    ASSERT_NE(fresh, old);
    EXPECT_EQ(loadersOnStage(), 2);
    d().stepMs(210);
    EXPECT_EQ(shown, 1);
    // Only 710 ms have passed since the hide, so the old loader still exists and its pointer may
    // be read. After the next step it is gone and must not be touched.
    EXPECT_FLOAT_EQ(old->alpha(), 1) << "the released loader waits 1.2 s before it fades";
    // 500 + 210 + 900 gives 1610 ms since the hide, just past the 1600 ms that the wait and the
    // fade take together.
    d().stepMs(500 + 400);  // 1.2 s after the hide, and the 0.4 s fade
    d().stepFrames(1);
    EXPECT_EQ(loadersOnStage(), 1);
    EXPECT_EQ(InGameLoaderAnimation::registered(), fresh);

    // A callback given before a hide still runs once the fade-in has ended.
    InGameLoaderAnimation::hide();
    d().stepMs(2000);
    EXPECT_EQ(loadersOnStage(), 0);
    InGameLoaderAnimation::show([&] { ++shown; });
    InGameLoaderAnimation::hide();
    d().stepMs(200);
    EXPECT_EQ(shown, 2);
}

TEST_F(LoaderTest, StarBurstsComeEveryThreeSecondsAndLastOnePointTwo) {
    InGameLoaderAnimation::show();
    InGameLoaderAnimation* loader = InGameLoaderAnimation::registered();
    d().stepMs(200);  // fade-in done: the first burst starts
    EXPECT_EQ(loader->starCount(), 3);
    d().stepMs(600);
    EXPECT_EQ(loader->starCount(), 3);
    d().stepMs(620);
    EXPECT_EQ(loader->starCount(), 0);
    // The burst is 1220 ms old here, so 1760 ms more brings it to 2980 ms, just before the next
    // one is due; the 40 ms after that reaches 3020 ms, when three new stars must be there.
    d().stepMs(3000 - 1220 - 20);
    EXPECT_EQ(loader->starCount(), 0);
    d().stepMs(40);
    EXPECT_EQ(loader->starCount(), 3);
    // Destroyed with stars still growing and a burst pending: nothing runs after.
    InGameLoaderAnimation::reset();
    d().stepMs(4000);
    EXPECT_EQ(loadersOnStage(), 0);
}

TEST_F(LoaderTest, CoinBlockerTurnsAtOnceUnderItsText) {
    auto* block = stage().addChild(std::make_unique<BlockCoinsScreen>(400, 300));
    EXPECT_FLOAT_EQ(block->veil()->alpha(), BlockCoinsScreen::VEIL_ALPHA);
    EXPECT_FLOAT_EQ(block->spinner()->alpha(), 1);
    const ProportionTextField* t = block->text();
    EXPECT_FLOAT_EQ(t->boxWidth(), 320);
    EXPECT_TRUE(t->autoScale());
    // Subtracting the pivot gives the top edge of the text box, and adding its height gives the
    // bottom, which must be 150, half of the 300 height. The next check does the same across the
    // width, with the centre at 200.
    EXPECT_FLOAT_EQ(t->y() - t->pivotY() + t->boxHeight(), 150) << "the text ends at the spinner's centre";
    EXPECT_FLOAT_EQ(t->x() - t->pivotX() + t->boxWidth() / 2, 200);
    const float a0 = block->spinner()->rotation();
    d().stepMs(250);
    // Checks only for a change, since the raw rotation can be negative and need not grow; no 1.5 s
    // delay applies here.
    EXPECT_NE(block->spinner()->rotation(), a0);
    block->destroyAnimation();
}

TEST_F(LoaderTest, OverlaysFollowTheScreenAfterARotation) {
    SimpleLoaderView::show("level/start");
    InGameLoaderAnimation::show();
    d().rotate();
    // The new size is set before the two updates, which take no arguments and so have to find it
    // already in place.
    Dimansion::init(960, 640);
    SimpleLoaderView::updateViewStatic();
    InGameLoaderAnimation::updateViewStatic();

    const LoaderAnimation* veil = SimpleLoaderView::spinner();
    EXPECT_FLOAT_EQ(veil->veil()->quadWidth(), 960);
    EXPECT_FLOAT_EQ(veil->veil()->quadHeight(), 640);
    EXPECT_EQ(Point(veil->spinner()->x(), veil->spinner()->y()), (Point{480, 320}));
    const InGameLoaderAnimation* loader = InGameLoaderAnimation::registered();
    EXPECT_FLOAT_EQ(loader->cover()->quadWidth(), 960);
    EXPECT_FLOAT_EQ(loader->cover()->quadHeight(), 640);
    EXPECT_EQ(Point(loader->picture()->x(), loader->picture()->y()), (Point{480, 270}));
    EXPECT_EQ(Point(loader->text()->x(), loader->text()->y()), (Point{480, 390}));
    button->setPosition(700, 500);  // beyond the old width: only the widened veil covers it
    d().tap(button);
    EXPECT_EQ(clicks, 0);
}
