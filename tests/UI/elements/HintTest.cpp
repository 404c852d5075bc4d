/*
 * Drives the hover tool-tip, the timed popup, the arrowed cloud and the picture box on a test
 * stage, moving pointer and time by hand through d(). Tool-tip and popup are each reached through
 * a static current(), so a test acts first and then asks current() what is shown, null meaning
 * nothing. Positions are checked as stage coordinates, and two tests also compare pixels of a
 * rendered frame. The waits matter: hiding and fading happen only as the driver steps its clock.
 */
#include "UI/elements/BaseButton.h"
#include "UI/elements/CloudWithArrow.h"
#include "UI/elements/HintBubble.h"
#include "UI/elements/ImageContainer.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/ToolTip.h"
#include "UI/elements/ToolTipPopup.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"
#include "support/UiFixture.h"

using platform::Point;

namespace {

// Wraps the UI fixture with the shared tool-tip state, which is static and so would otherwise pass
// from one test to the next.
class HintTest : public UiFixture {
  protected:
    void SetUp() override {
        // The base comes first because the picture and the tool-tip are set up on what it
        // prepares; TearDown goes the other way round and resets the tool-tip before the base
        // takes its part down.
        UiFixture::SetUp();
        picture("btn_green_normal", 200, 60, 0x206020);
        ToolTip::init();
    }
    void TearDown() override {
        ToolTip::reset();
        UiFixture::TearDown();
    }
    BaseButton* hinted(float x, float y, const std::string& hint) {
        // The third argument is the skin; nullopt leaves the choice to the button, whose size the
        // tests take to be that of the 200 x 60 picture from SetUp. At (100, 100) it therefore
        // spans x 100 to 300 and y 100 to 160. The stage owns the button and the returned pointer
        // only borrows it.
        auto* b = stage().addChild(std::make_unique<BaseButton>("Shop", nullptr, std::nullopt, hint));
        b->setPosition(x, y);
        return b;
    }
    // Where the bubble's tip is on the stage: the pointer triangle's tip at (0, 20) of the bubble.
    static Point tipOf(const ToolTip* tip) { return tip->bubble()->localToGlobal({0, 20}); }
};

}  // namespace

// The object under the pointer need not be the hinted one: over the icon the hit is a child
// without a hint, yet hintObj() must be the button around it.
TEST_F(HintTest, HoverAnywhereInsideAHintedButtonShowsItsHint) {
    auto* b = hinted(100, 100, "Buy coins");
    auto* icon = b->addChild(std::make_unique<platform::Quad>(20.f, 20.f));  // a touchable part of it
    // On the stage the icon covers x 250 to 270 and y 120 to 140, so the second case at (260, 130)
    // hits it and the first at (180, 130) misses it.
    icon->setPosition(150, 20);
    struct Case {
        const char* what;
        Point at;
    };
    const Case cases[] = {{"over the label", {180, 130}}, {"over the icon", {260, 130}}};
    for (const Case& c : cases) {
        d().hover(c.at);
        ToolTip* tip = ToolTip::current();
        ASSERT_NE(tip, nullptr) << c.what;
        EXPECT_EQ(tip->hintObj(), b) << c.what;
        EXPECT_EQ(tip->text()->text(), "Buy coins");
        EXPECT_FALSE(tip->mirrored());
        EXPECT_EQ(tipOf(tip), (Point{c.at.x + 10, c.at.y})) << "the tip is 10 px right of the pointer";
        // An untouchable tool-tip can't become the hover target itself, which would take the
        // pointer off the button that asked for it.
        EXPECT_FALSE(tip->touchable());
        // Leaving the button empties the slot, so the next case has to build its own tool-tip
        // instead of finding the one of the case before.
        d().hover({500, 800});  // the bare stage has no hint
        EXPECT_EQ(ToolTip::current(), nullptr) << c.what;
    }
    // A press shows nothing: only a hovering pointer asks for hints.
    d().press({180, 130});
    EXPECT_EQ(ToolTip::current(), nullptr);
    d().release({180, 130});
}

