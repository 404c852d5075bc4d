/*
 * Checks the registry of open windows, which holds at most one window per class and refuses a
 * second with null. A window leaves it in one of three ways: by its close button after a slide of
 * about 400 ms, at once through `hide`, or together with its layer. The tests step the driver's
 * clock to just before and just after the end of the slide, and the fixture's `opens` and `closes`
 * counters show how many windows have opened and really ended.
 */
#include "helpers/WindowHelper.h"

#include "UI/window/BaseWindow.h"
#include "support/WindowFixture.h"

namespace {

class First : public BaseWindow {
  protected:
    std::string bgTextureName() const override { return "win_bg_1"; }
};
// These add nothing to their parent: the registry goes by class, so each needs only a type of its
// own.
class Second : public First {};
class Third : public First {};

// Its close opens another window and removes a third at once, as callbacks of real windows may.
class Meddler : public First {
  protected:
    void handleClose() override {
        First::handleClose();
        // When this window is itself on top, null is passed, which `hide` merely logs. In the test
        // below the victim lies above it, so the victim is what gets removed.
        WindowHelper::hide(WindowHelper::getActiveWindow() == this ? nullptr : victim);
        WindowHelper::show<Third>();
    }

  public:
    // Not owned. The test sets it before closing, and it must not be followed after the close,
    // since the window it points to is gone by then.
    BaseWindow* victim = nullptr;
};

using WindowRegistry = WindowFixture;

}  // namespace

TEST_F(WindowRegistry, OneWindowPerClass) {
    auto* w = WindowHelper::show<First>({{"which", 1}});
    ASSERT_TRUE(w);
    // The refusal leaves the open window untouched, and callers of `show` have to expect null.
    EXPECT_EQ(WindowHelper::show<First>({{"which", 2}}), nullptr);
    EXPECT_EQ(WindowHelper::countShownWindows(), 1);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(logged("[WindowHelper] " + WindowHelper::keyOf<First>() + " isShown now!!!"));
    EXPECT_EQ(w->params().value<int>("which"), 1) << "the second params are lost";
    EXPECT_TRUE(WindowHelper::isWndShown<First>());
    EXPECT_FALSE(WindowHelper::isWndShown<Second>());
    EXPECT_TRUE(WindowHelper::show<Second>()) << "a derived class is a class of its own";
    EXPECT_EQ(WindowHelper::keyOf(*w), WindowHelper::keyOf<First>());
}

