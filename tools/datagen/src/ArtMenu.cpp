// Pictures of the title menu and the settings strip: the big Play Now face, the social button, the
// long plate the strip and the maps button are cut from, and the coin of the price tags.
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// A round face lit from above over its own drop shadow; the path stays for the caller's outline.
void disc(cairo_t* cr, double cx, double cy, double r, double drop, Rgb shadow, Rgb top, Rgb bottom) {
    cairo_arc(cr, cx, cy + drop, r, 0, 2 * M_PI);
    setRgb(cr, shadow);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    gradientFill(cr, 0, cy - r, 0, cy + r, {{0, top}, {0.55, mix(top, bottom, 0.5)}, {1, bottom}}, true);
}

// A gold coin with a rim and a raised star, seen face on.
void coin(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0 - 2;
    cairo_arc(cr, cx, cy + r * 0.06, r, 0, 2 * M_PI);
    setRgb(cr, hex(0x8A5A0A));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.97, 0, 2 * M_PI);
    gradientFill(cr, 0, cy - r, 0, cy + r, {{0, hex(0xFFF1A0)}, {0.5, hex(0xF5C232)}, {1, hex(0xC98A12)}});
    cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * M_PI);
    setRgb(cr, hex(0xB87A10));
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.5, r * 0.22, 5);
    setRgb(cr, hex(0xFFE27A));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0xB87A10));
    cairo_set_line_width(cr, std::max(1.0, r * 0.05));
    cairo_stroke(cr);
}

// A large round green button with a play triangle: a face that needs no text in any language.
void playNow(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0 - 2, r = std::min(d.w, d.h) / 2.0 - 5;
    disc(cr, cx, cy, r, 5, hex(0x1F5E12), hex(0x9BEA5A), hex(0x2D7F1A));
    setRgb(cr, hex(0xFFE192));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.5);
    cairo_scale(cr, r * 0.62, r * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
    const double s = r * 0.42;
    cairo_move_to(cr, cx - s * 0.6, cy - s);
    cairo_line_to(cr, cx + s * 0.95, cy);
    cairo_line_to(cr, cx - s * 0.6, cy + s);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x1F5E12), 0.7);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
}

void person(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - s * 0.45, s * 0.32, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - s * 0.6, cy + s * 0.65);
    cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.05, cx + s * 0.6, cy - s * 0.05, cx + s * 0.6, cy + s * 0.65);
    cairo_close_path(cr);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x1B3D7A), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The way to the social networks: a blue round button with two friends side by side.
void socialMenu(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0 - 1, r = std::min(d.w, d.h) / 2.0 - 3;
    disc(cr, cx, cy, r, 2.5, hex(0x1B3D7A), hex(0x7FB2FF), hex(0x2A5CC0));
    setRgb(cr, hex(0x1B3D7A));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    person(cr, cx + r * 0.22, cy + r * 0.02, r * 0.5);
    person(cr, cx - r * 0.22, cy + r * 0.1, r * 0.55);
}

// A long wooden plate with rounded ends; cut in three, its middle stretches to any length.
void plate(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h, r = h * 0.42;
    roundRect(cr, 2, 5, w - 4, h - 7, r);
    setRgb(cr, hex(0x5A3212));
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 7, r);
    gradientFill(cr, 0, 2, 0, h - 5, {{0, hex(0xE9B46A)}, {0.5, hex(0xC98A44)}, {1, hex(0x9A6228)}}, true);
    setRgb(cr, hex(0x5A3212));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRect(cr, 9, 9, w - 18, h - 21, r * 0.7);
    setRgb(cr, hex(0xFFE6B0), 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

void addMenuArt(ArtRegistry& r) {
    r["coin"] = coin;
    r["play_now"] = playNow;
    r["social_menu"] = socialMenu;
    r["plate"] = plate;
}

}  // namespace datagen