TEST_F(HintTest, NearTheRightEdgeTheToolTipOpensToTheLeft) {
    hinted(420, 100, "Settings");
    // Opened to the right, the tip would stand at 620 and leave only 20 px for the body. Mirrored,
    // the tip moves to 610 - 10 = 600 and the body lies to its left.
    d().hover({610, 130});  // 30 px from the right edge
    ToolTip* tip = ToolTip::current();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->mirrored());
    EXPECT_EQ(tipOf(tip), (Point{600, 130})) << "the tip points at the pointer from its left";
    const platform::Rect box = tip->bounds(nullptr);
    // The half pixel allows for rounding in the bounds; the tip at 600 is the rightmost point of
    // the mirrored tool-tip.
    EXPECT_LE(box.right(), 600.5f);
    EXPECT_GE(box.left(), 0);
    const platform::Rect text = tip->text()->bounds(nullptr);
    const platform::Rect bubble = tip->bubble()->bounds(nullptr);
    EXPECT_GE(text.left(), bubble.left());
    // In the mirrored bubble the 15 px pointer is on the right, so the text has to end that far
    // before the bubble's right bound.
    EXPECT_LE(text.right(), bubble.right() - 15) << "the text stays inside the body, off the tip";

    // Placing it again keeps the mirror; far from the edge it opens to the right again.
    d().hover({605, 140});
    EXPECT_TRUE(tip->mirrored());
    EXPECT_EQ(tipOf(tip), (Point{595, 140}));
    // The mirror is chosen at each placing and not kept from the last one: at 430 there is room
    // again, and the tip returns to 430 + 10 = 440.
    d().hover({430, 140});
    EXPECT_FALSE(tip->mirrored());
    EXPECT_EQ(tipOf(tip), (Point{440, 140}));
}

// The four seconds count from the first showing. Moves within the same button shift the tool-tip
// but neither rebuild it nor restart its time.
TEST_F(HintTest, OneToolTipFollowsThePointerAndHidesFourSecondsAfterItShowed) {
    auto* a = hinted(50, 100, "Lives");
    hinted(50, 300, "Coins");
    d().hover({100, 120});
    ToolTip* tip = ToolTip::current();
    // Seven steps of 500 ms make 3.5 s, with a move after each. The last move is to x 100 + 10 * 6
    // = 160, which puts the tip at 170.
    for (int i = 0; i < 7; ++i) {
        d().stepMs(500);
        d().hover({100 + 10.f * float(i), 130});
        EXPECT_EQ(ToolTip::current(), tip);
    }
    EXPECT_EQ(tipOf(tip), (Point{170, 130}));
    d().stepMs(500);
    EXPECT_EQ(ToolTip::current(), nullptr) << "4 s after it first showed";
    d().hover({110, 130});
    ASSERT_NE(ToolTip::current(), nullptr) << "the next hover builds a new one";

    // Another hinted view replaces it; a hinted view disposed under it leaves no dangling tool-tip.
    d().hover({100, 320});
    EXPECT_EQ(ToolTip::current()->text()->text(), "Coins");
    int tips = 0;
    // Counted straight after the replacing hover, before a frame is stepped: the old tool-tip must
    // already be off the stage and not wait for a later clean-up.
    for (int i = 0; i < stage().numChildren(); ++i)
        tips += dynamic_cast<ToolTip*>(stage().childAt(i)) ? 1 : 0;
    d().stepFrames(1);
    EXPECT_EQ(tips, 1);
    a->destroyButton();
    // Runs past the four seconds of the tool-tip over the second button, so its hiding also
    // happens after the first button has been destroyed.
    d().stepMs(4100);
    EXPECT_EQ(ToolTip::current(), nullptr);
}

TEST_F(HintTest, ToolTipSnapshot) {
    stage().setColor(0x3366aa);
    // Called directly, without a hover. The tip goes to (40 + 10, 60), and as it sits 20 px down
    // the bubble, the origin is at (50, 40), which the pixel checks below count from.
    ToolTip::show(hinted(100, 100, "Hi"), 40, 60);
    const ToolTip* tip = ToolTip::current();
    ASSERT_NE(tip, nullptr);
    const float w = tip->bubble()->width(), h = tip->bubble()->height();
    EXPECT_FLOAT_EQ(w, tip->text()->boxWidth() + 25 + 4);
    // The body is the text plus 10 px but at least 20 px high, so that it is never lower than the
    // tip at y 20; the last 4 px are outside the body, where the shadow is sampled.
    EXPECT_FLOAT_EQ(h, std::max(tip->text()->boxHeight() + 10, 20.f) + 4);
    const Frame f = frame();
    // The tool-tip's origin is at (50, 40): the body from x 15, the tip at (0, 20).
    EXPECT_TRUE(f.near(50 + 18, 40 + 3, HintBubble::BUBBLE_COLOR)) << "inside the body";
    EXPECT_TRUE(f.near(50 + 3, 40 + 18, HintBubble::BUBBLE_COLOR, 40)) << "inside the pointer";
    EXPECT_TRUE(f.near(50 + 3, 40 + 3, 0x3366aa)) << "above the pointer the sky shows";
    const auto below = f.at(50 + 30, 40 + int(h) - 2);
    // Index 2 is held against 0xaa, the blue part of the sky 0x3366aa. The two bounds together ask
    // for a darkened sky, not a plain sky and not an opaque black.
    EXPECT_LT(below[2], 0xaa) << "the shadow darkens the sky below the body";
    EXPECT_GT(below[2], 0x20);
    d().snapshot(std::string(MATCH3_BINARY_DIR) + "/tooltip.png");
}

