/*
 * Builds the coin-price button on the fixture's stage, checks where its label, coin and price
 * stand on a 220-wide face, then taps it and counts the callbacks and sounds. The stage takes
 * ownership through addChild, so the tests work through the raw pointer it returns. Each button is
 * destroyed before the next case or the end of the test, which also keeps the captured counter
 * alive longer than the button.
 */
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"

#include "UI/elements/ProportionTextField.h"
#include "platform/display/Image.h"
#include "support/UiFixture.h"

namespace {

class BuyForCoinsMiddleButtonTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        picture("btn_green_middle_normal", 220, 64, 0x33aa33);
        picture("coins_icon_1", 64, 64, 0xffcc00);
    }
};

}  // namespace

// From left to right: the label (if any) ending before the coin, the half-size coin, the price after it.
TEST_F(BuyForCoinsMiddleButtonTest, ShowsLabelCoinAndPriceInThatOrder) {
    struct Case {
        int price;
        const char* label;
    };
    // The empty label leads to the else branch below, where no label field may exist at all; price
    // 0 must still be written as "0", and 12345 is the widest price tried against the face.
    for (const Case& c : {Case{0, ""}, Case{25, "Buy for"}, Case{12345, "Open for"}}) {
        SCOPED_TRACE(c.label);
        auto* b = stage().addChild(std::make_unique<BuyForCoinsMiddleButton>(c.price, c.label));
        EXPECT_EQ(b->upTexture().width(), 220) << "the middle green face";
        EXPECT_EQ(b->labelField(), nullptr) << "no centred label of the base button";
        ASSERT_TRUE(b->priceField() && b->coin());
        EXPECT_EQ(b->priceField()->text(), std::to_string(c.price));
        EXPECT_TRUE(b->priceField()->bold());
        EXPECT_EQ(b->priceField()->fontName(), "CenturyBold");
        EXPECT_FLOAT_EQ(b->priceField()->fontSize(), BuyForCoinsMiddleButton::FONT_SIZE);
        EXPECT_EQ(b->priceField()->hAlign(), platform::HAlign::Left);
        EXPECT_FLOAT_EQ(b->coin()->scaleX(), 0.5f);
        const float coinLeft = b->coin()->x(), coinRight = coinLeft + b->coin()->width();
        EXPECT_GE(b->priceField()->x(), coinRight);
        EXPECT_LE(b->priceField()->x() + b->priceField()->textBounds().width, 220) << "the price fits";
        if (*c.label) {
            ASSERT_TRUE(b->textField());
            EXPECT_EQ(b->textField()->text(), c.label);
            EXPECT_EQ(b->textField()->hAlign(), platform::HAlign::Right);
            EXPECT_FLOAT_EQ(b->textField()->fontSize(), BuyForCoinsMiddleButton::FONT_SIZE);
            // The label is right-aligned in its box, so the box's right edge is where the text
            // ends; the left-aligned price is measured by its text bounds instead.
            EXPECT_LE(b->textField()->x() + b->textField()->boxWidth(), coinLeft);
        } else {
            EXPECT_EQ(b->textField(), nullptr);
            // Alone, the coin and the price stand in the middle of the face.
            const float right = b->priceField()->x() + b->priceField()->textBounds().width;
            // Equal margins mean centred: if the coin starts at 80, the price must end within 2 of
            // 140.
            EXPECT_NEAR(coinLeft, 220 - right, 2);
        }
        EXPECT_FALSE(b->priceField()->touchable());
        b->destroyButton();
    }
}

TEST_F(BuyForCoinsMiddleButtonTest, OneClickPlaysTheBuySoundAndCallsBackOnce) {
    int calls = 0;
    auto* b = stage().addChild(std::make_unique<BuyForCoinsMiddleButton>(25, "Buy for", [&] { ++calls; }));
    b->setPosition(100, 100);
    // A tap on the coin or the price is a tap on the button.
    d().tap(b->coin());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(played(), (std::vector<std::string>{"ClickPopUpKupit"}));
    b->destroyButton();
}
