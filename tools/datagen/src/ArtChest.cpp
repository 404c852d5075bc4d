// The daily chest's pictures: the closed chest (the same box as the open star chest, with its lid
// down), the halos behind a chosen or a won chest, and the plate of the task and day buttons.
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

const Rgb kOutline = hex(0x2A1A10);

void outlined(cairo_t* cr, Rgb line, double width) {
    setRgb(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The box stands where the open star chest's box stands, so the face can change without a jump.
void chestClosed(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    const double left = w * 0.12, width = w * 0.76;
    roundRect(cr, left, h * 0.45, width, h * 0.5, 12);
    gradientFill(cr, 0, h * 0.45, 0, h * 0.95, {{0, hex(0xB8773A)}, {1, hex(0x6E3D15)}}, true);
    outlined(cr, kOutline, 3);
    // The lid: a low dome over the box, a little wider than it.
    const double lidTop = h * 0.16, lidBottom = h * 0.47;
    cairo_move_to(cr, left - 4, lidBottom);
    cairo_line_to(cr, left - 4, lidTop + h * 0.12);
    cairo_curve_to(cr, left - 4, lidTop - h * 0.02, left + width + 4, lidTop - h * 0.02, left + width + 4,
                   lidTop + h * 0.12);
    cairo_line_to(cr, left + width + 4, lidBottom);
    cairo_close_path(cr);
    gradientFill(cr, 0, lidTop, 0, lidBottom, {{0, hex(0xD08A48)}, {1, hex(0x8A4E1E)}}, true);
    outlined(cr, kOutline, 3);
    // Gold bands over lid and box, and a rim where they meet.
    for (double x : {0.24, 0.76}) {
        cairo_rectangle(cr, w * x - 6, lidTop + h * 0.02, 12, h * 0.93 - lidTop);
        setRgb(cr, hex(0xF2BE3A));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, left - 4, lidBottom - 5, width + 8, 9);
    gradientFill(cr, 0, lidBottom - 5, 0, lidBottom + 4, {{0, hex(0xFFE07A)}, {1, hex(0xC8901E)}}, true);
    outlined(cr, kOutline, 1.5);
    // The lock on the rim.
    roundRect(cr, w * 0.5 - 14, lidBottom - 12, 28, 32, 6);
    gradientFill(cr, 0, lidBottom - 12, 0, lidBottom + 20, {{0, hex(0xFFE9A0)}, {1, hex(0xD99A1E)}}, true);
    outlined(cr, kOutline, 2);
    cairo_arc(cr, w * 0.5, lidBottom + 1, 4, 0, 2 * M_PI);
    setRgb(cr, hex(0x4A2A08));
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.5 - 1.5, lidBottom + 2, 3, 9);
    cairo_fill(cr);
    // A gleam on the lid.
    cairo_save(cr);
    cairo_translate(cr, w * 0.36, lidTop + h * 0.08);
    cairo_scale(cr, w * 0.14, h * 0.035);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

// A soft golden glow fading to nothing; with "rays" a crown of light beams behind it, for the won chest.
void chestHalo(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0;
    const int rays = int(d.param("rays", 0));
    for (int i = 0; i < rays; ++i) {
        const double a = 2 * M_PI * i / rays, spread = M_PI / rays * 0.45;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - spread) * d.w / 2.0, cy + std::sin(a - spread) * d.h / 2.0);
        cairo_line_to(cr, cx + std::cos(a + spread) * d.w / 2.0, cy + std::sin(a + spread) * d.h / 2.0);
        cairo_close_path(cr);
    }
    if (rays > 0) {
        cairo_pattern_t* beams = cairo_pattern_create_radial(cx, cy, r * 0.2, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(beams, 0, 1, 0.95, 0.6, 0.75);
        cairo_pattern_add_color_stop_rgba(beams, 1, 1, 0.8, 0.2, 0);
        cairo_set_source(cr, beams);
        cairo_fill(cr);
        cairo_pattern_destroy(beams);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, d.w / 2.0, d.h / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.7, rays > 0 ? 0.95 : 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 0.85, 0.35, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.7, 0.1, 0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// The plate of a task button: light parchment in a wooden rim, a darker band at the foot for its label.
void earnButton(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 2, 4, w - 4, h - 5, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 6, 12);
    gradientFill(cr, 0, 0, 0, h, {{0, hex(0xC98A48)}, {1, hex(0x7A4418)}}, true);
    outlined(cr, kOutline, 2);
    roundRect(cr, 7, 7, w - 14, h - 16, 8);
    gradientFill(cr, 0, 7, 0, h - 9, {{0, hex(0xFFF8E4)}, {1, hex(0xEED6A4)}});
    const double band = std::min(30.0, h * 0.26);
    roundRect(cr, 10, h - 10 - band, w - 20, band, 6);
    gradientFill(cr, 0, h - 10 - band, 0, h - 10, {{0, hex(0xA8622A)}, {1, hex(0x6E3812)}});
}

}  // namespace

void addChestArt(ArtRegistry& r) {
    r["chest_closed"] = chestClosed;
    r["chest_halo"] = chestHalo;
    r["earn_button"] = earnButton;
}

}  // namespace datagen
