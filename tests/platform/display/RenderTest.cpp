#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/TimeSource.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"

using namespace platform;

namespace {

using Rgb = std::array<int, 3>;

Texture solid(int w, int h, Rgb c) {
    std::vector<uint8_t> px(size_t(w * h) * 4);
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = uint8_t(c[0]), px[i + 1] = uint8_t(c[1]), px[i + 2] = uint8_t(c[2]), px[i + 3] = 255;
    return Texture::fromPixels(w, h, px.data());
}

class Frame {
  public:
    explicit Frame(Application& app) { EXPECT_TRUE(app.painter()->readPixels(_px, _w, _h)); }
    Rgb at(int x, int y) const {
        const uint8_t* p = &_px[(size_t(y) * size_t(_w) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    int width() const { return _w; }
    int height() const { return _h; }

  private:
    std::vector<uint8_t> _px;
    int _w = 0, _h = 0;
};

struct HeadlessApp : ::testing::Test {
    ManualTime time;
    Application app{
        {.screen = {.width = 64, .height = 64, .headless = true, .renderer = RendererKind::Software},
         .time = &time}};
};

// A 32x16 headless stage drawn by OpenGL; its tests skip on a machine without one.
struct OpenGlApp : ::testing::Test {
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        GTEST_SKIP() << "Mesa's GL stack leaks under the leak checker, with stacks too short to suppress";
#endif
        gl.emplace(Application::Options{
            .screen = {.width = 32, .height = 16, .headless = true, .renderer = RendererKind::OpenGL},
            .time = &time});
        if (!gl->hasScreen() || gl->screen()->software()) GTEST_SKIP() << "no OpenGL renderer here";
    }
    ManualTime time;
    std::optional<Application> gl;
};
using RenderTextureOnOpenGL = OpenGlApp;
using OpaqueDrawsOnOpenGL = OpenGlApp;

}  // namespace

// A clipped container, an additive image and a rotated image, compared pixel by pixel with a
// reference drawn by hand from rectangles.
TEST_F(HeadlessApp, SmallSceneMatchesItsReference) {
    ASSERT_TRUE(app.hasScreen());
    Stage& stage = app.stage();
    auto* clipped = stage.addChild(std::make_unique<DisplayObjectContainer>());
    clipped->setPosition(4, 4);
    clipped->setClipRect(Rect{0, 0, 16, 16});
    clipped->addChild(std::make_unique<Quad>(32.f, 32.f, 0xff0000));

    stage.addChild(std::make_unique<Quad>(16.f, 16.f, 0x640000))->setPosition(36, 4);
    auto* glow = stage.addChild(std::make_unique<Image>(solid(8, 8, {0, 0, 200})));
    glow->setPosition(40, 8);
    glow->setBlendMode(BlendMode::Add);

    auto* turned = stage.addChild(std::make_unique<Image>(solid(16, 8, {0, 255, 0})));
    turned->setPivot(8, 4);
    turned->setPosition(48, 48);
    turned->setRotation(std::numbers::pi_v<float> / 2);

    auto* tinted = stage.addChild(std::make_unique<Image>(solid(8, 8, {255, 255, 255})));
    tinted->setPosition(4, 40);
    tinted->setColor(0x0000ff);
    tinted->setAlpha(0.5f);

    app.render();
    const Frame f(app);
    ASSERT_EQ(f.width(), 64);

    std::vector<Rgb> ref(64 * 64, Rgb{0, 0, 0});
    auto fill = [&](int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) ref[size_t(j * 64 + i)] = c;
    };
    fill(4, 4, 16, 16, {255, 0, 0});
    fill(36, 4, 16, 16, {100, 0, 0});
    fill(40, 8, 8, 8, {100, 0, 200});
    fill(44, 40, 8, 16, {0, 255, 0});
    fill(4, 40, 8, 8, {0, 0, 128});

    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgb got = f.at(x, y), want = ref[size_t(y * 64 + x)];
            for (int c = 0; c < 3; ++c)
                if (std::abs(got[size_t(c)] - want[size_t(c)]) > 2) {
                    if (++wrong <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": "
                                      << got[size_t(c)] << " instead of " << want[size_t(c)];
                    break;
                }
        }
    EXPECT_EQ(wrong, 0);

