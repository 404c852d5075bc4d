// Large pictures: the start backgrounds and the emblems.
#include <cmath>
#include <stdexcept>

#include "Art.h"
#include "Text.h"

namespace datagen {
namespace {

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
    r["preloader_bg"] = preloaderBg;
    r["emblem"] = emblem;
}

}  // namespace datagen
