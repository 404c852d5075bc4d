/*
 * Drives a popup window through building, sliding in, taking content, closing and destruction,
 * checking its geometry, sounds and state on the way. A subclass answers the base's hooks from
 * static fields, so a test sets those first and then has the window built, directly or through
 * WindowHelper. Time moves as a test steps the driver, which lets the checks look at a slide
 * halfway; it lasts 400 ms in either direction. Counters outside the window object record what
 * happened once it has gone.
 */
#include "UI/window/BaseWindow.h"

#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/tween/Transitions.h"
#include "support/WindowFixture.h"

namespace {

// A window whose hooks answer what the test sets, read while the base builds.
class Probe : public BaseWindow {
  public:
    static inline std::string background = "win_bg_1";
    static inline double factor = 1;
    static inline int closeHooks = 0;
    // Static, so the value outlives the window that writes it. -1 means the hide hook has not run,
    // -2 that it ran but found no "x" among the parameters.
    static inline int paramsReadAfterHide = -1;

    using BaseWindow::windowScale;
    template <class T>
    T* add(std::unique_ptr<T> o, int x, int y) {
        return addWndChild(std::move(o), x, y);
    }
    template <class T>
    T* addCentred(std::unique_ptr<T> o, int y) {
        return addWndChildCenter(std::move(o), y);
    }

  protected:
    std::string bgTextureName() const override { return background; }
    double viewParam() const override { return factor; }
    int offsetY() const override { return 10; }
    void handleClose() override {
        ++closeHooks;
        BaseWindow::handleClose();
    }
    void onHideComplete() override {
        BaseWindow::onHideComplete();
        // Destroyed by now, but still readable until the slide's end has returned.
        paramsReadAfterHide = params().value<int>("x", -2);
    }
};

class BaseWindowTest : public WindowFixture {
  protected:
    // The statics keep their values from one test to the next: the scale test leaves the
    // background at "missing" and the factor at 0.85, which would give later windows another size.
    void SetUp() override {
        WindowFixture::SetUp();
        Probe::background = "win_bg_1";
        Probe::factor = 1;
        Probe::closeHooks = 0;
        Probe::paramsReadAfterHide = -1;
    }
};

}  // namespace

TEST_F(BaseWindowTest, TheBodyTakesTheScreensShorterSideTimesTheFactorToTwoDecimals) {
    picture("bg_512", 512, 10);
    picture("bg_800", 800, 10);
    const platform::Texture whole = picture("bg_whole", 10, 10);
    // A region of width 0 in a real texture: the name is found, yet dividing the screen's side by
    // its width would give infinity.
    Atlases::addTexture("bg_empty", platform::Texture::sub(whole, {0, 0, 0, 10}));
    struct Case {
        int screenW, screenH;
        std::string background;
        double factor, scale;
    };
    const Case cases[] = {
        {720, 1280, "win_bg_1", 0.8, 0.96},  // 720 / 600 * 0.8
        {640, 960, "win_bg_1", 1, 1.07},     // 1.0666...
        {960, 640, "bg_512", 1, 1.25},       // the shorter side in either orientation
        {700, 1000, "bg_800", 1, 0.88},      // 0.875: a half rounds upwards
        {640, 960, "", 0.7, 0.7},            // no background: the factor alone
        {640, 960, "bg_empty", 1.5, 1.5},    // a background without width: the factor alone
        {640, 960, "missing", 0.85, 0.85},   // a background that is not there: likewise
    };
    for (const Case& c : cases) {
        Dimansion::init(c.screenW, c.screenH);
        Probe::background = c.background, Probe::factor = c.factor;
        auto w = std::make_unique<Probe>();
        w->build();
        EXPECT_DOUBLE_EQ(w->windowScale(), c.scale) << c.background << " on " << c.screenW;
        EXPECT_FLOAT_EQ(w->res()->scaleX(), float(c.scale));
        EXPECT_FLOAT_EQ(w->res()->scaleY(), float(c.scale));
    }
}

TEST_F(BaseWindowTest, TheBodySlidesInFromAboveWithTheBackdropAtFullStrength) {
    auto* w = WindowHelper::show<Probe>();
    // 600 x 400 at 1.07; the close button 25 from the right and top edges, in body units
    const float bodyH = 400 * 1.07f;
    EXPECT_FLOAT_EQ(w->res()->y(), -bodyH);
    // Rounding 1.0666... up to 1.07 makes the body 642 wide on a 640 screen, so x is -2 >> 1 = -1,
    // slightly off the left edge.
    EXPECT_FLOAT_EQ(w->res()->x(), float(int(640 - 600 * 1.07f) >> 1));
    EXPECT_FLOAT_EQ(w->closeButton()->x(), 600 - 40 - 25);
    EXPECT_FLOAT_EQ(w->closeButton()->y(), 25);
    EXPECT_FLOAT_EQ(w->backdrop()->alpha(), BaseWindow::SHADOW_ALPHA);
    EXPECT_FLOAT_EQ(w->backdrop()->width(), 640);
    EXPECT_FLOAT_EQ(w->backdrop()->height(), 960);
    EXPECT_EQ(count("PopUpOpen1"), 1);
    EXPECT_EQ(w->windowState(), BaseWindow::WindowState::Opening);

    // The resting y: 960 - 428 = 532, halved to 266, plus the 10 of offsetY() gives 276. The 200
    // ms step below is half the slide, so the easing is taken at 0.5 over 704 pixels of travel.
    const float end = float((int(960 - bodyH) >> 1) + 10);
    d().stepMs(200);
    const float expected = -bodyH + (end + bodyH) * float(platform::Transitions::easeOutBack(0.5));
    EXPECT_NEAR(w->res()->y(), expected, 0.5);
    d().stepMs(200);
    EXPECT_FLOAT_EQ(w->res()->y(), end);
    EXPECT_EQ(w->windowState(), BaseWindow::WindowState::Open);
}