TEST_F(HintTest, OnePopupAtATimeBelowItsTarget) {
    auto* target = stage().addChild(std::make_unique<platform::Quad>(80.f, 50.f));
    target->setPosition(200, 300);
    ToolTipPopup::show(target, "No bombs here");
    ToolTipPopup* popup = ToolTipPopup::current();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), &stage());
    // The popup takes the target's x, and its y lies 10 px above the target's lower edge: 300 + 50
    // - 10 = 340.
    EXPECT_EQ(Point(popup->x(), popup->y()), (Point{200, 340}));
    EXPECT_FLOAT_EQ(popup->bubble()->width(), 104);
    EXPECT_FLOAT_EQ(popup->bubble()->height(), 84);
    EXPECT_EQ(popup->text()->text(), "No bombs here");

    d().stepMs(1200);
    // Dropped as well, since the first popup is still up. It must not restart the time either: the
    // first one fades at 1.6 s and is gone at 1.8 s, counted from its own showing.
    ToolTipPopup::show(target, "Second");
    d().stepMs(400);  // fading now
    EXPECT_LT(popup->alpha(), 1);
    ToolTipPopup::show(target, "Third");
    EXPECT_EQ(ToolTipPopup::current(), popup) << "dropped while one fades";
    d().stepMs(200);  // 1.8 s: gone
    EXPECT_EQ(ToolTipPopup::current(), nullptr);
    d().stepFrames(1);
    // One child means that only the target is left: the popup came off the stage, and neither
    // dropped call left anything behind.
    EXPECT_EQ(stage().numChildren(), 1);
    ToolTipPopup::show(target, "Again");
    EXPECT_NE(ToolTipPopup::current(), nullptr);
}

// The popup is hung on its target's parent, so disposing that parent takes the popup along. Unless
// the slot is freed then, current() would point at a dead object and later calls would be dropped.
TEST_F(HintTest, PopupOnADisposedParentFreesItsSlot) {
    for (int fadeStarted : {0, 1}) {
        auto* panel = stage().addChild(std::make_unique<platform::DisplayObjectContainer>());
        auto* target = panel->addChild(std::make_unique<platform::Quad>(80.f, 50.f));
        ToolTipPopup::show(target, "Hint");
        ASSERT_NE(ToolTipPopup::current(), nullptr);
        // At 1.6 s the popup is in its fade, so the second round disposes the panel with the fade
        // running, and the first with the timeout still pending.
        if (fadeStarted) d().stepMs(1600);
        panel->dispose();
        EXPECT_EQ(ToolTipPopup::current(), nullptr) << fadeStarted;
        d().stepMs(2000);  // the timeout and the fade have nothing left to reach
        auto* other = stage().addChild(std::make_unique<platform::Quad>(10.f, 10.f));
        ToolTipPopup::show(other, "Next");
        EXPECT_NE(ToolTipPopup::current(), nullptr) << fadeStarted;
        // Longer than the 1.8 s life of a popup, so the slot is empty again when the next round
        // starts.
        d().stepMs(2000);
        other->dispose();
    }
    ToolTipPopup::show(nullptr, "nowhere");
    EXPECT_EQ(ToolTipPopup::current(), nullptr);
}