TEST_F(WindowRegistry, AClassSlidingOutCannotOpenUntilItsSlideHasEnded) {
    WindowHelper::show<First>()->onCloseClick();
    EXPECT_EQ(WindowHelper::show<First>(), nullptr);
    // At 399 ms the window still holds its place and blocks its class; the 2 ms further on carry
    // it past the end of the slide, and only then does the close count.
    d().stepMs(399);
    EXPECT_TRUE(WindowHelper::isWndShown<First>());
    EXPECT_EQ(WindowHelper::show<First>(), nullptr);
    EXPECT_EQ(closes, 0);
    d().stepMs(2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(WindowHelper::isWndShown<First>());
    EXPECT_TRUE(WindowHelper::show<First>());
    EXPECT_EQ(opens, 2);
}

TEST_F(WindowRegistry, TheLaterWindowIsTheActiveOneUntilItsSlideOutEnds) {
    auto* first = WindowHelper::show<First>();
    auto* second = WindowHelper::show<Second>();
    EXPECT_EQ(WindowHelper::getActiveWindow(), second);
    WindowHelper::getActiveWindow()->onCloseClick();  // the back key
    d().stepMs(200);
    EXPECT_EQ(WindowHelper::countShownWindows(), 2);
    WindowHelper::getActiveWindow()->onCloseClick();  // again: the closing window ignores it
    // This makes 450 ms since the first press. Had the second press started the slide anew, it
    // would run until 600 ms and two windows would still be counted. Nor may that press pass
    // through to the window beneath, which stays open.
    d().stepMs(250);
    EXPECT_EQ(WindowHelper::countShownWindows(), 1);
    EXPECT_EQ(WindowHelper::getActiveWindow(), first);
    EXPECT_EQ(first->windowState(), BaseWindow::WindowState::Open);

    // The top is the highest in the layer, whatever the order of opening.
    auto* third = WindowHelper::show<Third>();
    // Moves the oldest window above the newest, so the order of opening and the order in the layer
    // disagree.
    layer->setChildIndex(first, layer->numChildren() - 1);
    EXPECT_EQ(WindowHelper::getActiveWindow(), first);
    (void)third;
}

TEST_F(WindowRegistry, CloseAllSlidesEveryWindowOutAtOnce) {
    WindowHelper::closeAll();  // nothing open: nothing happens
    EXPECT_EQ(closes, 0);
    WindowHelper::show<First>();
    WindowHelper::show<Second>();
    WindowHelper::show<Third>();
    d().stepMs(500);
    WindowHelper::closeAll();
    // The three slides run side by side: none has ended at 399 ms and all have at 401, where
    // slides run one after another would take three times as long.
    d().stepMs(399);
    EXPECT_EQ(closes, 0);
    d().stepMs(2);
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(WindowRegistry, CloseAllWorksOnTheWindowsOpenWhenItWasCalled) {
    auto* meddler = WindowHelper::show<Meddler>();
    auto* victim = WindowHelper::show<Second>();
    meddler->victim = victim;
    // The list being worked through changes under the call: one window on it is destroyed before
    // its turn and a new one joins the registry. A destroyed window must be passed over, and the
    // new one left alone.
    WindowHelper::closeAll();  // the meddler's close removes Second and opens Third
    // Only the removed window has ended so far; the meddler is still sliding out.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(WindowHelper::isWndShown<Second>());
    ASSERT_TRUE(WindowHelper::isWndShown<Third>());
    d().stepMs(401);
    EXPECT_EQ(WindowHelper::countShownWindows(), 1) << "a window opened meanwhile was not asked to close";
    EXPECT_EQ(WindowHelper::getActiveWindow()->windowState(), BaseWindow::WindowState::Open);
}

TEST_F(WindowRegistry, ADirectHideEndsTheWindowAtOnceWithoutASound) {
    auto* w = WindowHelper::show<First>();
    d().stepMs(500);
    const auto sounds = played().size();
    // The watch expires when the window is destroyed, so it can be asked afterwards, while the
    // plain pointer must no longer be followed.
    const auto alive = w->lifeWatch();
    WindowHelper::hide(w);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(WindowHelper::isWndShown<First>());
    EXPECT_EQ(played().size(), sounds);
    EXPECT_TRUE(logged("[WindowHelper] hide " + WindowHelper::keyOf<First>() + " true"));

    // From the slide-out too: gone, and the slide's end finds nothing to do.
    auto* again = WindowHelper::show<First>();
    again->onCloseClick();
    d().stepMs(100);
    WindowHelper::hide(again);
    d().stepMs(500);
    // One for each of the two windows: ending a slide early must not count the same close twice.
    EXPECT_EQ(closes, 2);
}

TEST_F(WindowRegistry, HidingAWindowThatIsNotRegisteredOnlyLogs) {
    auto* w = WindowHelper::show<First>();
    WindowHelper::hide(w);
    AppLog::clear();
    WindowHelper::hide(w);  // destroyed already: the pointer is not followed
    WindowHelper::hide(nullptr);
    EXPECT_TRUE(logged("[WindowHelper] hide (unknown window) false"));
    EXPECT_EQ(closes, 1);

    // A window never shown through the registry stays as it is.
    auto* loose = layer->addChild(std::make_unique<First>());
    loose->build();
    WindowHelper::hide(loose);
    EXPECT_FALSE(loose->disposed());
    EXPECT_EQ(closes, 1);
}

TEST_F(WindowRegistry, AWindowEndedWithItsLayerLeavesTheRegistry) {
    WindowHelper::show<First>();
    // The windows end here without `hide` being called. If the entry stayed behind, the class
    // would count as shown and could not be opened again below.
    layer->disposeChildren();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_TRUE(WindowHelper::show<First>());

    // Without a layer nothing opens.
    layer->dispose();
    EXPECT_EQ(WindowHelper::show<Second>(), nullptr);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
}

TEST_F(WindowRegistry, AResizeCentresEveryWindowAgainWithoutRescaling) {
    auto* w = WindowHelper::show<First>();
    d().stepMs(500);
    // Taken before the resize: the backdrop must follow the new screen size while the body keeps
    // this scale and only moves.
    const float scale = w->res()->scaleX();
    Dimansion::init(960, 640);
    WindowHelper::updateView();
    EXPECT_FLOAT_EQ(w->backdrop()->width(), 960);
    EXPECT_FLOAT_EQ(w->backdrop()->height(), 640);
    EXPECT_FLOAT_EQ(w->res()->scaleX(), scale);
    // 640 / 600 gives a scale of 1.07: the body is 642 x 428 and its halves are cut to integers.
    EXPECT_FLOAT_EQ(scale, 1.07f);
    EXPECT_FLOAT_EQ(w->res()->x(), 158);
    EXPECT_FLOAT_EQ(w->res()->y(), 105);
}
