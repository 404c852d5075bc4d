/*
 * Draws one line of statistics with a pixel font that is rasterised once into a texture and then
 * cut up per character. An update formats the numbers and, when the text differs from the last
 * one, discards the old glyph images and lays out new ones over a translucent backdrop. The
 * backdrop is child 0 throughout, and setText() relies on that.
 */
#include "platform/app/StatsDisplay.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"

namespace platform {

namespace {
// 3 x 5 glyphs, one row of three bits per digit of the number, top row first.
constexpr const char* GLYPHS = "0123456789.FPSMDRW ";
// The order must match GLYPHS, and the blank must stay last because setText() falls back to that
// index. A row of 6 is binary 110, so its left and middle pixels are lit.
constexpr int ROWS[][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},  // 0-4
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},  // 5-9
    {0, 0, 0, 0, 2}, {7, 4, 6, 4, 4}, {7, 5, 7, 4, 4}, {7, 4, 7, 1, 7}, {5, 7, 5, 5, 5},  // . F P S M
    {6, 5, 5, 5, 6}, {6, 5, 6, 5, 5}, {5, 5, 5, 7, 5}, {0, 0, 0, 0, 0},                   // D R W space
};
constexpr int GLYPH_COUNT = int(sizeof(ROWS) / sizeof(ROWS[0]));
constexpr int SCALE = 2;

Texture makeFont() {
    // Each glyph gets a cell 4 wide with its last column clear: 19 glyphs make a 76 x 5 texture.
    const int w = GLYPH_COUNT * 4, h = 5;
    std::vector<uint8_t> px(size_t(w * h) * 4, 0);
    for (int g = 0; g < GLYPH_COUNT; ++g)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                if (ROWS[g][y] & (4 >> x)) std::memset(&px[size_t((y * w + g * 4 + x) * 4)], 255, 4);
    Texture t = Texture::fromPixels(w, h, px.data());
    t.setSmoothing(false);
    return t;
}
}  // namespace

StatsDisplay::StatsDisplay() : _font(makeFont()) {
    setTouchable(false);
    addChild(std::make_unique<Quad>(1.f, 1.f, 0x000000))->setAlpha(0.6f);
}

void StatsDisplay::update(double fps, double frameMs, int drawCalls) {
    char line[64];
    std::snprintf(line, sizeof line, "FPS %.1f MS %.2f DRW %d", fps, frameMs, drawCalls);
    setText(line);
}

void StatsDisplay::setText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    while (numChildren() > 1) childAt(1)->dispose();
    float x = 2 * SCALE;
    for (char c : text) {
        const char* at = std::strchr(GLYPHS, c);
        const int g = at && *at ? int(at - GLYPHS) : GLYPH_COUNT - 1;
        if (c != ' ') {
            auto* img = addChild(std::make_unique<Image>(Texture::sub(_font, {float(g * 4), 0, 3, 5})));
            img->setPosition(x, 2 * SCALE);
            img->setScale(SCALE);
        }
        x += 4 * SCALE;
    }
    // The last cell ends in a gap of 2, so adding SCALE makes the right margin 4 like the left
    // one; the height of 18 is 4 + 10 + 4.
    static_cast<Quad*>(childAt(0))->setQuadSize(x + SCALE, 9 * SCALE);
}

}  // namespace platform
