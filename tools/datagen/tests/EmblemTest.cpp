// The title on the emblem's banner stays inside the banner whatever its length, in every language.
#include <gtest/gtest.h>

#include "Art.h"
#include "Canvas.h"
#include "Manifest.h"

namespace datagen {
namespace {

Surface drawEmblem(const Entry& base, const std::string& title) {
    Entry e = base;
    e.params["title"] = title;
    Surface s = makeSurface(e.w, e.h);
    Context cr(cairo_create(s.get()));
    DrawCtx d{cr.get(), e, e.w, e.h};
    artRegistry().at("emblem")(d);
    cairo_surface_flush(s.get());
    return s;
}

// The leftmost and rightmost columns where the two pictures differ.
std::pair<int, int> changedColumns(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    const auto* pa = cairo_image_surface_get_data(a);
    const auto* pb = cairo_image_surface_get_data(b);
    int left = w, right = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (reinterpret_cast<const uint32_t*>(pa + y * stride)[x] !=
                reinterpret_cast<const uint32_t*>(pb + y * stride)[x])
                left = std::min(left, x), right = std::max(right, x);
    return {left, right};
}

TEST(Emblem, TheTitleStaysInsideItsBannerInEveryLanguageAndLength) {
    const Manifest m = loadManifest(DATAGEN_DATA_DIR);
    std::vector<Entry> emblems;
    for (const auto& p : m.pictures)
        if (p.draw == "emblem") emblems.push_back(p);
    ASSERT_EQ(emblems.size(), 2u);
    for (const Entry& e : emblems) {
        const Surface bare = drawEmblem(e, "");
        // The banner's straight part, inside its rounded ends.
        const double inner = e.w * 0.04 + e.h * 0.06, outer = e.w * 0.96 - e.h * 0.06;
        const std::string own = e.params.value("title", "");
        for (const std::string& title : {own, std::string("A"), own + " " + own + " " + own}) {
            const Surface titled = drawEmblem(e, title);
            const auto [left, right] = changedColumns(bare.get(), titled.get());
            EXPECT_GE(left, inner - 1) << e.name << ": " << title;
            EXPECT_LE(right, outer + 1) << e.name << ": " << title;
            if (title != "A") {
                EXPECT_GT(right - left, (outer - inner) * 0.6) << e.name << ": " << title;
            }
        }
    }
}

}  // namespace
}  // namespace datagen
