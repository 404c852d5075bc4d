/*
 * Checks a button's label, skin, clicks and state pictures through the stage. The fixture
 * registers the four pictures of the common skin before a button is built, then the tests add
 * buttons, send taps through the driver and read back the callbacks, the fake sound log or a
 * rendered frame. Textures are looked up when a skin is applied, so a picture has to be in the
 * atlas before the constructor or changeSkin asks for it. Several tests destroy their button at
 * the end of a loop pass to give the next case an empty spot.
 */
#include "UI/elements/BaseButton.h"

#include "managers/Language.h"
#include "platform/text/TextField.h"
#include "support/UiFixture.h"

using platform::Point;
using State = BaseButton::State;

namespace {

class BaseButtonTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Four different colours, so that one pixel tells which state's picture is on the stage.
        picture("btn_green_normal", 200, 60, 0xcc0000);
        picture("btn_green_hover", 200, 60, 0x00cc00);
        picture("btn_green_down", 200, 60, 0x0000cc);
        picture("btn_green_disabled", 200, 60, 0x808080);
    }
    // The stage owns the button and the returned pointer is just a view of it, valid until the
    // button is destroyed. Extra arguments go to the constructor unchanged.
    template <class B = BaseButton, class... A>
    B* add(float x, float y, A&&... args) {
        auto* b = stage().addChild(std::make_unique<B>(std::forward<A>(args)...));
        b->setPosition(x, y);
        return b;
    }
};

}  // namespace

TEST_F(BaseButtonTest, LabelHasTheStandardFormatAndIsNarrowerInRussian) {
    struct Case {
        const char* lang;
        bool atConstruction;
        float width;
    };
    // Each language runs twice, with the text given to the constructor and through setLabel, since
    // both ways must build the same label.
    const Case cases[] = {{"en", true, 170}, {"en", false, 170}, {"ru", true, 166}, {"ru", false, 166}};
    for (const Case& c : cases) {
        // The language is set before the button is built because the label's width depends on it.
        Language::setNewLanguage(c.lang);
        auto* b = add(0, 0, c.atConstruction ? "Play" : "");
        if (!c.atConstruction) {
            EXPECT_EQ(b->labelField(), nullptr);
            b->setLabel("");
            EXPECT_EQ(b->labelField(), nullptr) << "an empty text makes no label";
            b->setLabel("Play");
        }
        const platform::TextField* l = b->labelField();
        // Stops the test here if there is no label, as the checks below read through the pointer.
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), "Play");
        EXPECT_FLOAT_EQ(l->boxWidth(), c.width) << c.lang;
        EXPECT_FLOAT_EQ(l->boxHeight(), 50);
        EXPECT_EQ(l->fontName(), "CenturyBold");
        EXPECT_FLOAT_EQ(l->fontSize(), BaseButton::LABEL_FONT_SIZE);
        EXPECT_EQ(l->color(), 0xFFE192u);
        EXPECT_TRUE(l->autoScale());
        EXPECT_FALSE(l->wordWrap()) << "one line that shrinks";
        EXPECT_EQ(l->hAlign(), platform::HAlign::Center);
        EXPECT_FALSE(l->touchable());
        EXPECT_EQ(Point(l->x(), l->y()), (Point{16, 5}));
        b->destroyButton();
    }
}

TEST_F(BaseButtonTest, LabelFormatChangesOnlyWhatItNames) {
    auto* b = add(0, 0, "Go");
    // Fields left out of the format keep their present values: x stays 16 and the height stays 50
    // while y, width and font size change.
    b->setLabelFormat({.y = 2, .width = 120, .fontSize = 20});
    const platform::TextField* l = b->labelField();
    EXPECT_EQ(Point(l->x(), l->y()), (Point{16, 2}));
    EXPECT_FLOAT_EQ(l->boxWidth(), 120);
    EXPECT_FLOAT_EQ(l->boxHeight(), 50);
    EXPECT_FLOAT_EQ(l->fontSize(), 20);
    EXPECT_EQ(l->color(), 0xFFE192u);

    // Formatting a button without a label does nothing. It doesn't create one.
    auto* bare = add(0, 100);
    bare->setLabelFormat({.fontSize = 20});
    EXPECT_EQ(bare->labelField(), nullptr);
}

