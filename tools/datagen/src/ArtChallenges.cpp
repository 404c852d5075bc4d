// Pictures of the challenges: the arrows beside a receiver's score and the strip that carries the
// player, the level and the prize when he dares his friends.
#include <algorithm>

#include "Art.h"

namespace datagen {
namespace {

// A fat arrow, up or down ("down": 1), in its colour with a darker rim and a highlight, readable at a
// glance beside a score of the same colour.
void scoreArrow(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    const bool down = d.param("down", 0) != 0;
    const Rgb c = hex(uint32_t(d.param("rgb", 0x22AA22)));
    cairo_save(cr);
    if (down) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    const double m = 2, headH = h * 0.5, shaft = w * 0.22;
    cairo_move_to(cr, w / 2, m);
    cairo_line_to(cr, w - m, headH);
    cairo_line_to(cr, w / 2 + shaft, headH);
    cairo_line_to(cr, w / 2 + shaft, h - m);
    cairo_line_to(cr, w / 2 - shaft, h - m);
    cairo_line_to(cr, w / 2 - shaft, headH);
    cairo_line_to(cr, m, headH);
    cairo_close_path(cr);
    gradientFill(cr, 0, 0, w, 0, {{0, lighter(c, 0.35)}, {1, darker(c, 0.15)}}, true);
    setRgb(cr, darker(c, 0.45));
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A soft sunk strip of light parchment with a warm rim and three faint panels, one for the player,
// one for the level and score, one for the prize.
void earnStrip(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h, r = std::min(22.0, h * 0.18);
    roundRect(cr, 2, 4, w - 4, h - 6, r);
    setRgb(cr, hex(0x7A4A22), 0.3);
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 6, r);
    gradientFill(cr, 0, 0, 0, h, {{0, hex(0xFBEBC6)}, {1, hex(0xEBCF96)}}, true);
    setRgb(cr, hex(0xB7793A));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    const double third = (w - 4) / 3;
    for (int i = 0; i < 3; ++i) {
        roundRect(cr, 2 + third * i + 8, 12, third - 16, h - 30, r * 0.6);
        setRgb(cr, hex(0xFFF8E6), 0.45);
        cairo_fill(cr);
    }
}

}  // namespace

void addChallengeArt(ArtRegistry& r) {
    r["score_arrow"] = scoreArrow;
    r["earn_strip"] = earnStrip;
}

}  // namespace datagen
