/*
 * Exercises the controls related to the basic button, plus two text fields, for what sets them
 * apart: the check box's toggle, marks chosen by type, drag reports, the inert flag of the current
 * language and the booster's count or plus. Each test puts a control on the stage, acts on it by
 * touch or by its setters, and compares positions, textures and callback records. Most expected
 * positions follow from the picture sizes registered up front, so changing a size there changes
 * the numbers below.
 */
#include "UI/elements/BaseCheckBox.h"
#include "UI/elements/BaseLNGButton.h"
#include "UI/elements/BoosterInFrame.h"
#include "UI/elements/CheckButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/ScrollTrackButton.h"
#include "UI/elements/WndSimpleTitle.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "support/UiFixture.h"

using platform::Point;

namespace {

class ButtonKinTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The sizes differ from one another on purpose of the arithmetic: a mark's offset is
        // derived from the box's 40 px and the mark's own size.
        picture("check_bg", 40, 40);
        picture("check", 20, 16);
        picture("check_grey", 22, 22);
        picture("uncheck", 18, 18);
    }
};

}  // namespace

TEST_F(ButtonKinTest, NewCheckBoxIsCheckedAndAClickUnchecksBeforeTheCallback) {
    std::vector<bool> seen;
    // The callback reads the box through this variable, which is set by the time a tap can run it.
    BaseCheckBox* box = nullptr;
    box =
        stage().addChild(std::make_unique<BaseCheckBox>("Remember", [&] { seen.push_back(box->checked()); }));
    box->setPosition(100, 100);
    EXPECT_TRUE(box->checked());
    ASSERT_NE(box->mark(), nullptr);
    EXPECT_TRUE(box->mark()->visible());
    // The 20 by 16 mark is centred in the 40 px box: (40 - 20) / 2 = 10 and (40 - 16) / 2 = 12.
    EXPECT_EQ(Point(box->mark()->x(), box->mark()->y()), (Point{10, 12}));

    d().tap(Point{120, 120});
    d().tap(Point{120, 120});
    // The callback sees the state after the toggle, so the first tap on a checked box reports
    // false and the second true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(box->mark()->visible());
    EXPECT_EQ(played().front(), "ClickPopUpVybratVseh");
}

TEST_F(ButtonKinTest, CheckBoxAlwaysHasItsLabelBesideTheBox) {
    // The empty text is the telling case: a basic button makes no label for it, but a check box
    // does.
    for (const char* text : {"", "All friends"}) {
        auto* box = stage().addChild(std::make_unique<BaseCheckBox>(text));
        const platform::TextField* l = box->labelField();
        ASSERT_NE(l, nullptr) << "label \"" << text << "\"";
        EXPECT_EQ(l->text(), text);
        // The label starts 3 px to the right of the 40 px box.
        EXPECT_EQ(Point(l->x(), l->y()), (Point{43, 5}));
        EXPECT_EQ(l->hAlign(), platform::HAlign::Left);
        EXPECT_EQ(l->vAlign(), platform::VAlign::Center);
        EXPECT_EQ(l->color(), BaseCheckBox::LABEL_COLOR);
        EXPECT_FALSE(l->glow()) << "a dark rim smudges the dark label";
        // Owners give it the width they need.
        box->setLabelFormat({.width = 300});
        EXPECT_FLOAT_EQ(l->boxWidth(), 300);
        // Removed before the next text is tried, so the two boxes don't lie on top of each other.
        box->destroyButton();
    }
}

