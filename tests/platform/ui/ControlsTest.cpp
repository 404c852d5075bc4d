/*
 * Tests a three-slice image by the colours of rendered pixels, and a text input by the events it
 * is sent. Pixel checks draw a frame and read it back, so they see what reaches the painter rather
 * than what the image reports. The text input tests share a fixture that registers a font, puts
 * one input on the stage and counts its change and enter callbacks. Typed text and keys are handed
 * to the app as SDL events, so focus decides whether they arrive.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/TestDriver.h"
#include "platform/display/Painter.h"
#include "platform/input/KeyEvent.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "platform/text/VectorFont.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ThreeSliceImage.h"

using namespace platform;

namespace {

// A picture of three bands along x: red (4 px), green (2 px), blue (6 px), 10 px high.
Texture bands() {
    std::vector<uint8_t> px(12 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            uint8_t* p = &px[size_t(y * 12 + x) * 4];
            p[0] = x < 4 ? 255 : 0, p[1] = x >= 4 && x < 6 ? 255 : 0, p[2] = x >= 6 ? 255 : 0, p[3] = 255;
        }
    return Texture::fromPixels(12, 10, px.data());
}

// Draws a new frame on every call, so a size set just before is already visible. The pixels are
// row by row, four bytes each, and alpha is dropped. The point must lie inside the frame, as
// nothing checks it.
uint32_t rgbAt(TestDriver& d, int x, int y) {
    d.app().render();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    d.app().painter()->readPixels(px, w, h);
    const uint8_t* p = &px[size_t(y * w + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

}  // namespace

TEST(ThreeSlice, TheMiddleStretchesAndTheEndsKeepTheirShape) {
    TestDriver d({.width = 100, .height = 40});
    auto* img = d.stage().addChild(std::make_unique<ThreeSliceImage>(bands(), 4, 2));
    img->setSize(60, 20);  // twice as thick: ends 8 and 12 wide, the middle 40
    EXPECT_FLOAT_EQ(img->width(), 60);
    EXPECT_FLOAT_EQ(img->height(), 20);
    EXPECT_EQ(rgbAt(d, 1, 10), 0xff0000u);
    EXPECT_EQ(rgbAt(d, 7, 10), 0xff0000u);
    EXPECT_EQ(rgbAt(d, 9, 10), 0x00ff00u);
    EXPECT_EQ(rgbAt(d, 46, 10), 0x00ff00u);
    EXPECT_EQ(rgbAt(d, 49, 10), 0x0000ffu);
    EXPECT_EQ(rgbAt(d, 59, 10), 0x0000ffu);
    EXPECT_EQ(rgbAt(d, 61, 10), 0x000000u);

    img->setSize(10, 10);  // shorter than both ends (4 + 6): they shrink alike, no middle
    EXPECT_FLOAT_EQ(img->width(), 10);
    EXPECT_EQ(rgbAt(d, 3, 5), 0xff0000u);
    EXPECT_EQ(rgbAt(d, 5, 5), 0x0000ffu);

    // The picture is 12 x 10, so cuts of 3 and 3 leave 4 rows for the far end. A width of 12 keeps
    // the thickness as it is.
    auto* tall = d.stage().addChild(
        std::make_unique<ThreeSliceImage>(bands(), 3, 3, ThreeSliceImage::Direction::Vertical));
    tall->setSize(12, 30);
    EXPECT_FLOAT_EQ(tall->height(), 30);
    EXPECT_FLOAT_EQ(tall->width(), 12);
}

// GoogleTest builds a new fixture for each test, so both counts start at zero. The stage owns the
// input; the pointer here only observes it.
struct TextInputScene : ::testing::Test {
    TestDriver driver{{.width = 300, .height = 200}};
    TextInput* input = nullptr;
    int changes = 0, enters = 0;

    void SetUp() override {
        // A face of the system's, so that texts have a width.
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FontRegistry::add(VectorFont::fromBytes(FontRegistry::DEFAULT_FACE, bytes));
        input = driver.stage().addChild(std::make_unique<TextInput>(200, 30, "", 16));
        // The input now covers x 20 to 220 and y 20 to 50: a tap at (50, 30) hits it, one at (250,
        // 150) misses.
        input->setPosition(20, 20);
        input->onChange = [this] { ++changes; };
        input->onEnter = [this] { ++enters; };
    }
    void TearDown() override { FontRegistry::reset(); }
    void type(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The zeroed event and the size less one keep the text terminated; longer text is cut,
        // perhaps inside a character.
        std::strncpy(e.text.text, text.c_str(), sizeof e.text.text - 1);
        driver.app().handle(e);
    }
    void key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        driver.app().handle(e);
    }
};

TEST_F(TextInputScene, TypingReachesTheInputOnlyWhileItHasTheFocus) {
    type("lost");
    EXPECT_EQ(input->text(), "");
    driver.tap({50, 30});
    ASSERT_TRUE(input->hasFocus());
    EXPECT_TRUE(input->caret()->visible());
    type("Ива");
    type("n");
    EXPECT_EQ(input->text(), "Иваn");
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE);
    EXPECT_EQ(input->text(), "Ив") << "a whole character goes, not a byte";
    // Two typed events and two backspaces make four; the text typed without focus adds none.
    EXPECT_EQ(changes, 4);

    key(SDLK_RETURN);
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(enters, 1);
    type("x");
    key(SDLK_BACKSPACE);
    EXPECT_EQ(input->text(), "Ив");

    driver.tap({50, 30});
    driver.tap({250, 150});  // a press elsewhere ends the typing
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(input->caret()->visible());
}

TEST_F(TextInputScene, InputFreedWithItsContainerWhileFocusedGivesUpTheFocus) {
    auto* box = driver.stage().addChild(std::make_unique<DisplayObjectContainer>());
    // The box takes the input over from the stage, so freeing the box below frees the input too.
    // From then on neither pointer to it may be used.
    auto* inner = box->adopt(input);
    inner->setFocus();
    ASSERT_TRUE(inner->hasFocus());
    box->removeFromParent().reset();  // freed, never disposed
    EXPECT_FALSE(SDL_IsTextInputActive());

    auto* next = driver.stage().addChild(std::make_unique<TextInput>(200, 30, "", 16));
    next->setFocus();
    type("ok");
    EXPECT_EQ(next->text(), "ok");
}

TEST_F(TextInputScene, TheLimitCountsCharactersAndTheEndStaysInView) {
    input->setMaxChars(3);
    input->setFocus();
    type("ёжик");
    // Four characters in one event are cut to the three that fit, not refused, and count as one
    // change.
    EXPECT_EQ(input->text(), "ёжи");
    type("z");
    EXPECT_EQ(changes, 1) << "a full input changes no more";

    // Zero lifts the limit, so all 40 letters go in.
    input->setMaxChars(0);
    for (int i = 0; i < 40; ++i) type("W");
    const Rect caret = input->caret()->bounds(input);
    EXPECT_LE(caret.right(), 200);
    EXPECT_GT(caret.x, 150);

    // The caret blinks on the display clock; another input taking the focus ends this one's.
    const bool shown = input->caret()->visible();
    driver.stepMs(510);
    EXPECT_NE(input->caret()->visible(), shown);
    auto* other = driver.stage().addChild(std::make_unique<TextInput>(100, 30));
    other->setFocus();
    EXPECT_FALSE(input->hasFocus());
    other->dispose();
    type("after");
    // Three Cyrillic letters of two bytes each and 40 of one byte make 46; "after" reached no
    // input.
    EXPECT_EQ(input->text().size(), 3 * 2 + 40u);
}

TEST_F(TextInputScene, ThePromptShowsOnlyOverAnEmptyUnfocusedInput) {
    input->setPrompt("Name");
    input->setText("");
    TextField* prompt = nullptr;
    // The prompt is found by its text, while the input's own text is empty.
    for (int i = 0; i < input->numChildren(); ++i)
        if (auto* f = dynamic_cast<TextField*>(input->childAt(i)); f && f->text() == "Name") prompt = f;
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->visible());
    input->setFocus();
    EXPECT_FALSE(prompt->visible());
    input->clearFocus();
    input->setText("Bob");
    EXPECT_FALSE(prompt->visible());
}