    const std::string path = std::string(MATCH3_BINARY_DIR) + "/render_small_scene.png";
    ASSERT_TRUE(app.snapshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 64);
    SDL_FreeSurface(png);
}

// Pictures that meet at a fraction of a pixel, as the slices of a scaled plate do, leave no column
// of the background between them.
TEST_F(HeadlessApp, PicturesThatMeetLeaveNoGapBetweenThemUprightOrTurnedAQuarter) {
    ASSERT_TRUE(app.hasScreen());
    auto* row = app.stage().addChild(std::make_unique<DisplayObjectContainer>());
    for (int k = 0; k < 3; ++k)
        row->addChild(std::make_unique<Image>(solid(20, 8, {255, 255, 255})))->setX(20.f * k);
    for (const float x : {0.5f, 0.25f, 0.75f}) {
        row->setRotation(0);
        row->setPosition(x, 4);
        row->setScale(0.72f);
        app.render();
        const Frame f(app);
        for (int column = 1; column < 43; ++column)
            EXPECT_GT(f.at(column, 6)[0], 200) << "column " << column << " with the row at " << x;
        // Turned a quarter, as the side plate stands on a wide screen.
        row->setRotation(std::numbers::pi_v<float> / 2);
        row->setPosition(12 + x, x);
        app.render();
        const Frame turned(app);
        for (int line = 1; line < 43; ++line)
            EXPECT_GT(turned.at(8, line)[0], 200) << "row " << line << " with the column at " << x;
    }
}

// Turned a little, so that the software renderer draws them as geometry too (upright pictures are
// plain copies there).
TEST_F(HeadlessApp, PartsOfOneAtlasGoOutAsOneBatchUntilTheStateChanges) {
    Texture atlas = solid(32, 32, {255, 255, 255});
    for (int i = 0; i < 10; ++i) {
        auto* img =
            app.stage().addChild(std::make_unique<Image>(Texture::sub(atlas, {float(i % 4) * 8, 0, 8, 8})));
        img->setPosition(float(i) * 6, 0);
        img->setRotation(0.1f);
    }
    app.render();
    EXPECT_EQ(app.painter()->drawCalls(), 1);

    auto* quad = app.stage().addChildAt(std::make_unique<Quad>(4.f, 4.f), 5);
    app.render();
    EXPECT_EQ(app.painter()->drawCalls(), 3);
    quad->setAlpha(0);  // drawn as nothing, and batches run on
    app.render();
    EXPECT_EQ(app.painter()->drawCalls(), 1);
    static_cast<Image*>(app.stage().childAt(2))->setBlendMode(BlendMode::Add);
    app.render();
    EXPECT_EQ(app.painter()->drawCalls(), 3);
}

TEST_F(HeadlessApp, TexturesComeBackAfterALostContext) {
    Texture kept = solid(4, 4, {10, 20, 30});
    Texture drawn = solid(4, 4, {0, 0, 0});
    int restores = 0;
    drawn.setRestore([&](Texture& base) {
        ++restores;
        std::vector<uint8_t> px(4 * 4 * 4, 200);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        base.uploadPixels(px.data());
    });
    app.stage().addChild(std::make_unique<Image>(kept));
    app.stage().addChild(std::make_unique<Image>(drawn))->setX(8);
    app.render();
    EXPECT_EQ(Frame(app).at(1, 1), (Rgb{10, 20, 30}));
    EXPECT_EQ(Frame(app).at(9, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(restores, 0);

    app.painter()->loseContext();
    app.render();
    EXPECT_EQ(Frame(app).at(1, 1), (Rgb{10, 20, 30}));
    EXPECT_EQ(Frame(app).at(9, 1), (Rgb{200, 200, 200}));
    EXPECT_EQ(restores, 1);

    // A disposed texture draws nothing and is not restored.
    drawn.dispose();
    app.painter()->loseContext();
    app.render();
    EXPECT_EQ(Frame(app).at(9, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(restores, 1);
}

TEST(Texture, PremultipliedWordsAndTrimmedTurnedRegions) {
    // 0x80 alpha over premultiplied red 0x40 is straight red 0x80.
    const uint32_t argb[2] = {0x80400000u, 0xff00ff00u};
    Texture t = Texture::fromPixels(2, 1, argb, 0, PixelLayout::CairoArgb32);
    ASSERT_TRUE(t);
    EXPECT_EQ(t.nativeWidth(), 2);

    Texture sub = Texture::sub(t, {0, 0, 1, 1}, Rect{-2, -3, 10, 12});
    EXPECT_EQ(sub.width(), 10);
    EXPECT_EQ(sub.height(), 12);
    Texture turned = Texture::sub(solid(20, 10, {0, 0, 0}), {2, 2, 4, 8}, std::nullopt, true);
    EXPECT_EQ(turned.width(), 8);
    EXPECT_EQ(turned.height(), 4);
    EXPECT_FALSE(Texture::fromFile("/no/such/picture.png"));
}

TEST_F(HeadlessApp, RenderTextureHoldsWhatWasDrawnIntoIt) {
    RenderTexture canvas(16, 16);
    Quad square(8, 8, 0xff0000);
    square.setPosition(4, 4);
    ASSERT_TRUE(canvas.clear(0x0000ffff));
    ASSERT_TRUE(canvas.draw(square));
    // Drawn a second time elsewhere, without the object's own transform.
    ASSERT_TRUE(canvas.draw(square, Matrix{1, 0, 0, 1, 12, 12}));

    auto* shown = app.stage().addChild(std::make_unique<Image>(canvas.texture()));
    shown->setPosition(10, 10);
    app.render();
    const Frame f(app);
    EXPECT_EQ(f.at(10 + 1, 10 + 1), (Rgb{0, 0, 255}));
    EXPECT_EQ(f.at(10 + 6, 10 + 6), (Rgb{255, 0, 0}));
    EXPECT_EQ(f.at(10 + 13, 10 + 13), (Rgb{255, 0, 0}));
    EXPECT_EQ(f.at(10 + 13, 10 + 3), (Rgb{0, 0, 255}));
    EXPECT_EQ(f.at(5, 5), (Rgb{0, 0, 0}));

    // A lost context clears it; its restore routine may draw it again.
    int redraws = 0;
    Texture t = canvas.texture();
    t.setRestore([&](Texture&) {
        ++redraws;
        canvas.clear(0x00ff00ff);
    });
    app.painter()->loseContext();
    app.render();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(Frame(app).at(10 + 6, 10 + 6), (Rgb{0, 255, 0}));
}

// Where the renderer can blend premultiplied content, a half-transparent stroke drawn into a render
// texture looks the same as when drawn straight onto the stage.
TEST_F(RenderTextureOnOpenGL, HalfTransparentContentBlendsLikeDirectDrawing) {
    Application& app = *gl;
    RenderTexture canvas(16, 16);
    Quad half(16, 16, 0xffffff);
    half.setAlpha(0.5f);
    ASSERT_TRUE(canvas.draw(half));
    app.stage().addChild(std::make_unique<Image>(canvas.texture()));
    app.stage().addChild(std::make_unique<Quad>(16.f, 16.f, 0xffffff))->setAlpha(0.5f);
    app.stage().childAt(1)->setX(16);
    app.painter()->renderFrame(app.stage());  // read before presenting: a swap leaves the buffer undefined
    const Frame f(app);
    EXPECT_NEAR(f.at(4, 4)[0], f.at(20, 4)[0], 2);
    EXPECT_NEAR(f.at(4, 4)[0], 128, 2);
}

TEST_F(HeadlessApp, TurnedAndTrimmedAtlasRegionsShowUpright) {
    // Stored 2 wide and 4 tall, a quarter turn clockwise: the stored top-right pixel is the picture's
    // top-left one.
    std::vector<uint8_t> px(2 * 4 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i + 2] = 255, px[i + 3] = 255;
    px[1 * 4 + 0] = 255, px[1 * 4 + 2] = 0;
    Texture atlas = Texture::fromPixels(2, 4, px.data());
    atlas.setSmoothing(false);
    auto* turned =
        app.stage().addChild(std::make_unique<Image>(Texture::sub(atlas, {0, 0, 2, 4}, std::nullopt, true)));
    turned->setPosition(20, 20);
    // Trimmed: the stored pixels sit 3 right and 1 down inside a frame of 8 x 8.
    auto* trimmed =
        app.stage().addChild(std::make_unique<Image>(Texture::sub(atlas, {0, 0, 2, 4}, Rect{-3, -1, 8, 8})));
    trimmed->setPosition(40, 40);
    app.render();
    const Frame f(app);
    EXPECT_EQ(turned->width(), 4);
    EXPECT_EQ(f.at(20, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(f.at(21, 20), (Rgb{0, 0, 255}));
    EXPECT_EQ(f.at(23, 21), (Rgb{0, 0, 255}));
    EXPECT_EQ(f.at(20, 22), (Rgb{0, 0, 0}));
    EXPECT_EQ(trimmed->width(), 8);
    EXPECT_EQ(f.at(44, 41), (Rgb{255, 0, 0}));
    EXPECT_EQ(f.at(43, 41), (Rgb{0, 0, 255}));
    EXPECT_EQ(f.at(42, 41), (Rgb{0, 0, 0}));
}

// An upright picture or fill covers the pixels whose centres it holds, on both renderers. The
// software one fills the pixels a rectangle's edges fall in, so without care an edge a hair short of
// a boundary (a picture scaled to the screen's width by a float that rounds down) leaves the last
// column unpainted, a seam of whatever is under it.
TEST(Painter, UprightDrawsCoverThePixelsWhoseCentresTheyHoldOnBothRenderers) {
    struct Span {
        float from, to;
    };
    const Span spans[] = {{0, 32 - 1e-4f}, {0, 31.6f}, {0, 31.4f}, {0.4f, 32}, {0.6f, 32}, {3.2f, 9.7f}};
    for (const RendererKind kind : {RendererKind::Software, RendererKind::OpenGL}) {
#ifdef __SANITIZE_ADDRESS__
        if (kind == RendererKind::OpenGL) continue;  // Mesa's GL stack leaks under the leak checker
#endif
        ManualTime time;
        Application app(
            {.screen = {.width = 32, .height = 16, .headless = true, .renderer = kind}, .time = &time});
        if (!app.hasScreen() || app.screen()->software() != (kind == RendererKind::Software)) continue;
        const char* renderer = kind == RendererKind::OpenGL ? "OpenGL" : "software";
        app.stage().setColor(0x000000);
        auto* picture = app.stage().addChild(std::make_unique<Image>(solid(8, 4, {255, 255, 255})));
        auto* fill = app.stage().addChild(std::make_unique<Quad>(1.f, 1.f, 0xffffff));
        for (const bool isFill : {false, true}) {
            DisplayObject* shown = isFill ? static_cast<DisplayObject*>(fill) : picture;
            picture->setVisible(!isFill);
            fill->setVisible(isFill);
            const float unitW = isFill ? 1.f : 8.f, unitH = isFill ? 1.f : 4.f;
            for (const Span& across : spans) {
                // The same span across and, halved, down.
                const Span down{across.from / 2, across.to / 2};
                shown->setPosition(across.from, down.from);
                shown->setScaleX((across.to - across.from) / unitW);
                shown->setScaleY((down.to - down.from) / unitH);
                app.painter()->renderFrame(app.stage());
                const Frame f(app);
                std::string wrong;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 32; ++x) {
                        const bool inside = across.from <= float(x) + 0.5f && float(x) + 0.5f < across.to &&
                                            down.from <= float(y) + 0.5f && float(y) + 0.5f < down.to;
                        if ((f.at(x, y)[0] > 128) != inside && wrong.size() < 60)
                            wrong += " " + std::to_string(x) + "," + std::to_string(y);
                    }
                EXPECT_EQ(wrong, "") << renderer << (isFill ? " fill " : " picture ") << across.from << ".."
                                     << across.to;
            }
        }
    }
}

// The pixels in which two frames can differ, from the draws of each: a draw kept on both sides, in
// the same order among the kept ones, shows the same pixels; the parts of the others are drawn again,
// those near each other as one.
TEST(Painter, ChangedAreasCoverOnlyTheDrawsThatDiffer) {
    using Draw = Painter::Draw;
    const Draw a{1, {0, 0, 10, 10}}, b{2, {20, 0, 10, 10}}, c{3, {0, 20, 10, 10}}, far{4, {200, 200, 5, 5}};
    const Draw bMoved{2, {22, 0, 10, 10}}, bRecoloured{7, {20, 0, 10, 10}}, aRecoloured{8, {0, 0, 10, 10}};
    const Draw farRecoloured{9, {200, 200, 5, 5}};
    // Far apart from each other and from a, b and c.
    const Draw right{5, {600, 0, 20, 20}}, rightMoved{5, {601, 0, 20, 20}}, low{6, {600, 600, 20, 20}},
        lowMoved{6, {600, 601, 20, 20}}, left{10, {0, 600, 20, 20}};
    struct Case {
        const char* what;
        std::vector<Draw> before, after;
        std::vector<SDL_Rect> expected;
    };
    const Case cases[] = {
        {"the same draws", {a, b, c}, {a, b, c}, {}},
        {"one moved", {a, b, c}, {a, bMoved, c}, {{20, 0, 12, 10}}},
        {"one recoloured in place", {a, b, c}, {a, bRecoloured, c}, {{20, 0, 10, 10}}},
        {"two far apart changed",
         {a, b, c, far},
         {a, bMoved, c, farRecoloured},
         {{20, 0, 12, 10}, {200, 200, 5, 5}}},
        {"two near each other changed", {a, b, c}, {aRecoloured, bMoved, c}, {{0, 0, 32, 10}}},
        {"one more", {a, c}, {a, far, c}, {{200, 200, 5, 5}}},
        {"one fewer at the end", {a, b, c}, {a, b}, {{0, 20, 10, 10}}},
        {"one more between kept draws, changes at both ends",
         {right, a, b, low},
         {rightMoved, a, b, left, lowMoved},
         {{600, 0, 21, 20}, {600, 600, 20, 21}, {0, 600, 20, 20}}},
        {"two swapped in order", {a, b, c}, {b, a, c}, {{0, 0, 10, 10}}},
        {"from nothing", {}, {a, far}, {{0, 0, 10, 10}, {200, 200, 5, 5}}},
    };
    auto sorted = [](std::vector<SDL_Rect> v) {
        std::sort(v.begin(), v.end(), [](const SDL_Rect& p, const SDL_Rect& q) {
            return std::tie(p.x, p.y, p.w, p.h) < std::tie(q.x, q.y, q.w, q.h);
        });
        return v;
    };
    auto text = [](const std::vector<SDL_Rect>& v) {
        std::string out;
        for (const SDL_Rect& r : v)
            out += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
                   std::to_string(r.h) + "; ";
        return out;
    };
    for (const Case& k : cases)
        EXPECT_EQ(text(sorted(Painter::changedAreas(k.before, k.after))), text(sorted(k.expected))) << k.what;

    // Changes scattered everywhere are joined into a few parts that still cover each of them.
    std::vector<Draw> before, after;
    for (int i = 0; i < 20; ++i) {
        before.push_back({uint64_t(i), {i * 100, (i % 4) * 100, 6, 6}});
        after.push_back({uint64_t(i), {i * 100 + 2, (i % 4) * 100, 6, 6}});
    }
    const std::vector<SDL_Rect> parts = Painter::changedAreas(before, after);
    EXPECT_LE(parts.size(), Painter::MAX_AREAS);
    for (const Draw& d : before) {
        const SDL_Rect moved{d.area.x, d.area.y, d.area.w + 2, d.area.h};
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(),
                                [&](const SDL_Rect& p) {
                                    SDL_Rect both;
                                    return SDL_IntersectRect(&p, &moved, &both) &&
                                           SDL_RectEquals(&both, &moved);
                                }))
            << "the change at " << d.area.x << "," << d.area.y;
    }
}

// On GL an opaque picture or fill at full strength replaces the pixels under it, and a frame whose
// first such draw covers it whole is not cleared. Wherever anything could show through (an edge left
// open, half strength, a transparent pixel, a turn) the clear and the blending must still be there.
// Each case is drawn over a green frame, so a clear wrongly left out shows green.
TEST_F(OpaqueDrawsOnOpenGL, ReplaceThePixelsUnderThemOnlyWhereNothingShowsThrough) {
    Application& app = *gl;
    Stage& stage = app.stage();
    stage.setColor(0xff0000);
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, halfBlue{128, 0, 128};
    Texture white = solid(32, 16, {255, 255, 255});
    auto picture = [&](Texture t = {}) {
        return stage.addChild(std::make_unique<Image>(t ? t : solid(32, 16, {0, 0, 255})));
    };
    struct Probe {
        int x, y;
        Rgb want;
    };
    struct Case {
        const char* what;
        std::function<void()> build;
        std::vector<Probe> probes;
        std::optional<SDL_Rect> area = std::nullopt;
    };
    const Case cases[] = {
        {"a picture over the whole frame", [&] { picture(); }, {{0, 0, blue}, {31, 15, blue}}},
        {"a fill over the whole frame",
         [&] { stage.addChild(std::make_unique<Quad>(32.f, 16.f, 0x0000ff)); },
         {{0, 0, blue}, {31, 15, blue}}},
        {"one column short", [&] { picture()->setX(1); }, {{0, 8, red}, {1, 8, blue}}},
        {"at half strength", [&] { picture()->setAlpha(0.5f); }, {{8, 8, halfBlue}}},
        {"a fill at half strength",
         [&] { stage.addChild(std::make_unique<Quad>(32.f, 16.f, 0x0000ff))->setAlpha(0.5f); },
         {{8, 8, halfBlue}}},
        {"with one transparent pixel",
         [&] {
             std::vector<uint8_t> px(32 * 16 * 4, 0);
             for (size_t i = 0; i < px.size(); i += 4) px[i + 2] = 255, px[i + 3] = 255;
             px[(5 * 32 + 5) * 4 + 3] = 0;
             picture(Texture::fromPixels(32, 16, px.data()));
         },
         {{5, 5, red}, {6, 5, blue}}},
        {"turned, its bounds over the frame but not its corners",
         [&] {
             Image* img = picture();
             img->setPivot(16, 8);
             img->setPosition(16, 8);
             img->setRotation(0.3f);
         },
         {{0, 0, red}, {16, 8, blue}}},
        {"made transparent after it was drawn",
         [&] {
             Texture t = solid(32, 16, {0, 0, 255});
             picture(t);
             app.painter()->renderFrame(stage);
             std::vector<uint8_t> px(32 * 16 * 4, 0);
             for (size_t i = 0; i < px.size(); i += 4) px[i + 2] = 255, px[i + 3] = i < 32 * 4 ? 0 : 255;
             t.uploadPixels(px.data());
         },
         {{3, 0, red}, {3, 1, blue}}},
        {"covered, then a part of the same picture drawn on it",
         [&] {
             picture(white)->setColor(0x0000ff);
             Image* part = picture(Texture::sub(white, {0, 0, 4, 4}));
             part->setPosition(2, 2);
             part->setColor(0x00ff00);
         },
         {{3, 3, green}, {10, 10, blue}}},
        {"a frame of one area, the picture a column short of it",
         [&] { picture()->setX(17); },
         {{16, 8, red}, {17, 8, blue}, {0, 8, green}},
         SDL_Rect{16, 0, 16, 16}},
    };
    for (const Case& k : cases) {
        while (stage.numChildren() > 0) (void)stage.removeChildAt(0);
        k.build();
        auto* cover = stage.addChild(std::make_unique<Quad>(32.f, 16.f, 0x00ff00));
        app.painter()->renderFrame(stage);
        (void)stage.removeChild(cover);
        // Read before presenting: a swap leaves the buffer undefined.
        app.painter()->renderFrame(stage, nullptr, k.area ? &*k.area : nullptr);
        const Frame f(app);
        for (const Probe& p : k.probes)
            for (size_t c = 0; c < 3; ++c)
                EXPECT_NEAR(f.at(p.x, p.y)[c], p.want[c], 2) << k.what << ", pixel " << p.x << "," << p.y;
    }
}
