#include <gtest/gtest.h>

#include <string>

#include "platform/app/TestDriver.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/input/KeyEvent.h"

using namespace platform;

TEST(Application, BackKeyQuitsUnlessAListenerPreventsIt) {
    TestDriver driver;
    EXPECT_FALSE(driver.back());
    EXPECT_TRUE(driver.app().exitRequested());

    TestDriver other;
    int heard = 0;
    auto sub = other.stage().on(KeyEvent::KEY_DOWN, [&](const Event& e) {
        const auto& k = static_cast<const KeyEvent&>(e);
        if (k.key() == KeyEvent::Key::Back) ++heard, k.preventDefault();
    });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    other.app().handle(key);
    EXPECT_TRUE(other.back());
    EXPECT_EQ(heard, 2);
    EXPECT_FALSE(other.app().exitRequested());
}

TEST(Application, FocusLossHaltsTheDisplayClockWhileRuntimeTimersRun) {
    TestDriver driver;
    std::string life;
    auto s1 = driver.stage().on(Application::DEACTIVATE, [&](const Event&) { life += "-"; });
    auto s2 = driver.stage().on(Application::ACTIVATE, [&](const Event&) { life += "+"; });
    int delayed = 0, timeouts = 0;
    Clocks::global().delayedCall(0.5, [&] { ++delayed; });
    Clocks::runtime().afterMs(500, [&] { ++timeouts; });

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    driver.app().handle(focus);
    focus.window.event = SDL_WINDOWEVENT_MINIMIZED;
    driver.app().handle(focus);
    driver.stepMs(2000);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(timeouts, 1);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    driver.app().handle(focus);
    driver.stepMs(500);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(life, "-+");
}