TEST_F(BaseWindowTest, TheBackdropSwallowsTouchesAndATapOnItClosesNothing) {
    int below = 0;
    auto* under = layer->parent()->addChildAt(std::make_unique<BaseButton>("", [&] { ++below; }), 0);
    auto* w = WindowHelper::show<Probe>();
    d().stepMs(500);
    d().tap(platform::TestDriver::centreOf(under));
    d().tap({5, 950});
    d().stepMs(500);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(w->windowState(), BaseWindow::WindowState::Open);
}

TEST_F(BaseWindowTest, CloseRequestsAfterTheFirstAreIgnored) {
    auto* w = WindowHelper::show<Probe>({{"x", 7}});
    d().stepMs(500);
    d().tap(w->closeButton());
    // No time passes between these requests, so the window still exists and its slide-out is
    // pending when they arrive by direct call, closeAll and a second tap.
    w->onCloseClick();
    w->onClose();
    WindowHelper::closeAll();
    d().tap(w->closeButton());
    EXPECT_EQ(Probe::closeHooks, 1);
    EXPECT_EQ(count("ClickClosePopUp"), 1);
    d().stepMs(400);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Probe::paramsReadAfterHide, 7);
}

TEST_F(BaseWindowTest, ACloseDuringTheSlideInSlidesOutFromWhereTheBodyIs) {
    auto* w = WindowHelper::show<Probe>();
    d().stepMs(100);
    const float there = w->res()->y();
    w->onCloseClick();
    d().stepFrames(1);
    // ease-in-back first draws back: the body moves up from where it was, not from its place
    EXPECT_LT(w->res()->y(), there);
    EXPECT_GT(w->res()->y(), there - 20);
    d().stepMs(380);
    // One frame and 380 ms fall short of the 400 ms slide; the next 20 ms complete it, and the
    // close is counted then, not at the click.
    EXPECT_EQ(closes, 0);
    d().stepMs(20);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(WindowHelper::isWndShown<Probe>());
}

TEST_F(BaseWindowTest, TheCloseSoundPlaysEvenWhileTheOpenSoundOfItsNameStillRuns) {
    auto* w = WindowHelper::show<Probe>();
    // Makes sure the opening sound is still running; otherwise a count of 2 would say nothing
    // about a name already playing.
    ASSERT_EQ(fake->playingNames(), std::vector<std::string>{"PopUpOpen1"});
    w->onCloseClick();
    EXPECT_EQ(count("PopUpOpen1"), 2);
}

TEST_F(BaseWindowTest, ContentIsPlacedInBodyUnits) {
    auto* w = WindowHelper::show<Probe>();
    auto* a = w->add(std::make_unique<platform::Quad>(50, 20), 30, 40);
    EXPECT_EQ(a->parent(), w->res());
    EXPECT_FLOAT_EQ(a->x(), 30);
    EXPECT_FLOAT_EQ(a->y(), 40);
    EXPECT_EQ(w->res()->childIndex(a), w->res()->numChildren() - 1) << "above the rest";
    auto* b = w->addCentred(std::make_unique<platform::Quad>(101, 20), 70);
    // The odd remainder is cut: (600 - 101) >> 1 = 249, not 249.5.
    EXPECT_FLOAT_EQ(b->x(), float(int(600 - 101) >> 1));
    EXPECT_FLOAT_EQ(b->y(), 70);
}

TEST_F(BaseWindowTest, DestroyingTheWindowStopsItsSlideAndFreesItsParts) {
    auto* w = WindowHelper::show<Probe>();
    // The raw pointers dangle after destroyWindow(), so watches taken beforehand tell whether the
    // parts are gone. Destruction skips the slide-out and still counts one close.
    const auto button = w->closeButton()->lifeWatch();
    const auto body = w->res()->lifeWatch();
    d().stepMs(100);
    w->destroyWindow();
    EXPECT_TRUE(button.expired());
    EXPECT_TRUE(body.expired());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    d().stepMs(500);  // the slide-in's end finds nothing
    EXPECT_EQ(layer->numChildren(), 0);
}
