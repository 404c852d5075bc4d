#include "platform/draw/Canvas.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "platform/app/TestDriver.h"
#include "platform/display/Image.h"
#include "platform/draw/Blur.h"
#include "platform/draw/MaskedContainer.h"

using namespace platform;

namespace {
uint32_t rgbaAt(const Bitmap& b, int x, int y) {
    const uint8_t* p = b.pixel(x, y);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
int alphaAt(const Bitmap& b, int x, int y) {
    return b.pixel(x, y)[3];
}

// The bubble of a hint: a rounded box with a tail below, and its shadow down and to the right.
Bitmap bubble() {
    Canvas c(64, 48);
    c.fillRoundedRect({4, 4, 50, 28}, 8, 0xfff3c4);
    c.fillTriangle({14, 31}, {26, 31}, {16, 40}, 0xfff3c4);
    c.applyDropShadow({3, 45, 0x000000, 0.5f, 3, 1});
    return c.toBitmap();
}

// The stage's pixels after drawing it.
Bitmap frame(TestDriver& d) {
    d.app().render();
    Bitmap b;
    d.app().painter()->readPixels(b.rgba, b.width, b.height);
    return b;
}

Bitmap readPng(const std::string& path) {
    Bitmap b;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return b;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    b = Bitmap(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(b.pixel(0, y), static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return b;
}
}  // namespace

TEST(Canvas, FillsShapesWithEvenOddHoles) {
    Canvas c(40, 40);
    c.fillRect({0, 0, 10, 10}, 0xff0000);
    c.fillRoundedRect({12, 0, 20, 20}, 8, 0x00ff00, 0.5f);
    c.fillTriangle({0, 39}, {10, 20}, {20, 39}, 0x0000ff);
    c.fillPolygon({{{22, 22}, {39, 22}, {39, 39}, {22, 39}}, {{27, 27}, {34, 27}, {34, 34}, {27, 34}}},
                  0xffffff);
    const Bitmap b = c.toBitmap();
    EXPECT_EQ(rgbaAt(b, 5, 5), 0xff0000ffu);
    EXPECT_EQ(alphaAt(b, 12, 0), 0) << "the rounded corner is cut";
    EXPECT_EQ(rgbaAt(b, 22, 10), 0x00ff0080u) << "half-transparent green, straight alpha";
    EXPECT_EQ(rgbaAt(b, 10, 35), 0x0000ffffu);
    EXPECT_EQ(alphaAt(b, 1, 21), 0) << "outside the triangle";
    EXPECT_EQ(rgbaAt(b, 24, 24), 0xffffffffu);
    EXPECT_EQ(alphaAt(b, 30, 30), 0) << "the inner contour is a hole";
}

TEST(Canvas, BlurSpreadsAlphaButNoDarkness) {
    Bitmap b(21, 21);
    std::fill_n(b.pixel(10, 10), 4, uint8_t{255});
    b.pixel(10, 10)[1] = 0;  // one magenta pixel
    const Bitmap out = blurred(b, 3);
    int total = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) total += alphaAt(out, x, y);
    EXPECT_NEAR(total, 255, 40) << "the alpha spreads, it is not lost";
    EXPECT_GT(alphaAt(out, 12, 10), 0);
    EXPECT_LT(alphaAt(out, 10, 10), 128);
    EXPECT_EQ(out.pixel(12, 10)[0], 255) << "colour keeps its strength at the fringe";
    EXPECT_EQ(out.pixel(12, 10)[1], 0);
    EXPECT_EQ(blurred(b, 0).rgba, b.rgba);
}

// A picture that fills its frame (the map behind the level) is blurred with its edge pixels carried
// on past the border: a flat colour stays that colour and opaque up to its corners, and stripes
// across a picture keep their colour from one end to the other, also where the picture is
// narrower than the blur. Left to fade out, as glows do, the same flat picture darkens at its edges.
TEST(Canvas, BlurWithClampedEdgesKeepsTheBorderAsBrightAsTheMiddle) {
    struct Case {
        int width, height;
        float radius;
        bool stripes;  // columns of three colours in turn, else one flat colour
    };
    const Case cases[] = {{40, 30, 5, false}, {3, 50, 20, false}, {1, 1, 20, false}, {24, 40, 6, true}};
    const uint32_t colours[] = {0x4a8c3e, 0xd0e8f0, 0x203018};
    for (const Case& k : cases) {
        Bitmap b(k.width, k.height);
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x) {
                const uint32_t rgb = colours[k.stripes ? x / 3 % 3 : 0];
                uint8_t* p = b.pixel(x, y);
                p[0] = uint8_t(rgb >> 16), p[1] = uint8_t(rgb >> 8), p[2] = uint8_t(rgb), p[3] = 255;
            }
        const Bitmap out = blurred(b, k.radius, BlurEdges::Clamp);
        const std::string what = std::to_string(k.width) + "x" + std::to_string(k.height);
        ASSERT_EQ(out.width, k.width) << what;
        ASSERT_EQ(out.height, k.height) << what;
        int off = 0;
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x) {
                const uint8_t* got = out.pixel(x, y);
                // Down a column nothing changes; a flat picture keeps its colour everywhere.
                const uint8_t* want = k.stripes ? out.pixel(x, k.height / 2) : b.pixel(x, y);
                off += got[3] != 255;
                for (int c = 0; c < 3; ++c) off += std::abs(int(got[c]) - int(want[c])) > 1;
            }
        EXPECT_EQ(off, 0) << what;
        if (k.stripes) {
            EXPECT_NE(rgbaAt(out, 0, 0), rgbaAt(out, 4, 0)) << "the stripes are blurred, not lost";
        }
    }