TEST(Application, ResizeAndRotationReachTheStageAndKeepDrawing) {
    TestDriver driver({.width = 80, .height = 40});
    EXPECT_TRUE(driver.app().landscape());
    int resizes = 0;
    auto sub = driver.stage().on(Event::RESIZE, [&](const Event&) { ++resizes; });
    auto* q = driver.stage().addChild(std::make_unique<Quad>(10.f, 10.f, 0x00ff00));
    q->setPosition(5, 60);
    driver.rotate();
    EXPECT_FALSE(driver.app().landscape());
    EXPECT_EQ(driver.stage().stageWidth(), 40);
    EXPECT_EQ(resizes, 1);

    driver.app().render();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(driver.app().painter()->readPixels(px, w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(px[(size_t(65) * 40 + 10) * 4 + 1], 255);
}

TEST(Application, DescribesItsSystem) {
    EXPECT_EQ(Application::osName(), "Linux");
    const std::string locale = Application::locale();
    EXPECT_GE(locale.size(), 2u);
    EXPECT_EQ(locale.find(' '), std::string::npos);
}

TEST(TestDriver, DumpsTheTreeWithStageBoundsAndFlags) {
    TestDriver driver({.width = 100, .height = 50});
    auto* box = driver.stage().addChild(std::make_unique<DisplayObjectContainer>());
    box->setName("box");
    box->setPosition(10, 5);
    auto* q = box->addChild(std::make_unique<Quad>(20.f, 10.f));
    q->setName("veil");
    q->setAlpha(0);
    q->setTouchable(false);
    EXPECT_EQ(driver.dump(),
              "Stage 10,5 20x10\n"
              "  Container \"box\" 10,5 20x10\n"
              "    Quad \"veil\" 10,5 20x10 alpha=0 untouchable\n");
    EXPECT_EQ(driver.find("veil"), q);
    EXPECT_EQ(TestDriver::centreOf(q), (Point{20, 10}));
}

TEST(Application, FrameStatisticsDrawAboveTheStage) {
    TestDriver driver({.width = 200, .height = 40});
    driver.app().setShowStats(true);
    driver.stage().addChild(std::make_unique<Quad>(200.f, 40.f, 0x0000ff));
    driver.app().render();
    driver.app().render();
    EXPECT_EQ(driver.app().statsDisplay()->text().rfind("FPS ", 0), 0u);
    EXPECT_NE(driver.app().statsDisplay()->text().find(" DRW "), std::string::npos);
    driver.app().painter()->renderFrame(driver.stage(), driver.app().statsDisplay());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(driver.app().painter()->readPixels(px, w, h));
    // The top bar of the "F" is white; the stage shows blue beyond the statistics' backdrop.
    EXPECT_EQ(px[(size_t(4) * 200 + 4) * 4 + 0], 255);
    EXPECT_EQ(px[(size_t(4) * 200 + 4) * 4 + 2], 255);
    EXPECT_EQ(px[(size_t(30) * 200 + 100) * 4 + 2], 255);
    EXPECT_EQ(px[(size_t(30) * 200 + 100) * 4 + 0], 0);
}

// The loop draws a frame only when the stage would look different: a still stage costs no frames, and
// a tween, a touch, a redrawn picture or a resize bring them back.
TEST(Application, DrawsAFrameOnlyWhenTheStageLooksDifferent) {
    TestDriver driver({.width = 80, .height = 40});
    Application& app = driver.app();
    auto* quad = driver.stage().addChild(std::make_unique<Quad>(20.f, 20.f, 0x00ff00));
    const std::vector<uint8_t> white(4 * 4 * 4, 255), grey(4 * 4 * 4, 128);
    Texture picture = Texture::fromPixels(4, 4, white.data());
    auto* button = driver.stage().addChild(std::make_unique<Button>(picture));
    button->setPosition(60, 20);
    auto stepAndDraw = [&](int steps) {
        int drawn = 0;
        for (int i = 0; i < steps; ++i) {
            driver.stepFrames(1);
            drawn += app.drawIfChanged();
        }
        return drawn;
    };

    EXPECT_TRUE(app.drawIfChanged());
    EXPECT_EQ(stepAndDraw(30), 0);
    EXPECT_EQ(app.stats().frames, 1u);
    EXPECT_EQ(app.idleMicros(), Application::LONGEST_SLEEP_MICROS);
    // What cannot be seen changes nothing on the screen.
    quad->setVisible(false);
    EXPECT_TRUE(app.drawIfChanged());
    quad->setX(5);
    EXPECT_FALSE(app.drawIfChanged());
    quad->setVisible(true);
    EXPECT_TRUE(app.drawIfChanged());

    driver.juggler().tween(quad, 0.25)->moveTo(40, 10);
    EXPECT_LE(app.idleMicros(), 16'667);
    EXPECT_EQ(stepAndDraw(15), 15);
    EXPECT_EQ(quad->x(), 40);
    EXPECT_EQ(stepAndDraw(10), 0);
    EXPECT_EQ(app.idleMicros(), Application::LONGEST_SLEEP_MICROS);

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 62, press.button.y = 22;
    app.handle(press);
    EXPECT_EQ(button->state(), Button::State::Down);
    EXPECT_TRUE(app.drawIfChanged());
    EXPECT_FALSE(app.drawIfChanged());

    picture.uploadPixels(grey.data());
    EXPECT_TRUE(app.drawIfChanged());
    driver.resize(80, 40);
    EXPECT_FALSE(app.drawIfChanged());
    driver.resize(90, 40);
    EXPECT_TRUE(app.drawIfChanged());
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    app.handle(exposed);
    EXPECT_TRUE(app.drawIfChanged());
    EXPECT_FALSE(app.drawIfChanged());
}

TEST(Application, AnIdleLoopSleepsUntilItsNextTimer) {
    TestDriver driver({.width = 80, .height = 40});
    Application& app = driver.app();
    driver.runtime().afterMs(200, [] {});
    EXPECT_GE(app.idleMicros(), 200'000);
    EXPECT_LT(app.idleMicros(), 200'000 + 16'667);
    driver.runtime().nextTurn([] {});
    EXPECT_EQ(app.idleMicros(), app.loop().microsToNextStep());
}

namespace {

// The stage drawn whole into a picture of its own, leaving the screen as it is.
std::vector<uint8_t> wholeFrame(Application& app) {
    SDL_Renderer* r = app.painter()->renderer();
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                       app.stage().stageWidth(), app.stage().stageHeight());
    SDL_SetRenderTarget(r, t);
    app.painter()->renderFrame(app.stage());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    app.painter()->readPixels(px, w, h);
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(t);
    return px;
}

std::vector<uint8_t> screenPixels(Application& app) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    app.painter()->readPixels(px, w, h);
    return px;
}

}  // namespace

// A frame in which little moved draws only those parts again, first through the kept copy of the
// frame, then, once the screen is seen to keep its frame, on the screen itself; either way every pixel
// is the one a whole frame would have.
TEST(Application, AFrameDrawnInPartIsTheWholeFrame) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver unloads itself at exit with allocations the leak checker can no longer name, so
    // they cannot be told apart from ours; the software renderer's frames are checked everywhere.
    GTEST_SKIP() << "the GL driver's own allocations outlive it under the leak checker";
#endif
    TestDriver driver({.width = 192, .height = 128, .renderer = RendererKind::OpenGL});
    Application& app = driver.app();
    if (!app.hasScreen() || app.screen()->software()) GTEST_SKIP() << "no OpenGL renderer here";
    Stage& stage = driver.stage();
    stage.setColor(0x202020);
    stage.addChild(std::make_unique<Quad>(192.f, 128.f, 0x3050a0))->setAlpha(0.8f);
    std::vector<uint8_t> stripes(8 * 8 * 4);
    for (size_t i = 0; i < stripes.size(); i += 4)
        stripes[i] = uint8_t(i * 7), stripes[i + 1] = 200, stripes[i + 2] = uint8_t(255 - i),
        stripes[i + 3] = 160;
    const Texture picture = Texture::fromPixels(8, 8, stripes.data());
    auto* under = stage.addChild(std::make_unique<Image>(picture));
    under->setPosition(30, 20);
    under->setScale(3);
    // Moves across the picture, half hidden by a clip, turning.
    auto* window = stage.addChild(std::make_unique<DisplayObjectContainer>());
    window->setClipRect(Rect{0, 0, 60, 40});
    window->setPosition(10, 10);
    auto* mover = window->addChild(std::make_unique<Quad>(12.f, 9.f, 0xff8000));
    mover->setAlpha(0.6f);
    auto* over = stage.addChild(std::make_unique<Image>(picture));
    over->setPosition(70, 40);
    over->setBlendMode(BlendMode::Add);
    // Fades in the far corner, so that most frames draw two parts apart.
    auto* blinker = stage.addChild(std::make_unique<Quad>(12.f, 10.f, 0x40ff40));
    blinker->setPosition(170, 110);

    ASSERT_TRUE(app.drawIfChanged());
    EXPECT_TRUE(app.lastDrawnAreas().empty());
    driver.juggler().tween(mover, 0.5)->moveTo(55, 28);
    driver.juggler().tween(mover, 0.5)->rotateTo(1.1f);
    driver.juggler().tween(blinker, 0.5)->fadeTo(0.2f);
    int partial = 0, twoParts = 0;
    for (int i = 0; i < 30; ++i) {
        driver.stepFrames(1);
        ASSERT_TRUE(app.drawIfChanged()) << i;
        ASSERT_EQ(screenPixels(app), wholeFrame(app)) << "frame " << i;
        if (const auto& areas = app.lastDrawnAreas(); !areas.empty()) {
            ++partial;
            twoParts += areas.size() == 2;
            int64_t drawn = 0;
            for (const SDL_Rect& a : areas) drawn += int64_t(a.w) * a.h;
            EXPECT_LT(drawn, 192 * 128 / 2);
        }
    }
    EXPECT_GE(partial, 25);
    EXPECT_GE(twoParts, 10);
    // A surface in memory keeps what was drawn on it.
    EXPECT_TRUE(app.drawsOnKeptScreen());
    EXPECT_FALSE(app.drawIfChanged());
}

// Frames for an animation that only livens up a still scene come at a slower pace, and the clocks
// still keep every step; anything else that moves brings back the full frame rate. On a screen so
// slow that every pass of the loop finds another step due, a pulse alone still gets its frames at its
// own pace, while a slide is drawn at every step to its last, and a press at once.
TEST(Application, AmbientAnimationsAloneDrawFewerFrames) {
    TestDriver driver({.width = 80, .height = 40});
    Application& app = driver.app();
    auto* quad = driver.stage().addChild(std::make_unique<Quad>(20.f, 20.f, 0x00ff00));
    auto pulse = driver.juggler().tween(quad, 10.0);
    pulse->scaleTo(1.2f);
    pulse->setAmbient(true);
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    const Texture picture = Texture::fromPixels(4, 4, white.data());
    auto* button = driver.stage().addChild(std::make_unique<Button>(picture));
    button->setPosition(60, 20);
    EXPECT_TRUE(app.loop().ambientOnly());
    EXPECT_TRUE(app.drawIfChanged());
    EXPECT_GT(app.idleMicros(), Application::AMBIENT_FRAME_MICROS - 16'667);
    EXPECT_LE(app.idleMicros(), Application::AMBIENT_FRAME_MICROS);
    // A timer that falls due sooner still wakes the loop in time.
    driver.runtime().afterMs(20, [] {});
    EXPECT_LE(app.idleMicros(), 20'000 + 16'667);

    auto slide = driver.juggler().tween(quad, 0.5);
    slide->moveTo(40, 0);
    EXPECT_FALSE(app.loop().ambientOnly());
    EXPECT_LE(app.idleMicros(), 16'667);
    driver.stepFrames(31);
    EXPECT_TRUE(app.loop().ambientOnly());

    auto framesOfPasses = [&](int passes) {
        const uint64_t before = app.stats().frames;
        for (int i = 0; i < passes; ++i) {
            driver.time().advanceMicros(app.loop().microsToNextStep());
            EXPECT_TRUE(app.work());
        }
        return app.stats().frames - before;
    };
    // Steps from one ambient frame to the next.
    const int every = int((Application::AMBIENT_FRAME_MICROS + 16'666) / 16'667);
    EXPECT_EQ(framesOfPasses(6 * every), 6u);
    auto* slider = driver.stage().addChild(std::make_unique<Quad>(10.f, 10.f, 0xff0000));
    driver.juggler().tween(slider, 0.25)->moveTo(60, 0);
    EXPECT_EQ(framesOfPasses(15), 15u);
    EXPECT_EQ(slider->x(), 60);
    EXPECT_EQ(framesOfPasses(every - 1), 0u);
    EXPECT_EQ(framesOfPasses(1), 1u);

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 62, press.button.y = 22;
    SDL_PushEvent(&press);
    EXPECT_EQ(framesOfPasses(1), 1u);
    EXPECT_EQ(button->state(), Button::State::Down);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(framesOfPasses(every), 1u);
}
