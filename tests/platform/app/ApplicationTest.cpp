#include <gtest/gtest.h>

#include <string>

#include "platform/app/TestDriver.h"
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
