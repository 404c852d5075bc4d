// Large pictures: the episode maps, the start backgrounds and the emblems.
#include <cmath>
#include <stdexcept>

#include "Art.h"
#include "Text.h"

namespace datagen {
namespace {

struct MapLook {
    Rgb sky, low, high, path, accent;
    int seed;
};

MapLook lookOf(int episode) {
    switch ((episode - 1) % 6) {
        case 0:
            return {hex(0x8FD16A), hex(0x4E9A36), hex(0xB8E68A), hex(0xF2DDA4), hex(0x2F6B22), 1};  // meadow
        case 1:
            return {hex(0xF2C27A), hex(0xC98A3E), hex(0xFFE1A8), hex(0xFFF1CF), hex(0x8A5522), 2};  // desert
        case 2:
            return {hex(0xD8ECFA), hex(0x8FB8DA), hex(0xFFFFFF), hex(0xB9CDE0), hex(0x4A6E96), 3};  // snow
        case 3:
            return {hex(0x7A8AA0), hex(0x4A5568), hex(0x9AA8BC), hex(0xD9C69A), hex(0x2A3140), 4};  // mines
        case 4:
            return {hex(0x6ABFB0), hex(0x2E7E74), hex(0xA8E2D6), hex(0xF2E6B8), hex(0x1E5048), 5};  // lagoon
        default:
            return {hex(0xB48AD8), hex(0x6A4A9A), hex(0xD8C0F0), hex(0xF2E0F8), hex(0x3E2A66), 6};  // crystal
    }
}

// The map's road: a winding path from the bottom to the top; level buttons stand along it.
void roadPoint(double s, int seed, double& x, double& y) {
    y = 960 - s * 920;
    x = 375 + 230 * std::sin(s * 2 * M_PI * 1.6 + seed) * (0.85 + 0.15 * std::cos(s * 7 + seed));
}

void map(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const MapLook look = lookOf(d.e.episode > 0 ? d.e.episode : 1);
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Ground: layered noise between the low and high colours, darker towards the edges.
    for (int y = 0; y < d.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < d.w; ++x) {
            const double n = fbm(x / 140.0, y / 140.0, look.seed * 31, 5);
            const double fine = fbm(x / 18.0, y / 18.0, look.seed * 7, 2);
            Rgb c = mix(look.low, look.high, std::clamp((n - 0.3) * 1.8, 0.0, 1.0));
            c = mix(c, look.sky, 0.15 * fine);
            const double ex = (x - d.w / 2.0) / d.w, ey = (y - d.h / 2.0) / d.h;
            c = darker(c, std::min(0.35, (ex * ex + ey * ey) * 0.6));
            row[x] = 0xFF000000u | (static_cast<uint32_t>(c.r * 255) << 16) |
                     (static_cast<uint32_t>(c.g * 255) << 8) | static_cast<uint32_t>(c.b * 255);
        }
    }
    cairo_surface_mark_dirty(s);
    // Scenery: clumps (trees, dunes, drifts, rocks) scattered away from the road.
    for (int i = 0; i < 70; ++i) {
        const double x = hashNoise(i, 1, look.seed) * d.w, y = hashNoise(i, 2, look.seed) * d.h;
        double rx, ry;
        roadPoint(1 - y / 1000.0, look.seed, rx, ry);
        if (std::abs(x - rx) < 90) continue;
        const double r = 14 + hashNoise(i, 3, look.seed) * 22;
        cairo_arc(cr, x + 4, y + 6, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
        cairo_fill(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.4, r * 0.1, x, y, r);
        stop(g, 0, lighter(look.accent, 0.45));
        stop(g, 1, look.accent);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // The road, with its border, then stepping stones.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k <= 200; ++k) {
            double x, y;
            roadPoint(k / 200.0, look.seed, x, y);
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        setRgb(cr, pass == 0 ? darker(look.path, 0.45) : look.path);
        cairo_set_line_width(cr, pass == 0 ? 46 : 36);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 60; ++k) {
        double x, y;
        roadPoint((k + 0.5) / 60.0, look.seed, x, y);
        cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
        setRgb(cr, darker(look.path, 0.2), 0.7);
        cairo_fill(cr);
    }
}

// Text in an outline font, with a dark outline and a gradient fill, centred on (cx, baseline).
// The title centred on a banner, outlined; a title too long for the banner's width at the given size
// is drawn smaller (its middle stays where it was), so that no language loses its ends.
void bannerText(cairo_t* cr, const std::string& file, const std::string& text, double cx, double baseline,
                double size, double maxWidth, Rgb top, Rgb bottom) {
    // The outline reaches half its width beyond the letters on each side.
    const double natural = textWidth(file, text, size) + size * 0.14;
    if (natural > maxWidth && natural > 0) {
        const double smaller = size * maxWidth / natural;
        baseline -= (size - smaller) * 0.35;
        size = smaller;
    }
    const double w = textWidth(file, text, size);
    cairo_new_path(cr);
    textPath(cr, file, text, cx - w / 2, baseline, size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.2, 0.08, 0.02, 1);
    cairo_set_line_width(cr, size * 0.14);
    cairo_stroke_preserve(cr);
    gradientFill(cr, 0, baseline - size * 0.75, 0, baseline, {{0, top}, {1, bottom}});
}

void preloaderBg(DrawCtx& d) {
    cairo_t* cr = d.cr;
    cairo_pattern_t* g = cairo_pattern_create_radial(d.w / 2.0, d.h * 0.45, 10, d.w / 2.0, d.h / 2.0,
                                                     std::max(d.w, d.h) * 0.75);
    stop(g, 0, hex(0x4A7BE0));
    stop(g, 0.6, hex(0x23367A));
    stop(g, 1, hex(0x0F1738));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Soft rays from the middle and scattered pieces floating in the light.
    cairo_save(cr);
    cairo_translate(cr, d.w / 2.0, d.h * 0.45);
    for (int i = 0; i < 16; ++i) {
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, std::max(d.w, d.h), i * 2 * M_PI / 16, (i + 0.5) * 2 * M_PI / 16);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int i = 0; i < 36; ++i) {
        const int c = i % 6 + 1;
        const double x = hashNoise(i, 1, 77) * d.w, y = hashNoise(i, 2, 77) * d.h;
        const double r = 14 + hashNoise(i, 3, 77) * 26;
        shapePath(cr, pieceShape(c), x, y, r);
        glossyFill(cr, pieceColour(c), x, y, r, 2.5);
        shapePath(cr, pieceShape(c), x, y, r);
        cairo_set_source_rgba(cr, 0.06, 0.09, 0.22, 0.45);
        cairo_fill(cr);
    }
}

void emblem(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h, cx = w / 2.0;
    // A crest of the six pieces round a prism-like star, over a banner with the title.
    for (int c = 1; c <= 6; ++c) {
        const double a = -M_PI / 2 + (c - 1) * M_PI / 3;
        const double x = cx + std::cos(a) * w * 0.27, y = h * 0.42 + std::sin(a) * w * 0.27;
        shapePath(cr, pieceShape(c), x, y, w * 0.1);
        glossyFill(cr, pieceColour(c), x, y, w * 0.1, 4);
    }
    starPath(cr, cx, h * 0.42, w * 0.16, w * 0.07, 8);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, h * 0.4, 2, cx, h * 0.42, w * 0.16);
    stop(g, 0, hex(0xFFFFFF));
    stop(g, 1, hex(0xFFC83A));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0x8A4A00));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, w * 0.04, h * 0.7, w * 0.92, h * 0.2, h * 0.06);
    gradientFill(cr, 0, h * 0.7, 0, h * 0.9, {{0, hex(0xE8503A)}, {1, hex(0x8C1A10)}}, true);
    setRgb(cr, hex(0x3A0A04));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The banner's rounded ends take their radius off each side.
    bannerText(cr, d.e.params.value("font", ""), d.e.params.value("title", ""), cx, h * 0.855, h * 0.13,
               w * 0.92 - 2 * h * 0.06, hex(0xFFF6B0), hex(0xF5A300));
}

}  // namespace

void addSceneArt(ArtRegistry& r) {
    r["map"] = map;
    r["preloader_bg"] = preloaderBg;
    r["emblem"] = emblem;
}

}  // namespace datagen
