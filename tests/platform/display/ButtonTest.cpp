/*
 * Sends taps, drags and hovers to buttons on a 300 by 300 stage and checks which buttons trigger
 * and what they show. Each button made by the fixture appends its name to `log` when triggered, so
 * that one string tells both how often and in what order triggers came. TestDriver supplies the
 * stage and the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/TestDriver.h"
#include "platform/display/Button.h"

using namespace platform;

namespace {

Texture blank(int w, int h) {
    std::vector<uint8_t> px(size_t(w * h) * 4, 255);
    return Texture::fromPixels(w, h, px.data());
}

struct ButtonScene : ::testing::Test {
    TestDriver driver{{.width = 300, .height = 300}};
    std::string log;
    std::vector<Subscription> subs;

    Button* make(DisplayObjectContainer* parent, const std::string& name, float x, float y, int size) {
        // The parent owns the button from here on; the returned pointer is only borrowed.
        auto* b = parent->addChild(std::make_unique<Button>(blank(size, size)));
        b->setName(name);
        b->setPosition(x, y);
        // The subscription is kept for the whole test, because dropping it would remove the
        // listener.
        subs.push_back(b->on(Event::TRIGGERED, [this, name](const Event&) { log += name; }));
        return b;
    }
};

}  // namespace

TEST_F(ButtonScene, PressThatBeganOnTheButtonMustEndOnIt) {
    make(&driver.stage(), "b", 100, 100, 50);
    struct Case {
        const char* what;
        Point from, to;
        bool triggers;
    };
    // The button covers 100 to 150 on both axes, so the third drag ends outside at x = 200 and the
    // fourth starts outside at 50.
    const Case cases[] = {
        {"tap inside", {110, 110}, {110, 110}, true},
        {"slide within", {105, 105}, {145, 140}, true},
        {"slide off", {110, 110}, {200, 110}, false},
        {"slide onto", {50, 50}, {120, 120}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        driver.drag(c.from, c.to);
        EXPECT_EQ(log == "b", c.triggers) << c.what;
    }
    // Leaving and coming back before the release still triggers.
    log.clear();
    driver.press({110, 110});
    driver.move({250, 110});
    driver.move({120, 120});
    driver.release({120, 120});
    EXPECT_EQ(log, "b");
}

TEST_F(ButtonScene, NestedButtonsBothTriggerInnerFirst) {
    auto* outer = make(&driver.stage(), "outer", 0, 0, 200);
    make(outer, "inner", 50, 50, 40);
    // The inner button spans 50 to 90, so this point lies in both buttons, while 150 lies in the
    // outer one alone.
    driver.tap({60, 60});
    EXPECT_EQ(log, "innerouter");
    log.clear();
    driver.tap({150, 150});
    EXPECT_EQ(log, "outer");
}

TEST_F(ButtonScene, LookStateAndTouchabilityDecideDifferently) {
    auto* b = make(&driver.stage(), "b", 0, 0, 50);
    // A disabled look alone still triggers; an untouchable button takes nothing.
    b->setState(Button::State::Disabled);
    driver.tap({10, 10});
    EXPECT_EQ(log, "b");
    b->setTouchable(false);
    driver.tap({10, 10});
    // An unchanged log means that the tap triggered nothing.
    EXPECT_EQ(log, "b");
    b->setTouchable(true);
    // Unlike setState, which changes the look alone, this blocks triggers and also puts the button
    // in the Disabled state.
    b->setEnabled(false);
    driver.tap({10, 10});
    EXPECT_EQ(log, "b");
    EXPECT_EQ(b->state(), Button::State::Disabled);
    b->setEnabled(true);

    // Dropping the built-in handling leaves states and triggers to the owner.
    b->setTouchHandling(false);
    driver.tap({10, 10});
    EXPECT_EQ(log, "b");
    EXPECT_EQ(b->state(), Button::State::Up);
    b->setTouchHandling(true);
    driver.tap({10, 10});
    EXPECT_EQ(log, "bb");
}

TEST_F(ButtonScene, StatesShowTheirPicturesOrTheUpPictureAltered) {
    auto* b = make(&driver.stage(), "b", 0, 0, 50);
    Texture over = blank(60, 60);
    // The picture is larger than the button's own 50 by 50, and sameBase tells which of the two is
    // shown.
    b->setTexture(Button::State::Over, over);
    driver.hover({10, 10});
    EXPECT_EQ(b->state(), Button::State::Over);
    EXPECT_TRUE(b->body()->texture().sameBase(over));
    driver.hover({200, 200});
    EXPECT_EQ(b->state(), Button::State::Up);

    driver.press({10, 10});
    EXPECT_EQ(b->state(), Button::State::Down);
    // Down without its own picture: the up picture at 0.9 about its centre.
    const Rect r = b->body()->bounds(nullptr);
    // 50 * 0.9 = 45 wide, and the 5 left over are split evenly, 2.5 on each side.
    EXPECT_NEAR(r.x, 2.5f, 1e-4);
    EXPECT_NEAR(r.width, 45.f, 1e-4);
    driver.release({10, 10});
    b->setState(Button::State::Disabled);
    // The fading is applied to the body's parent, not to the body itself.
    EXPECT_FLOAT_EQ(b->body()->parent()->alpha(), 0.5f);
}

TEST_F(ButtonScene, ButtonMayDisposeItselfFromItsOwnTrigger) {
    auto* b = make(&driver.stage(), "b", 0, 0, 50);
    // Added after the fixture's listener, so the name is logged before the button goes. Disposal
    // happens while the trigger is still being dispatched, and the second tap then meets an empty
    // stage.
    subs.push_back(b->on(Event::TRIGGERED, [b](const Event&) { b->dispose(); }));
    driver.tap({10, 10});
    EXPECT_EQ(log, "b");
    EXPECT_EQ(driver.stage().numChildren(), 0);
    driver.tap({10, 10});
}
