// The encyclopedia's pictures as the pack holds them: each lights up the element its page explains,
// so no two pages may show the same thing in their lit middle cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace datagen {
namespace {
namespace fs = std::filesystem;

const fs::path kApp = DATAGEN_APP_DIR;
const fs::path kData = DATAGEN_DATA_DIR;

// The pixels of a square of `half` px on either side of the picture's centre, row by row.
std::vector<uint32_t> middleOf(const fs::path& file, int half) {
    Surface s(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return {};
    cairo_surface_flush(s.get());
    const int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    const auto* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    std::vector<uint32_t> px;
    for (int y = h / 2 - half; y < h / 2 + half; ++y)
        for (int x = w / 2 - half; x < w / 2 + half; ++x)
            px.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    return px;
}

// The share of pixels that differ plainly in some channel.
double differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 24) {
                ++n;
                break;
            }
    return double(n) / double(a.size());
}

TEST(EncyclopediaPages, EachLightsUpAnElementOfItsOwn) {
    const auto m = loadManifest(kData);
    std::vector<std::string> names;
    std::vector<std::vector<uint32_t>> middles;
    for (const PictureSpec& p : m.pictures) {
        if (p.draw != "encyclopedia_page") continue;
        names.push_back(p.name);
        middles.push_back(middleOf(kApp / p.name, 24));
        ASSERT_FALSE(middles.back().empty()) << p.name << " is not in the pack";
    }
    ASSERT_EQ(names.size(), 17u);
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
            EXPECT_GT(differing(middles[a], middles[b]), 0.1) << names[a] << " and " << names[b];
}

}  // namespace
}  // namespace datagen