TEST_F(BaseButtonTest, SkinStatesShareOrKeepTheirTextures) {
    // The button is built before close_btn is in the atlas, so the skin is applied again once the
    // picture exists.
    auto* b = add(0, 0, "", std::function<void()>{}, Skin{"close_btn", "close_btn"});
    const auto close = picture("close_btn", 40, 40);
    b->changeSkin({"close_btn", "close_btn"});
    EXPECT_TRUE(b->texture(State::Over).sameBase(close)) << "hover named like normal reuses the up texture";
    EXPECT_FALSE(b->texture(State::Down)) << "a state the skin does not name has no texture";

    const auto down = picture("x_down", 40, 40);
    b->changeSkin({.normal = "close_btn", .down = "x_down"});
    // This skin names no down picture, so the one from the call before it stays, while up and
    // hover are replaced.
    b->changeSkin({.normal = "btn_green_normal", .hover = "btn_green_hover"});
    EXPECT_TRUE(b->texture(State::Down).sameBase(down)) << "an unnamed state keeps its previous texture";
    EXPECT_TRUE(b->texture(State::Over).sameBase(Atlases::getTexture("btn_green_hover")));
    EXPECT_TRUE(b->texture(State::Up).sameBase(Atlases::getTexture("btn_green_normal")));
    EXPECT_EQ(b->skin().normal, "btn_green_normal");
}

// The click sound plays before the callback runs, also when the button only looks disabled; a button
// without a callback still sounds; an untouchable one hears nothing.
TEST_F(BaseButtonTest, ClickPlaysTheSoundThenRunsTheCallback) {
    struct Case {
        const char* what;
        bool withCallback;
        bool disabledLook;
        bool touchable;
        int clicks;
        bool sound;
    };
    const Case cases[] = {
        {"plain", true, false, true, 1, true},
        {"disabled look", true, true, true, 1, true},
        {"no callback", false, false, true, 0, true},
        {"untouchable", true, false, false, 0, false},
    };
    for (const Case& c : cases) {
        // Sounds left from the previous case are stopped and settled before the log is measured,
        // so the difference taken later counts this tap alone.
        Sounds::stopAll();
        settle();
        const size_t before = fake->plays().size();
        int clicks = 0;
        bool soundFirst = false;
        // Left empty for the case without a callback. Otherwise it refers to locals of this loop
        // pass, so the button must be destroyed before the pass ends.
        std::function<void()> cb;
        if (c.withCallback)
            cb = [&] {
                ++clicks;
                // Evaluated inside the callback: if the click sound is already in the log at this
                // point, it was played first.
                soundFirst =
                    fake->plays().size() == before + 1 && fake->plays().back().name == "ClickGreenKnob";
            };
        auto* b = add(100, 100, "", cb);
        // This changes the look alone. Taps are still taken, and setTouchable is what shuts them
        // out.
        if (c.disabledLook) b->setButtonState(State::Disabled);
        b->setTouchable(c.touchable);
        d().tap(b);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // Order has a meaning only if the callback ran. In the other cases soundFirst is still
        // false.
        if (c.clicks) {
            EXPECT_TRUE(soundFirst) << c.what;
        }
        EXPECT_EQ(fake->plays().size() - before, c.sound ? 1u : 0u) << c.what;
        b->destroyButton();
    }
}

TEST_F(BaseButtonTest, PressOnANestedButtonClicksTheInnerOneFirst) {
    std::string order;
    picture("small", 40, 40);
    auto* outer = add(100, 100, "", [&] { order += "outer "; });
    // The inner button is a child of the outer one, so a tap on it also reaches its parent, and
    // the order string records who ran first.
    auto* inner = outer->addChild(std::make_unique<BaseButton>(
        "", [&] { order += "inner "; }, Skin{"small"}));
    inner->setPosition(20, 10);
    d().tap(inner);
    EXPECT_EQ(order, "inner outer ");
    order.clear();
    // The outer button covers 100 to 300 by 100 to 160 and the inner one 120 to 160 by 110 to 150,
    // so x = 250 is well clear of the inner one.
    d().tap(Point{250, 150});  // on the outer button beside the inner one
    EXPECT_EQ(order, "outer ");
}

