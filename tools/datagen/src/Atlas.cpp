/*
 * Packs sprites into a single page and writes it as a PNG, with an XML list of where each sprite
 * lies. writeAtlas drives the work: pack orders the sprites by height and tries ever larger pages
 * through tryPack, then the pixels are copied and extrudeEdges fills part of the gaps. Regions
 * keep the order of the input, so sprites[i] and regions[i] belong together throughout. Sprites
 * that do not fit and files that cannot be written end in an exception.
 */
#include "Atlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <stdexcept>

#include <pugixml.hpp>

namespace datagen {
namespace fs = std::filesystem;

namespace {

// Shelf packing, tallest first: plenty for a few hundred sprites of similar heights.
bool tryPack(const std::vector<Sprite>& sprites, const std::vector<size_t>& order, int pw, int ph, int gap,
             std::vector<Region>& out) {
    int x = gap, y = gap, shelf = 0;
    for (size_t i : order) {
        const int w = cairo_image_surface_get_width(sprites[i].pixels.get());
        const int h = cairo_image_surface_get_height(sprites[i].pixels.get());
        // With gap 4 and a page 64 wide, a first sprite of width 30 moves x to 38; a second would
        // need 38 + 30 + 4 = 72, so it opens a new shelf below the tallest sprite of this one.
        if (x + w + gap > pw) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        // The width is tested again because a new shelf does not help a sprite wider than the
        // page. On failure out is left partly filled.
        if (x + w + gap > pw || y + h + gap > ph) return false;
        out[i] = {sprites[i].name, x, y, w, h};
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    return true;
}

// Repeats a sprite's outermost pixels into the gap round it, so that filtered sampling at its edge
// picks up its own colour and not the empty gap. Only half the gap is used: with a gap of 4 each
// neighbour takes 2 pixels and they never overwrite each other.
void extrudeEdges(cairo_surface_t* page, const Region& r, int gap) {
    cairo_surface_flush(page);
    auto* data = cairo_image_surface_get_data(page);
    const int stride = cairo_image_surface_get_stride(page);
    const int pw = cairo_image_surface_get_width(page), ph = cairo_image_surface_get_height(page);
    // The stride counts bytes and may include padding, so the row is found in bytes before the
    // cast to 32-bit pixels.
    auto px = [&](int x, int y) { return reinterpret_cast<uint32_t*>(data + y * stride) + x; };
    const int e = gap / 2;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int k = 1; k <= e; ++k) {
            if (r.x - k >= 0) *px(r.x - k, y) = *px(r.x, y);
            if (r.x + r.w - 1 + k < pw) *px(r.x + r.w - 1 + k, y) = *px(r.x + r.w - 1, y);
        }
    }
    // The rows come after the columns and run over the widened range, so the corners are filled
    // from the side pixels copied above.
    for (int k = 1; k <= e; ++k) {
        for (int x = std::max(0, r.x - e); x < std::min(pw, r.x + r.w + e); ++x) {
            if (r.y - k >= 0) *px(x, r.y - k) = *px(x, r.y);
            if (r.y + r.h - 1 + k < ph) *px(x, r.y + r.h - 1 + k) = *px(x, r.y + r.h - 1);
        }
    }
    cairo_surface_mark_dirty(page);
}

}  // namespace

// Returns the regions in input order and sets pageW and pageH only on success. An empty list fits
// the first page tried, 64 x 32.
std::vector<Region> pack(const std::vector<Sprite>& sprites, int maxPage, int gap, int& pageW, int& pageH) {
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so sprites of equal height keep their input order and the layout is
    // repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return cairo_image_surface_get_height(sprites[a].pixels.get()) >
               cairo_image_surface_get_height(sprites[b].pixels.get());
    });
    std::vector<Region> regions(sprites.size());
    // Pages grow as 64 x 32, 64 x 64, 128 x 64 and so on. A limit that is not a power of two is
    // rounded down in effect: 1000 stops at 512.
    for (int side = 64; side <= maxPage; side *= 2) {
        // Try a page half as tall first: it wastes less on wide, short sets.
        for (int ph : {side / 2, side}) {
            if (ph < 32) continue;
            if (tryPack(sprites, order, side, ph, gap, regions)) {
                pageW = side;
                pageH = ph;
                return regions;
            }
        }
    }
    throw std::runtime_error("sprites do not fit a page of " + std::to_string(maxPage));
}

void writeAtlas(const fs::path& appDir, const std::string& name, const std::vector<Sprite>& sprites,
                int maxPage) {
    constexpr int kGap = 4;
    int pw = 0, ph = 0;
    const auto regions = pack(sprites, maxPage, kGap, pw, ph);
    Surface page = makeSurface(pw, ph);
    {
        Context cr(cairo_create(page.get()));
        // Copies colour and alpha as they are instead of blending them with the page.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        for (size_t i = 0; i < sprites.size(); ++i) {
            cairo_set_source_surface(cr.get(), sprites[i].pixels.get(), regions[i].x, regions[i].y);
            cairo_rectangle(cr.get(), regions[i].x, regions[i].y, regions[i].w, regions[i].h);
            cairo_fill(cr.get());
        }
    }
    // Runs once the drawing context is gone, as it writes to the page's memory directly.
    for (const auto& r : regions) extrudeEdges(page.get(), r, kGap);

    fs::create_directories(appDir / "atlases");
    fs::create_directories(appDir / "xml_atlases");
    const auto png = appDir / "atlases" / (name + ".png");
    if (cairo_surface_write_to_png(page.get(), png.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + png.string());

    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("TextureAtlas");
    // Only the bare file name is stored, although the PNG lies in the sibling directory atlases.
    root.append_attribute("imagePath") = (name + ".png").c_str();
    for (const auto& r : regions) {
        auto sub = root.append_child("SubTexture");
        sub.append_attribute("name") = r.name.c_str();
        sub.append_attribute("x") = r.x;
        sub.append_attribute("y") = r.y;
        sub.append_attribute("width") = r.w;
        sub.append_attribute("height") = r.h;
    }
    const auto xml = appDir / "xml_atlases" / (name + ".xml");
    if (!doc.save_file(xml.c_str(), "  ")) throw std::runtime_error("cannot write " + xml.string());
}

}  // namespace datagen
