// Draws every texture of the board atlas from the packed page onto one sheet (and a copy at half size,
// the size to judge legibility at), and checks what a glance at the sheet would: nothing is blank, and
// the six plain pieces differ in outline, not only in colour.
#include <gtest/gtest.h>

#include <cmath>

#include "Manifest.h"
#include "PackReader.h"

namespace datagen {
namespace {
namespace fs = std::filesystem;

const fs::path kApp = DATAGEN_APP_DIR;
const fs::path kData = DATAGEN_DATA_DIR;
const fs::path kOut = DATAGEN_OUT_DIR;

struct Page {
    Surface pixels;
    std::map<std::string, Region> regions;
};

Page loadAtlas(const std::string& name) {
    Page p;
    p.pixels.reset(cairo_image_surface_create_from_png((kApp / "atlases" / (name + ".png")).c_str()));
    if (const auto a = readAtlasXml(kApp / "xml_atlases" / (name + ".xml")))
        for (const auto& r : a->regions) p.regions[r.name] = r;
    return p;
}

// Alpha of the region's pixels, row by row.
std::vector<uint8_t> alphaOf(const Page& p, const Region& r) {
    cairo_surface_flush(p.pixels.get());
    const auto* data = cairo_image_surface_get_data(p.pixels.get());
    const int stride = cairo_image_surface_get_stride(p.pixels.get());
    std::vector<uint8_t> a;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            a.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24);
    return a;
}

TEST(ContactSheet, PiecesAndLayersAreDrawnAndWrittenToASheet) {
    const auto m = loadManifest(kData);
    const Page game = loadAtlas("game");
    ASSERT_EQ(cairo_surface_status(game.pixels.get()), CAIRO_STATUS_SUCCESS);
    const auto& textures = m.atlases.front().textures;
    constexpr int kCell = 112, kCols = 12;
    const int rows = (static_cast<int>(textures.size()) + kCols - 1) / kCols;
    Surface sheet = makeSurface(kCols * kCell, rows * kCell);
    Context cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), 0.1, 0.14, 0.3);
    cairo_paint(cr.get());
    const Region& bg = game.regions.at("cell_bg");
    for (size_t i = 0; i < textures.size(); ++i) {
        const auto it = game.regions.find(textures[i].name);
        ASSERT_NE(it, game.regions.end()) << textures[i].name;
        const Region& r = it->second;
        const double x = (i % kCols) * kCell, y = (i / kCols) * kCell;
        // Each picture on a board cell, as the player sees it.
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), x + 5, y + 5, 102, 102);
        cairo_clip(cr.get());
        cairo_set_source_surface(cr.get(), game.pixels.get(), x + 5 - bg.x, y + 5 - bg.y);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
        cairo_save(cr.get());
        const double px = x + (kCell - r.w) / 2.0, py = y + (kCell - r.h) / 2.0;
        cairo_rectangle(cr.get(), px, py, r.w, r.h);
        cairo_clip(cr.get());
        cairo_set_source_surface(cr.get(), game.pixels.get(), px - r.x, py - r.y);
        cairo_paint(cr.get());
        cairo_restore(cr.get());

        const auto alpha = alphaOf(game, r);
        const auto seen = std::count_if(alpha.begin(), alpha.end(), [](uint8_t a) { return a > 32; });
        EXPECT_GT(seen, static_cast<long>(alpha.size() / 30)) << textures[i].name << " is (nearly) blank";
    }
    cr.reset();
    ASSERT_EQ(cairo_surface_write_to_png(sheet.get(), (kOut / "contact_sheet.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(sheet.get()), h = cairo_image_surface_get_height(sheet.get());
    Surface half = makeSurface(w / 2, h / 2);
    Context hc(cairo_create(half.get()));
    cairo_scale(hc.get(), 0.5, 0.5);
    cairo_set_source_surface(hc.get(), sheet.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(hc.get()), CAIRO_FILTER_GOOD);
    cairo_paint(hc.get());
    hc.reset();
    EXPECT_EQ(cairo_surface_write_to_png(half.get(), (kOut / "contact_sheet_50.png").c_str()),
              CAIRO_STATUS_SUCCESS);
}

// Colour-blind players tell the colours by the pieces' outlines: no two plain pieces may share nearly all
// their area. (A circle inside a rounded square already overlaps 85%, yet reads as another outline.)
TEST(ContactSheet, PlainPiecesDifferInOutline) {
    const Page game = loadAtlas("game");
    std::vector<std::vector<uint8_t>> masks;
    for (int c = 1; c <= 6; ++c)
        masks.push_back(alphaOf(game, game.regions.at("color_" + std::to_string(c))));
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            ASSERT_EQ(masks[a].size(), masks[b].size());
            long both = 0, either = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) {
                const bool pa = masks[a][i] > 128, pb = masks[b][i] > 128;
                both += pa && pb;
                either += pa || pb;
            }
            EXPECT_LT(static_cast<double>(both) / either, 0.9) << "color_" << a + 1 << " and color_" << b + 1;
        }
}

}  // namespace
}  // namespace datagen
