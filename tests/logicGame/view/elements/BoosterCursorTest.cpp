/*
 * Checks the cursor that carries a booster's picture over the main view. show() and hide() act on
 * one shared instance, and show() is ignored while a cursor exists. The cursor follows a hovering
 * pointer or, through moveToAndAnimate(), flies to a point, wobbles, removes itself and then runs
 * the callback. Calling hide() before that moment cancels the callback.
 */
#include <gtest/gtest.h>

#include "UI/MainView.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "platform/display/Borrowed.h"
#include "platform/display/Quad.h"
#include "support/UiFixture.h"

// A main view on the stage with a screen that covers it, so that the pointer is always over
// something of the main view.
class BoosterCursorTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The size matters to the tests: half of 60 is the offset of 30 that centres the picture
        // over a button.
        picture("booster_1", 60, 60);
        picture("booster_3", 60, 60);
        main = stage().addChild(std::make_unique<MainView>());
        main->addChild(std::make_unique<platform::Quad>(640.f, 960.f, 0x204020));
    }
    void TearDown() override {
        // The shared cursor outlives a test unless hidden, and it is a child of the main view, so
        // it goes first. The handle is asked before disposing because it does not own the view.
        BoosterCursor::hide();
        if (MainView* m = main.get()) m->dispose();
        UiFixture::TearDown();
    }
    platform::Borrowed<MainView> main;
};

TEST_F(BoosterCursorTest, OneCursorAtATimeAndNoneForTheBoardWideBooster) {
    BoosterCursor::hide();  // without a cursor: nothing
    BoosterCursor::show(2);
    EXPECT_FALSE(BoosterCursor::instance());

    BoosterCursor::show(1);
    BoosterCursor* cursor = BoosterCursor::instance();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->parent(), main.get());
    EXPECT_EQ(main->childAt(main->numChildren() - 1), cursor) << "above what was there";
    // Touches must pass through to whatever lies below the cursor.
    EXPECT_FALSE(cursor->touchable());
    EXPECT_EQ(cursor->numChildren(), 1) << "its picture";

    // The request for booster 3 changes nothing while the first cursor stands; switching boosters
    // takes a hide() in between.
    BoosterCursor::show(3);
    EXPECT_EQ(BoosterCursor::instance(), cursor);
    EXPECT_EQ(cursor->boosterId(), 1);

    platform::Borrowed<BoosterCursor> gone = cursor;
    BoosterCursor::hide();
    EXPECT_FALSE(BoosterCursor::instance());
    EXPECT_FALSE(gone) << "disposed";
    BoosterCursor::show(3);
    ASSERT_TRUE(BoosterCursor::instance());
    EXPECT_EQ(BoosterCursor::instance()->boosterId(), 3);
}

TEST_F(BoosterCursorTest, AHoveringPointerMovesItAPressDoesNot) {
    BoosterCursor::show(1);
    BoosterCursor* cursor = BoosterCursor::instance();
    d().press({300, 400});
    d().move({310, 420});
    d().release({310, 420});
    d().stepFrames(1);
    EXPECT_EQ(cursor->x(), 0) << "on a touch screen it waits at the main view's origin";
    EXPECT_EQ(cursor->y(), 0);
    d().hover({120, 340});
    EXPECT_EQ(cursor->x(), 120);
    EXPECT_EQ(cursor->y(), 340);
    // Without its listeners the cursor no longer follows the pointer and stays where it was.
    cursor->removeListeners();
    d().hover({500, 500});
    EXPECT_EQ(cursor->x(), 120);
}

TEST_F(BoosterCursorTest, ShownFromAButtonItsPictureStartsOverThatButton) {
    main->setPosition(20, 40);  // the point is the stage's, the cursor lies on the main view
    BoosterCursor::show(1, platform::Point{200, 300});
    BoosterCursor* cursor = BoosterCursor::instance();
    ASSERT_TRUE(cursor);
    // The stage point less the main view's position and half the picture: 200 - 20 - 30 = 150 and
    // 300 - 40 - 30 = 230.
    EXPECT_EQ(cursor->x(), 200 - 20 - 30);
    EXPECT_EQ(cursor->y(), 300 - 40 - 30);
    d().press({400, 500});
    d().release({400, 500});
    EXPECT_EQ(cursor->x(), 150) << "a touch leaves it where it is";
}

TEST_F(BoosterCursorTest, ItFliesWobblesThenCallsBackAndGoes) {
    BoosterCursor::show(1);
    platform::Borrowed<BoosterCursor> cursor = BoosterCursor::instance();
    int calls = 0;
    cursor->moveToAndAnimate({200, 300}, [&] {
        ++calls;
        EXPECT_FALSE(BoosterCursor::instance()) << "gone before the booster acts";
    });
    d().stepMs(250);
    // The flight takes 500 ms from x = 0 to 200, so an even speed would have reached 100 by now.
    EXPECT_LT(cursor->x(), 100) << "easing in: slow at first";
    d().stepMs(250);
    EXPECT_FLOAT_EQ(cursor->x(), 200);
    EXPECT_FLOAT_EQ(cursor->y(), 300);
    EXPECT_EQ(calls, 0);
    // The wobble lasts about 300 ms: at 790 ms it is close to its final pose, and at 810 ms it is
    // over and the callback has run.
    d().stepMs(290);
    EXPECT_NEAR(cursor->rotation(), -0.1f, 0.01f);
    EXPECT_NEAR(cursor->scaleX(), 1.1f, 0.01f);
    EXPECT_EQ(calls, 0);
    d().stepMs(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(cursor);
    EXPECT_FALSE(BoosterCursor::instance());
    d().stepMs(1000);
    EXPECT_EQ(calls, 1);
    BoosterCursor::show(3);
    EXPECT_TRUE(BoosterCursor::instance());
}

TEST_F(BoosterCursorTest, HiddenDuringItsFlightOrWobbleItNeverCallsBack) {
    // 200 ms falls within the 500 ms flight and 650 ms within the wobble; the 2000 ms that follow
    // exceed what was left of either.
    for (int hideAfterMs : {200, 650}) {
        BoosterCursor::show(1);
        int calls = 0;
        BoosterCursor::instance()->moveToAndAnimate({200, 300}, [&] { ++calls; });
        d().stepMs(hideAfterMs);
        BoosterCursor::hide();
        d().stepMs(2000);
        EXPECT_EQ(calls, 0) << hideAfterMs;
    }
}
