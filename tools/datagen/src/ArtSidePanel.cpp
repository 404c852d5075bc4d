// Pictures of the level screen's side panel: its plate, the star bar, the chest badge and the coins tab.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// A long plate of dark varnished wood with a lighter rim; its top strip carries the score.
void sidePlate(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 1, 1, w - 2, h - 2, 18);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
    stop(body, 0, hex(0x7A4A22));
    stop(body, 0.5, hex(0x5C3416));
    stop(body, 1, hex(0x4A280F));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setRgb(cr, hex(0xD9A35A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The score strip: a darker inset along the top 40 pixels.
    roundRect(cr, 10, 6, w - 20, 32, 10);
    setRgb(cr, hex(0x2E1808), 0.55);
    cairo_fill(cr);
}

// The outline of a star still to be reached.
void emptyStar(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0 + 1, r = std::min(d.w, d.h) / 2.0 - 1.5;
    starPath(cr, cx, cy, r, r * 0.5, 5);
    setRgb(cr, hex(0x3A2410), 0.7);
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0xD9B47A));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The star bar: its sunken frame, or with "fill" its golden filling.
void progressBar(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    if (d.param("fill", 0) > 0) {
        roundRect(cr, 3, 4, w - 6, h - 8, (h - 8) / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, h - 4);
        stop(g, 0, hex(0xFFF08A));
        stop(g, 0.5, hex(0xF7B91E));
        stop(g, 1, hex(0xD9830A));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        return;
    }
    roundRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    setRgb(cr, hex(0x24130A));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0xB98046));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A closed wooden chest without stars: the badge of a level without chests.
void plainChest(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, w * 0.12, h * 0.3, w * 0.76, h * 0.65, 14);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, h * 0.3, 0, h * 0.95);
    stop(wood, 0, hex(0x9C6A3C));
    stop(wood, 1, hex(0x5E3818));
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    setRgb(cr, hex(0x2A1608));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.12, h * 0.52);
    cairo_line_to(cr, w * 0.88, h * 0.52);
    cairo_stroke(cr);
    for (double x : {0.26, 0.74}) {
        cairo_rectangle(cr, w * x - 6, h * 0.3, 12, h * 0.65);
        setRgb(cr, hex(0xB0B4BA));
        cairo_fill(cr);
    }
    roundRect(cr, w * 0.5 - 11, h * 0.47, 22, 24, 5);
    setRgb(cr, hex(0xB0B4BA));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x2A1608));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The tab behind the player's coins: a dark rounded band with a golden rim.
void coinsTab(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    stop(g, 0, hex(0x5A3418));
    stop(g, 1, hex(0x361C0A));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0xE8B44A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

void addSidePanelArt(ArtRegistry& r) {
    r["side_plate"] = sidePlate;
    r["empty_star"] = emptyStar;
    r["progress_bar"] = progressBar;
    r["plain_chest"] = plainChest;
    r["coins_tab"] = coinsTab;
}

}  // namespace datagen
