/*
 * Moves a simulated pointer over a small stage and checks which objects hear of it, in which
 * phases and in what order. The scene is two quads side by side, split at x = 100, and recorders
 * attached to objects log what each one hears. Most tests go through the driver's pointer calls;
 * the last one feeds raw SDL events to the application to check how mouse and fingers are merged
 * into one pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/TestDriver.h"
#include "platform/display/Quad.h"
#include "platform/input/TouchEvent.h"

using namespace platform;

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Hover:
            return "hover";
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
    }
    return "";
}

// Records, for one object, the phase of the touch on it in each event it hears ("none" when the event
// carries no touch on it).
struct Recorder {
    // Every event adds to log, but only one with a touch on the object adds to touches, so the two
    // indexes can drift apart: "hover", "none", "hover" gives three entries and two touches.
    std::vector<std::string> log;
    std::vector<Touch> touches;
    Subscription sub;
    // The listener keeps this and a reference to obj, so a recorder must not be moved or copied
    // and the object must outlive its use. sub is declared last so that both vectors exist before
    // the listener does.
    explicit Recorder(DisplayObject& obj)
        : sub(TouchEvent::listen(obj, [this, &obj](const TouchEvent& e) {
              const Touch* t = e.getTouch(&obj);
              log.push_back(t ? phaseName(t->phase) : "none");
              if (t) touches.push_back(*t);
          })) {}
};

struct TouchScene : ::testing::Test {
    // Must stay ahead of the quads, whose initializers already use the driver's stage.
    TestDriver driver{{.width = 200, .height = 100}};
    Quad* left = driver.stage().addChild(std::make_unique<Quad>(100.f, 100.f));
    Quad* right = driver.stage().addChild(std::make_unique<Quad>(100.f, 100.f));
    TouchScene() { right->setX(100); }
};

}  // namespace

TEST_F(TouchScene, DragThatLeavesItsTargetStillReportsToIt) {
    Recorder l(*left), r(*right);
    driver.drag({50, 50}, {150, 80}, 2);
    EXPECT_EQ(l.log, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_TRUE(r.log.empty());
    const Touch& end = l.touches.back();
    EXPECT_EQ(end.target, left);
    EXPECT_EQ(end.location(left), (Point{150, 80}));
    EXPECT_EQ(end.movement(nullptr), (Point{0, 0}));  // the release came where the last move ended
    // Two steps from (50, 50) to (150, 80) make each move (50, 15); index 1 is the first of them,
    // after "began".
    EXPECT_EQ(l.touches[1].movement(left), (Point{50, 15}));
}

TEST_F(TouchScene, HoverMovingOnTellsTheOldTargetItHasLeft) {
    Recorder l(*left), r(*right);
    driver.hover({10, 10});
    driver.hover({20, 10});
    driver.hover({120, 10});
    EXPECT_EQ(l.log, (std::vector<std::string>{"hover", "hover", "none"}));
    EXPECT_EQ(r.log, (std::vector<std::string>{"hover"}));
    // A press elsewhere than the hovered object ends the hover there too.
    driver.press({10, 10});
    EXPECT_EQ(r.log, (std::vector<std::string>{"hover", "none"}));
    EXPECT_EQ(l.log.back(), "began");
}

// The object left may free the one the pointer came to before the touch is sent there.
TEST_F(TouchScene, TargetFreedWhileTheOldTargetHearsOfTheLeaveGetsNoTouch) {
    for (bool pressing : {false, true}) {
        SCOPED_TRACE(pressing ? "press" : "hover");
        // Added last, this quad lies on top of right, so the pointer at x = 150 comes to it first.
        auto* next = driver.stage().addChild(std::make_unique<Quad>(100.f, 100.f));
        next->setX(100);
        // Puts the pointer on left in each pass, so that the jump to x = 150 has a target to
        // leave.
        driver.hover({10, 10});
        auto sub = TouchEvent::listen(*left, [&](const TouchEvent& e) {
            // An event without a touch on left is the notice that the pointer has left it. The
            // removed quad is held only by gone and dies with this block, while the driver is
            // still handling the same hover or press.
            if (!e.getTouch(left)) {
                auto gone = next->removeFromParent();
            }
        });
        if (pressing)
            driver.press({150, 10});
        else
            driver.hover({150, 10});
        EXPECT_EQ(driver.stage().childIndex(next), -1);
        if (pressing) driver.release({150, 10});
    }
}

TEST_F(TouchScene, AContainerOfTheOldAndTheNewTargetHearsEachTouchOnce) {
    auto* box = driver.stage().addChild(std::make_unique<DisplayObjectContainer>());
    auto* a = box->addChild(std::make_unique<Quad>(50.f, 50.f));
    auto* b = box->addChild(std::make_unique<Quad>(50.f, 50.f));
    b->setX(50);
    // The box hears events of its children, and the stage those of the box, so a leave sent to a
    // and a press sent to b could both reach them. One entry per action shows that they don't.
    Recorder rb(*box), ra(*a), stage(driver.stage());
    driver.hover({10, 10});
    driver.press({60, 10});  // leaves a for b: box and stage hold both
    EXPECT_EQ(rb.log, (std::vector<std::string>{"hover", "began"}));
    EXPECT_EQ(stage.log, (std::vector<std::string>{"hover", "began"}));
    EXPECT_EQ(ra.log, (std::vector<std::string>{"hover", "none"}));
    driver.release({60, 10});
    driver.hover({150, 50});  // leaves box altogether: it hears that it was left
    EXPECT_EQ(rb.log.back(), "none");
}

TEST_F(TouchScene, VeilOfAlphaZeroTakesTheTouchUntilItIsUntouchable) {
    // Covers both quads, as it is added after them and spans the whole stage.
    auto* veil = driver.stage().addChild(std::make_unique<Quad>(200.f, 100.f));
    veil->setAlpha(0);
    Recorder l(*left), v(*veil);
    driver.tap({10, 10});
    EXPECT_TRUE(l.log.empty());
    EXPECT_EQ(v.log, (std::vector<std::string>{"began", "ended"}));
    veil->setTouchable(false);
    driver.tap({10, 10});
    EXPECT_EQ(l.log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(TouchScene, EveryPressHasItsOwnTimeStampEvenWithinOneStep) {
    Recorder l(*left);
    driver.press({10, 10});
    driver.release({10, 10});
    driver.press({10, 10});
    driver.release({10, 10});
    driver.stepFrames(3);
    driver.press({10, 10});
    // Three presses and two releases: indexes 0, 2 and 4 are the presses, 1 and 3 the releases.
    ASSERT_EQ(l.touches.size(), 5u);
    EXPECT_LT(l.touches[0].timestamp, l.touches[2].timestamp);
    EXPECT_EQ(l.touches[0].timestamp, l.touches[1].timestamp);  // the release belongs to its press
    // Three frames at 60 a second are 0.05 s; the tolerance leaves room for the small shift that
    // keeps presses within one step apart.
    EXPECT_NEAR(l.touches[4].timestamp - l.touches[2].timestamp, 0.05, 1e-3);
}

TEST_F(TouchScene, MouseAndFingerEventsDriveTheOnePointer) {
    Recorder l(*left), r(*right);
    // Fills the union member that belongs to the type, in the order of SDL's struct fields; which
    // names the device, so SDL_TOUCH_MOUSEID marks a mouse event made from a finger.
    auto mouse = [&](Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION)
            e.motion = {type, 0, 0, which, 0, x, y, 0, 0};
        else
            e.button = {type, 0, 0, which, SDL_BUTTON_LEFT, 0, 1, 0, x, y};
        driver.app().handle(e);
    };
    // SDL gives finger positions as fractions of the window: 0.75 and 0.5 on this 200 x 100 stage
    // are the point (150, 50).
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger = {type, 0, 1, id, x, y, 0, 0, 1, 0};
        driver.app().handle(e);
    };
    mouse(SDL_MOUSEMOTION, 10, 10);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    mouse(SDL_MOUSEMOTION, 150, 10);
    mouse(SDL_MOUSEBUTTONUP, 150, 10);
    EXPECT_EQ(l.log, (std::vector<std::string>{"hover", "began", "moved", "ended"}));

    // The second finger and the mouse events the system makes from fingers are ignored.
    l.log.clear();
    finger(SDL_FINGERDOWN, 7, 0.75f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 20, 20, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERMOTION, 8, 0.3f, 0.5f);
    finger(SDL_FINGERUP, 7, 0.8f, 0.5f);
    // This log was not cleared, so it also shows that the mouse drag released over right told it
    // nothing.
    EXPECT_EQ(r.log, (std::vector<std::string>{"began", "ended"}));
    // The single "none" is left losing the pointer to finger 7; a "began" here would mean that
    // finger 8 or the made-up mouse press got through.
    EXPECT_TRUE(l.log.size() == 1 && l.log[0] == "none");
    // Finger 7 is lifted at 0.8 x 200 = 160 without a motion event before it, so the release
    // itself carries the new position.
    EXPECT_EQ(r.touches.back().location(nullptr), (Point{160, 50}));
}