TEST_F(HintTest, CloudArrowOnEachSide) {
    struct Case {
        const char* p;
        float bodyX;
        std::optional<std::array<Point, 3>> arrow;
    };
    using A = std::array<Point, 3>;
    // The arrow is 30 px long on a 20 px base around half the height, here y 40 to 60. The suffix
    // moves only the tip, to the base's upper or lower end. A left arrow pushes the body to x 30,
    // a right one starts at the body's edge, and other names give no arrow.
    const Case cases[] = {
        {"left", 30, A{Point{30, 40}, {0, 50}, {30, 60}}},
        {"leftup", 30, A{Point{30, 40}, {0, 40}, {30, 60}}},
        {"leftdown", 30, A{Point{30, 40}, {0, 60}, {30, 60}}},
        {"right", 0, A{Point{300, 40}, {330, 50}, {300, 60}}},
        {"rightup", 0, A{Point{300, 40}, {330, 40}, {300, 60}}},
        {"rightdown", 0, A{Point{300, 40}, {330, 60}, {300, 60}}},
        {"", 0, std::nullopt},
        {"down", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto g = CloudWithArrow::geometry({300, 100, c.p});
        EXPECT_EQ(g.body, (platform::Rect{c.bodyX, 0, 300, 100})) << c.p;
        EXPECT_EQ(g.arrow, c.arrow) << c.p;
    }
    // An odd height: the arrow's base is around the whole half, the plain right tip at the exact half.
    const auto odd = CloudWithArrow::geometry({200, 51, "right"});
    // Half of 51 is 25.5; the base counts from the whole part, 25 - 10 = 15, while the tip keeps
    // 25.5.
    EXPECT_EQ((*odd.arrow)[0], (Point{200, 15}));
    EXPECT_EQ((*odd.arrow)[1], (Point{230, 25.5f}));
}

TEST_F(HintTest, CloudSnapshotAndContentArea) {
    stage().setColor(0x3366aa);
    auto* cloud =
        stage().addChild(std::make_unique<CloudWithArrow>(CloudWithArrow::Params{300, 100, "leftdown"}));
    cloud->setPosition(100, 100);
    // 30 px of arrow, 300 of body and 4 more make 334. The content area is the body alone, so it
    // starts at x 30 and is 300 wide.
    EXPECT_FLOAT_EQ(cloud->picture()->width(), 334);
    EXPECT_FLOAT_EQ(cloud->picture()->height(), 104);
    EXPECT_EQ(Point(cloud->content()->x(), cloud->content()->y()), (Point{30, 0}));
    EXPECT_FLOAT_EQ(cloud->content()->width(), 300);
    EXPECT_FLOAT_EQ(cloud->content()->height(), 100);
    auto mark = std::make_unique<platform::Quad>(10.f, 10.f, 0x00ff00);
    mark->setPosition(20, 40);
    cloud->addContentChild(std::move(mark));
    const Frame f = frame();
    const uint32_t sky = 0x3366aa, cloudColor = HintBubble::BUBBLE_COLOR;
    EXPECT_TRUE(f.near(100 + 200, 100 + 50, cloudColor)) << "the body";
    EXPECT_TRUE(f.near(100 + 31, 100 + 1, sky)) << "the rounded corner";
    // The slanted edge runs from (0, 60) to (30, 40), so at x 5 it is at about y 56.7: 58 is
    // inside the arrow and 48 is above it.
    EXPECT_TRUE(f.near(100 + 5, 100 + 58, cloudColor, 40)) << "the arrow near its tip";
    EXPECT_TRUE(f.near(100 + 5, 100 + 48, sky)) << "above the arrow's slanted edge";
    EXPECT_TRUE(f.near(100 + 15, 100 + 62, sky)) << "just below the arrow's flat lower edge";
    // The mark is at (20, 40) of the content, which is (150, 140) on the stage; the sample at
    // (155, 145) is its centre.
    EXPECT_TRUE(f.near(100 + 30 + 25, 100 + 45, 0x00ff00)) << "content sits on the body";
    d().snapshot(std::string(MATCH3_BINARY_DIR) + "/cloud_leftdown.png");
    cloud->dispose();
}

TEST_F(HintTest, ImageContainerUpdateSwapsPictureAndHint) {
    picture("star_1", 30, 30);
    picture("star_2", 40, 40);
    auto* box =
        stage().addChild(std::make_unique<ImageContainer>(Atlases::getImageFromTexture("star_1"), "1 star"));
    box->setPosition(50, 50);
    d().hover({60, 60});
    EXPECT_EQ(ToolTip::current()->text()->text(), "1 star");
    box->update(Atlases::getImageFromTexture("star_2"), "2 stars");
    // The frame lets the swap finish before the children are counted; one child means the old
    // picture went away.
    d().stepFrames(1);
    EXPECT_EQ(box->numChildren(), 1);
    EXPECT_TRUE(box->image()->texture().sameBase(Atlases::getTexture("star_2")));
    EXPECT_EQ(box->hint, "2 stars");
    // Leaving the box first makes the next hover a fresh one. The box is at (50, 50), so (85, 85)
    // is outside the old 30 px picture, which ended at 80, and inside the new one, which ends at
    // 90.
    d().hover({600, 900});
    d().hover({85, 85});  // only the new, larger picture reaches here
    EXPECT_EQ(ToolTip::current()->text()->text(), "2 stars");
}
