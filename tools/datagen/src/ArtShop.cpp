// Pictures of the shop and the no-lives window: the parchment rows the goods stand on, the dark plate
// of the countdown and the empty heart of a player without lives.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// A rounded plate with a drop shadow, a vertical gradient and a rim.
void plate(cairo_t* cr, double w, double h, double r, Rgb top, Rgb bottom, Rgb rim, double rimWidth,
           double shadowAlpha) {
    roundRect(cr, 2, 4, w - 4, h - 6, r);
    setRgb(cr, hex(0x000000), shadowAlpha);
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 6, r);
    gradientFill(cr, 0, 2, 0, h - 4, {{0, top}, {1, bottom}}, true);
    setRgb(cr, rim);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
}

// A light parchment row sunk into the window, with a thin inner line: one good of the shop.
void shopRow(DrawCtx& d) {
    const double r = std::min(18.0, d.h * 0.2);
    plate(d.cr, d.w, d.h, r, hex(0xFFF4D6), hex(0xF1D9A4), hex(0xB98A4A), 2.5, 0.2);
    roundRect(d.cr, 8, 8, d.w - 16, d.h - 18, r * 0.7);
    setRgb(d.cr, hex(0xD9B77A), 0.8);
    cairo_set_line_width(d.cr, 1.5);
    cairo_stroke(d.cr);
}

// A dark wooden plate with a lighter rim, for white text: the time until the next life.
void timerPlate(DrawCtx& d) {
    plate(d.cr, d.w, d.h, d.h * 0.3, hex(0xA8622A), hex(0x6E3812), hex(0xE9B46A), 3, 0.3);
}

// An empty heart, cracked down the middle, with a small clock on its side: no life left, one coming.
void emptyHeart(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    const double hw = std::min(w * 0.7, h * 1.05), hh = hw * 0.92;
    const double left = (w - hw) / 2 - w * 0.05, top = (h - hh) / 2, cx = left + hw / 2;
    auto heart = [&](double dy) {
        cairo_move_to(cr, cx, top + hh * 0.95 + dy);
        cairo_curve_to(cr, left, top + hh * 0.58 + dy, left, top + hh * 0.05 + dy, cx, top + hh * 0.3 + dy);
        cairo_curve_to(cr, left + hw, top + hh * 0.05 + dy, left + hw, top + hh * 0.58 + dy, cx,
                       top + hh * 0.95 + dy);
        cairo_close_path(cr);
    };
    heart(3);
    setRgb(cr, hex(0x000000), 0.25);
    cairo_fill(cr);
    heart(0);
    gradientFill(cr, 0, top, 0, top + hh, {{0, hex(0xF3D2D2)}, {1, hex(0xC9A0A0)}}, true);
    setRgb(cr, hex(0x8A2A30));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The crack.
    cairo_move_to(cr, cx, top + hh * 0.3);
    cairo_line_to(cr, cx - hw * 0.07, top + hh * 0.48);
    cairo_line_to(cr, cx + hw * 0.06, top + hh * 0.62);
    cairo_line_to(cr, cx - hw * 0.03, top + hh * 0.78);
    setRgb(cr, hex(0x8A2A30));
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The clock.
    const double r = hh * 0.26, kx = left + hw * 0.92, ky = top + hh * 0.74;
    cairo_arc(cr, kx, ky, r, 0, 2 * M_PI);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x4A6A9A));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, kx, ky);
    cairo_line_to(cr, kx, ky - r * 0.65);
    cairo_move_to(cr, kx, ky);
    cairo_line_to(cr, kx + r * 0.5, ky + r * 0.1);
    setRgb(cr, hex(0x2A3A5A));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

}  // namespace

void addShopArt(ArtRegistry& r) {
    r["shop_row"] = shopRow;
    r["timer_plate"] = timerPlate;
    r["empty_heart"] = emptyHeart;
}

}  // namespace datagen