    Bitmap flat(40, 30);
    for (size_t i = 0; i < flat.rgba.size(); i += 4) flat.rgba[i + 1] = 200, flat.rgba[i + 3] = 255;
    const Bitmap faded = blurred(flat, 5);
    EXPECT_EQ(alphaAt(faded, 20, 15), 255);
    EXPECT_LT(alphaAt(faded, 0, 0), 128) << "a glow fades out past the border";
}

TEST(Canvas, DropShadowFallsAtItsAngle) {
    Canvas c(40, 40);
    c.fillRect({10, 10, 10, 10}, 0xffffff);
    c.applyDropShadow({6, 90, 0x000000, 1, 0, 1});  // straight down, sharp
    const Bitmap b = c.toBitmap();
    EXPECT_EQ(rgbaAt(b, 15, 15), 0xffffffffu) << "the shape stays on top";
    EXPECT_EQ(rgbaAt(b, 15, 24), 0x000000ffu) << "the shadow below";
    EXPECT_EQ(alphaAt(b, 15, 8), 0) << "none above";
    EXPECT_EQ(alphaAt(b, 22, 15), 0) << "none to the side";
}

class DrawnPictures : public ::testing::Test {
  protected:
    TestDriver driver{{96, 64}};
};

// The reference is a small PNG beside this test, made once from this code and checked by eye.
TEST_F(DrawnPictures, BubbleWithShadowMatchesItsSnapshot) {
    driver.stage().setColor(0x3366aa);
    auto* img = driver.stage().addChild(std::make_unique<Image>(textureOf(bubble())));
    img->setPosition(16, 8);
    const Bitmap shot = frame(driver);
    const std::string reference = std::string(MATCH3_SOURCE_DIR) + "/tests/platform/draw/bubble_snapshot.png";
    const Bitmap expected = readPng(reference);
    if (expected.empty()) {
        driver.snapshot(std::string(MATCH3_BINARY_DIR) + "/bubble_snapshot.png");
        FAIL() << "no reference at " << reference << "; this run's picture is in the build folder";
    }
    ASSERT_EQ(shot.width, expected.width);
    ASSERT_EQ(shot.height, expected.height);
    int off = 0, worst = 0;
    for (size_t i = 0; i < shot.rgba.size(); ++i) {
        const int d = std::abs(int(shot.rgba[i]) - int(expected.rgba[i]));
        worst = std::max(worst, d);
        off += d > 8;
    }
    EXPECT_LE(off, int(shot.rgba.size() / 100)) << "worst difference " << worst;
    // And what the picture must show, whatever the reference: the box, its shadow, the sky.
    EXPECT_EQ(shot.pixel(40, 20)[0], 0xff);
    EXPECT_LT(shot.pixel(72, 40)[2], 0xaa) << "shadow darkens the background at the lower right";
    EXPECT_EQ(shot.pixel(2, 2)[2], 0xaa);
}

TEST_F(DrawnPictures, DrawnTextureRedrawsAfterContextLoss) {
    int redraws = 0;
    auto draw = [] {
        Canvas c(8, 8);
        c.fillRect({0, 0, 8, 8}, 0x00ff00);
        return c.toBitmap();
    };
    driver.stage().addChild(std::make_unique<Image>(textureOf(draw(), [&] {
        ++redraws;
        return draw();
    })));
    EXPECT_EQ(frame(driver).pixel(4, 4)[1], 0xff);
    driver.app().painter()->loseContext();
    const Bitmap after = frame(driver);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(after.pixel(4, 4)[1], 0xff);
    EXPECT_EQ(after.pixel(4, 4)[0], 0x00);
}

TEST_F(DrawnPictures, MaskedContainerShowsContentOnlyWhereTheMaskIsOpaque) {
    driver.stage().setColor(0x000000);
    Canvas maskCanvas(40, 40);
    maskCanvas.fillRoundedRect({0, 0, 40, 40}, 12, 0xffffff);
    auto* masked = driver.stage().addChild(
        std::make_unique<MaskedContainer>(std::make_shared<Bitmap>(maskCanvas.toBitmap())));
    masked->setPosition(10, 10);
    auto* quad = masked->content().addChild(std::make_unique<Quad>(60, 60, 0xff0000));
    quad->setPosition(-10, -10);  // bigger than the mask on every side

    Bitmap shot = frame(driver);
    EXPECT_EQ(rgbaAt(shot, 30, 30), 0xff0000ffu);
    EXPECT_EQ(rgbaAt(shot, 11, 11), 0x000000ffu) << "the rounded corner hides the content";
    EXPECT_EQ(rgbaAt(shot, 5, 30), 0x000000ffu) << "nothing outside the mask";
    EXPECT_EQ(masked->hitTest({1, 1}), nullptr);
    EXPECT_EQ(masked->hitTest({20, 20}), quad);
    EXPECT_EQ(masked->width(), 40);

    quad->setColor(0x00ff00);  // the content changes: the next frame shows it
    shot = frame(driver);
    EXPECT_EQ(rgbaAt(shot, 30, 30), 0x00ff00ffu);
}