TEST_F(ButtonKinTest, CheckButtonShowsTheMarkOfItsType) {
    auto* b = stage().addChild(std::make_unique<CheckButton>());
    // The last entry shows that purple shares its mark with green.
    const std::pair<const char*, const char*> cases[] = {
        {"green", "check"}, {"grey", "check_grey"}, {"red", "uncheck"}, {"purple", "check"}};
    for (const auto& [type, texture] : cases) {
        b->updateType(type);
        ASSERT_NE(b->typeImg(), nullptr);
        EXPECT_TRUE(b->typeImg()->texture().sameBase(Atlases::getTexture(texture))) << type;
        const float w = b->typeImg()->width();
        // The offset is a whole number of pixels: 10 for the 20 px mark, 9 for the 22 px one and
        // 11 for the 18 px one.
        EXPECT_FLOAT_EQ(b->typeImg()->x(), float((40 - int(w)) >> 1)) << type;
    }
    // A frame passes first, so a replaced mark whose removal waits for the frame is no longer
    // counted.
    d().stepFrames(1);
    int marks = 0;
    for (int i = 0; i < b->numChildren(); ++i) marks += dynamic_cast<platform::Image*>(b->childAt(i)) ? 1 : 0;
    EXPECT_EQ(marks, 1) << "each type replaces the mark before it";
}

TEST_F(ButtonKinTest, ScrollHandleReportsMovesUntilTheFingerLifts) {
    // Registered before the handle is built, so that the handle has its 30 by 60 picture and the
    // points used below hit it.
    picture("scrol_btn", 30, 60);
    std::vector<std::pair<Point, Point>> moves;
    // The callback gets the finger's present and previous positions, from which an owner can work
    // out how far to scroll.
    auto* handle = stage().addChild(std::make_unique<ScrollTrackButton>([&](Point now, Point before) {
        moves.push_back({now, before});
    }));
    handle->setPosition(300, 300);

    // Hovering and moving without a press report nothing.
    d().hover({310, 310});
    d().hover({320, 330});
    d().move({320, 340});
    EXPECT_TRUE(moves.empty());

    // The press point is remembered and becomes the previous position of the first move.
    d().press({310, 310});
    EXPECT_TRUE(handle->dragging());
    EXPECT_EQ(handle->state(), BaseButton::State::Down);
    // Once pressed, the handle follows the finger anywhere on the stage. Tracking that stopped at
    // its edge would break a fast scroll.
    d().move({310, 400});  // off the handle
    d().move({200, 500});
    // Stops here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].first, (Point{310, 400}));
    EXPECT_EQ(moves[0].second, (Point{310, 310}));
    EXPECT_EQ(moves[1].first, (Point{200, 500}));
    EXPECT_EQ(moves[1].second, (Point{310, 400}));
    d().release({200, 500});
    EXPECT_FALSE(handle->dragging());
    EXPECT_EQ(handle->state(), BaseButton::State::Up);
    // A move after the release adds nothing, so the drag ended with the lift.
    d().move({210, 510});
    EXPECT_EQ(moves.size(), 2u);
    EXPECT_TRUE(played().empty()) << "the handle never clicks";
}

TEST_F(ButtonKinTest, FlagOfTheCurrentLanguageIsMarkedAndInert) {
    picture("flag_en", 60, 40);
    picture("flag_ru", 60, 40);
    // Set before the flags are built, because they compare their own type with the current
    // language to decide whether they can be touched.
    Language::setNewLanguage("ru");
    std::string clicked;
    // The flag passes itself to the callback, so one handler serves both flags.
    auto cb = [&](BaseLNGButton& flag) { clicked += flag.type(); };
    auto* en = stage().addChild(std::make_unique<BaseLNGButton>("en", "", cb));
    auto* ru = stage().addChild(std::make_unique<BaseLNGButton>("ru", "", cb));
    en->setPosition(0, 0);
    ru->setPosition(100, 0);
    EXPECT_TRUE(en->touchable());
    EXPECT_FALSE(ru->touchable());
    ASSERT_EQ(ru->numChildren(), 2);  // the picture and the mark
    const auto* mark = ru->childAt(1);
    // The mark sits in the lower right corner with a 5 px gap, taken as 40 by 32: x is 60 - 40 - 5
    // = 15 and y is 40 - 32 - 5 = 3.
    EXPECT_EQ(Point(mark->x(), mark->y()), (Point{60 - 40 - 5, 40 - 32 - 5}));
    d().tap(en);
    // The current language's flag is untouchable, so this tap leaves the string at "en".
    d().tap(ru);
    EXPECT_EQ(clicked, "en");
}

