#include "logicGame/view/elements/ScreenBackdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Dimansion.h"
#include "platform/app/Application.h"
#include "platform/app/TimeSource.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// A gradient whose edges fade out, as a blurred map's do.
Texture fadingPicture(int w, int h) {
    std::vector<uint8_t> px(size_t(w * h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[size_t(y * w + x) * 4];
            const int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
            p[0] = uint8_t(x * 8), p[1] = uint8_t(y * 6), p[2] = 100,
            p[3] = uint8_t(std::min(255, 60 + 40 * edge));
        }
    return Texture::fromPixels(w, h, px.data());
}

std::vector<uint8_t> frameOf(Application& app) {
    app.painter()->renderFrame(app.stage());  // read before presenting: a swap leaves the buffer undefined
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(app.painter()->readPixels(px, w, h));
    return px;
}

}  // namespace

// The backdrop is drawn once into a picture of the screen's size and copied from there each frame:
// it shows the pixels its picture drawn straight onto the screen shows, fading edges and the stage's
// colour under them included, on both renderers and after it was laid out for another screen.
TEST(ScreenBackdrop, ShowsThePixelsOfItsPictureDrawnStraightOntoTheScreen) {
    struct Case {
        RendererKind kind;
        int width, height;
    };
    const Case cases[] = {
        {RendererKind::Software, 48, 32}, {RendererKind::OpenGL, 48, 32}, {RendererKind::OpenGL, 32, 48}};
    for (const Case& k : cases) {
        const bool gl = k.kind == RendererKind::OpenGL;
#ifdef __SANITIZE_ADDRESS__
        if (gl) continue;  // Mesa's GL stack leaks under the leak checker
#endif
        ManualTime time;
        Application app(
            {.screen = {.width = k.width, .height = k.height, .headless = true, .renderer = k.kind},
             .time = &time});
        if (!app.hasScreen() || app.screen()->software() != !gl) continue;  // no such renderer here
        app.stage().setColor(0x203040);
        const Texture picture = fadingPicture(30, 40);
        // Wider than the screen, as the map is.
        const float scale = float(k.width + 8) / float(Dimansion::MAP_HD_WIDTH);
        auto* backdrop = app.stage().addChild(std::make_unique<ScreenBackdrop>(picture));
        backdrop->layout(k.height, k.width, scale);
        frameOf(app);
        backdrop->layout(k.width, k.height, scale);
        const std::vector<uint8_t> copied = frameOf(app);

        backdrop->setVisible(false);
        auto* straight = app.stage().addChild(std::make_unique<Image>(picture));
        const Image& drawn = backdrop->picture();
        straight->setScaleX(drawn.scaleX());
        straight->setScaleY(drawn.scaleY());
        straight->setPosition(drawn.x(), drawn.y());
        const std::vector<uint8_t> want = frameOf(app);

        ASSERT_EQ(copied.size(), want.size());
        size_t off = 0, shown = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            if (i % 4 == 3) continue;  // alpha: the screen's, not seen
            off += std::abs(int(copied[i]) - int(want[i])) > 1;
            shown += want[i] > 100;
        }
        const char* what = gl ? "OpenGL" : "software";
        EXPECT_EQ(off, 0u) << what << " " << k.width << "x" << k.height;
        EXPECT_GT(shown, want.size() / 16) << what << ": the picture shows";
    }
}