TEST_F(BaseButtonTest, MissingUpTextureShowsAPlaceholderOfTheExpectedSize) {
    // A skin the atlas lacks: the common button's size.
    auto* b = add(0, 0, "Play", std::function<void()>{}, Skin{"no_such_picture"});
    EXPECT_NE(AppLog::text().find("[BaseButton] missing up texture: no_such_picture"), std::string::npos);
    // The size comes from btn_green_normal, which is 200 by 60 in this fixture.
    EXPECT_FLOAT_EQ(b->upTexture().width(), 200);
    EXPECT_FLOAT_EQ(b->upTexture().height(), 60);
    ASSERT_NE(b->labelField(), nullptr);
    // Changing to a missing skin keeps the size the button had.
    picture("round", 80, 80, 0x00ff00);
    b->changeSkin({"round"});
    b->changeSkin({"gone"});
    EXPECT_FLOAT_EQ(b->upTexture().width(), 80);
    EXPECT_FLOAT_EQ(b->upTexture().height(), 80);
    const Frame f = frame();
    // Two points 8 px apart in one row differ, so the placeholder is a pattern and not a flat
    // fill.
    EXPECT_TRUE(f.near(4, 4, 0xff00ff)) << "the placeholder is plainly visible";
    EXPECT_TRUE(f.near(12, 4, 0x000000));

    // Without even the common button: a fixed size, and the button still clicks.
    Atlases::destroyALL();
    int clicks = 0;
    auto* bare = add(
        300, 300, "", [&] { ++clicks; }, Skin{"missing"});
    EXPECT_FLOAT_EQ(bare->width(), BaseButton::PLACEHOLDER_WIDTH);
    EXPECT_FLOAT_EQ(bare->height(), BaseButton::PLACEHOLDER_HEIGHT);
    d().tap(bare);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BaseButtonTest, ACallbackMayDestroyItsOwnButton) {
    int clicks = 0;
    // Declared ahead of the lambda, which captures it by reference and reads it at the tap, after
    // add has assigned it.
    BaseButton* b = nullptr;
    b = add(100, 100, "Close", [&] {
        ++clicks;
        b->destroyButton();
    });
    d().tap(b);
    // A frame passes before the stage is counted, so a removal that waits for the frame's end is
    // included.
    d().stepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stage().numChildren(), 0);
    // This point lies inside the area the button had, so a handler left behind would raise the
    // count to 2.
    d().tap(Point{150, 120});
    EXPECT_EQ(clicks, 1);
}

// Each state shows its own picture, and a skin without down and disabled pictures still looks pressed
// (the up picture shrunk) and disabled (the up picture faded).
TEST_F(BaseButtonTest, SnapshotOfTheFourStates) {
    picture("plain", 200, 60, 0xcc0000);
    struct Case {
        State state;
        uint32_t full;   // at the button's centre with the full skin
        uint32_t plain;  // at the centre with only an up picture (on black)
    };
    // With a single picture, hover looks like up, and disabled is the up picture at half strength
    // over black: 0xcc is 204, half of it is 102, which is 0x66.
    const Case cases[] = {{State::Up, 0xcc0000, 0xcc0000},
                          {State::Over, 0x00cc00, 0xcc0000},
                          {State::Down, 0x0000cc, 0xcc0000},
                          {State::Disabled, 0x808080, 0x660000}};
    // At (20, 20) and (20, 200) the centres of these 200 by 60 buttons are (120, 50) and (120,
    // 230), the two points sampled below.
    auto* full = add(20, 20);
    auto* plain = add(20, 200, "", std::function<void()>{}, Skin{"plain"});
    for (const Case& c : cases) {
        full->setButtonState(c.state);
        plain->setButtonState(c.state);
        const Frame f = frame();
        EXPECT_TRUE(f.near(120, 50, c.full)) << int(c.state);
        EXPECT_TRUE(f.near(120, 230, c.plain)) << int(c.state);
        // Pressed without its own picture, the up picture shrinks to 0.9 about its centre.
        const bool shrunk = c.state == State::Down;
        // At 0.9 the picture is 180 by 54 and spans 30 to 210 by 203 to 257, so (22, 202) turns
        // black. In the other states that corner is still covered.
        EXPECT_EQ(f.near(22, 202, 0x000000), shrunk) << int(c.state);
        d().snapshot(std::string(MATCH3_BINARY_DIR) + "/button_state_" + std::to_string(int(c.state)) +
                     ".png");
    }
}