TEST_F(ButtonKinTest, BoosterFrameShowsEitherACountOrAPlus) {
    picture("booster_bg", 100, 100);
    picture("booster_2", 70, 70);
    picture("booster_grey_3", 70, 70);
    picture("rect_bg", 48, 32);
    picture("add_icon", 20, 20);
    // The number picks the picture and the last flag picks between the coloured and the grey one:
    // 2 and true give booster_2, while 3 and false give booster_grey_3 below.
    auto* open = stage().addChild(std::make_unique<BoosterInFrame>(2, nullptr, true));
    ASSERT_NE(open->picture(), nullptr);
    EXPECT_TRUE(open->picture()->texture().sameBase(Atlases::getTexture("booster_2")));
    EXPECT_EQ(Point(open->picture()->x(), open->picture()->y()), (Point{14, -10}));
    EXPECT_EQ(Point(open->plate()->x(), open->plate()->y()), (Point{-5, -5}));
    // The 48 px plate is drawn at three quarters of its size: 48 * 0.75 = 36. The count text takes
    // the same width.
    EXPECT_FLOAT_EQ(open->plate()->width(), 36);

    // Setting a value doesn't create the text, so this call has no effect and the value has to be
    // given again after addCounter.
    open->setCounterValue("3");
    EXPECT_EQ(open->counter(), nullptr) << "no count text before addCounter";
    open->addCounter();
    auto* counter = open->counter();
    open->addCounter();
    EXPECT_EQ(open->counter(), counter) << "a second addCounter keeps the one count text";
    open->setCounterValue("3");
    EXPECT_EQ(counter->text(), "3");
    EXPECT_FLOAT_EQ(counter->boxWidth(), 36);
    EXPECT_EQ(counter->color(), BoosterInFrame::COUNTER_COLOR);

    // The plus takes the place of the count, so the counter pointer taken above must not be used
    // from here on.
    open->addPlus();
    EXPECT_EQ(open->counter(), nullptr);
    ASSERT_NE(open->plus(), nullptr);
    // The 20 px icon is enlarged to 32 px, a scale of 1.6.
    EXPECT_FLOAT_EQ(open->plus()->scaleX(), 32.f / 20);
    EXPECT_EQ(Point(open->plus()->x(), open->plus()->y()), (Point{-3, -3}));
    open->setCounterValue("4");  // after addPlus: nothing
    d().stepFrames(1);
    // A fifth child would mean that the old count text was still there or that setCounterValue had
    // brought it back.
    EXPECT_EQ(open->numChildren(), 4) << "body, picture, plate, plus";

    auto* closed = stage().addChild(std::make_unique<BoosterInFrame>(3, nullptr, false, 0.5f));
    EXPECT_TRUE(closed->picture()->texture().sameBase(Atlases::getTexture("booster_grey_3")));
    EXPECT_FLOAT_EQ(closed->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(closed->scaleY(), 0.5f);
}

TEST_F(ButtonKinTest, TextFieldsTakeNoTouchesAndTitlesHaveTheirLook) {
    // Built on the stack and not added to a stage, as its look is settled by the constructor
    // alone.
    ProportionTextField field(200, 40, "Hi");
    EXPECT_FALSE(field.touchable());
    EXPECT_EQ(field.fontName(), "Verdana");
    EXPECT_FLOAT_EQ(field.fontSize(), 12);
    EXPECT_EQ(field.color(), 0u);
    EXPECT_TRUE(field.kerning());

    WndSimpleTitle title(300, 60, "Shop");
    EXPECT_EQ(title.fontName(), Fonts::BOOKMAN_FONT);
    EXPECT_FLOAT_EQ(title.fontSize(), 35);
    EXPECT_EQ(title.color(), WndSimpleTitle::COLOR);
    EXPECT_TRUE(title.bold());
    // A title too long for its 300 px box shrinks from size 35 to fit.
    EXPECT_TRUE(title.autoScale());
    EXPECT_EQ(title.vAlign(), platform::VAlign::Top);
}
