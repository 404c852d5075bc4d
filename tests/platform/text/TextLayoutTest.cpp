#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
// Every character advances half the size; a line is as high as the size.
class HalfWidthFont final : public Font {
  public:
    HalfWidthFont() : Font("half") {}
    bool isBitmap() const override { return true; }
    float lineHeight(float size) const override { return size; }
    float measure(std::string_view t, float size, bool, bool) const override {
        return static_cast<float>(decodeUtf8(t).size()) * size / 2;
    }
};
const HalfWidthFont font;
}  // namespace

struct AutoScaleCase {
    const char* text;
    float boxW, boxH, size;
    bool wrap;
    float expectedSize;
    size_t lines;
};
void PrintTo(const AutoScaleCase& c, std::ostream* os) {
    *os << c.text << " in " << c.boxW << "x" << c.boxH;
}

TEST(TextLayout, AutoScaleShrinksUntilTheTextFits) {
    const AutoScaleCase cases[] = {
        {"abcd", 100, 30, 20, true, 20, 1},        // 40 wide: fits as it is
        {"abcdefghij", 50, 30, 20, false, 10, 1},  // 100 wide in 50: half the size
        {"abcdefghij", 51, 30, 20, false, 10, 1},  // sizes go down in whole steps
        {"abc abc", 40, 40, 20, true, 20, 2},      // wraps to two lines of 30 x 20
        {"abc abc", 40, 30, 20, true, 15, 2},      // two lines of 20 are too high for 30: two of 15
        {"abcdefgh", 1, 1, 12, true, 1, 1},        // never fits: stops at the smallest size
        {"", 10, 10, 12, true, 12, 0},
        {"a\nb\nc", 100, 30, 20, true, 10, 3},  // the text's own line breaks count
        {"привет", 30, 30, 20, true, 10, 1},    // characters, not bytes
    };
    for (const auto& c : cases) {
        TextStyle st;
        st.size = c.size;
        st.autoScale = true;
        st.wordWrap = c.wrap;
        const auto l = TextLayout::arrange(font, c.text, c.boxW, c.boxH, st);
        EXPECT_EQ(l.size, c.expectedSize) << testing::PrintToString(c);
        EXPECT_EQ(l.lines.size(), c.lines) << testing::PrintToString(c);
    }
}

TEST(TextLayout, AlignsLinesAndSizesTheBox) {
    TextStyle st;
    st.size = 10;
    st.hAlign = HAlign::Right;
    st.vAlign = VAlign::Bottom;
    auto l = TextLayout::arrange(font, "ab\nabcd", 100, 50, st);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].x, 90);
    EXPECT_EQ(l.lines[1].x, 80);
    EXPECT_EQ(l.lines[0].y, 30);
    st.hAlign = HAlign::Center;
    st.vAlign = VAlign::Center;
    l = TextLayout::arrange(font, "ab", 100, 50, st);
    EXPECT_EQ(l.lines[0].x, 45);
    EXPECT_EQ(l.lines[0].y, 20);

    const std::tuple<AutoSize, float, float, size_t> sizes[] = {
        {AutoSize::Horizontal, 55, 50, 1},  // one line, no wrapping
        {AutoSize::Vertical, 30, 20, 2},    // wraps to the width, the height follows
        {AutoSize::Both, 55, 10, 1},
        {AutoSize::None, 30, 50, 2},
    };
    for (const auto& [mode, w, h, lines] : sizes) {
        st.autoSize = mode;
        st.autoScale = true;  // has no say with autoSize
        l = TextLayout::arrange(font, "ab cd ef gh", 30, 50, st);
        EXPECT_EQ(l.boxWidth, w) << int(mode);
        EXPECT_EQ(l.boxHeight, h) << int(mode);
        EXPECT_EQ(l.lines.size(), lines) << int(mode);
        EXPECT_EQ(l.size, 10) << int(mode);
    }
}
