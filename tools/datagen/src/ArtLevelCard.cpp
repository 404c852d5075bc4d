// Pictures of a level's card and of the friends' scores beside it: the title plate, the star places,
// the life, the side panel and the coin buttons of the friends' rows.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// A wooden plank with a lighter face and two brass studs, under a window's title.
void titlePlate(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 2, 4, w - 4, h - 6, h * 0.3);
    setRgb(cr, hex(0x000000), 0.25);
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 6, h * 0.3);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 2, 0, h - 4);
    stop(wood, 0, hex(0xF7D98A));
    stop(wood, 0.5, hex(0xE9B95A));
    stop(wood, 1, hex(0xC98A34));
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    setRgb(cr, hex(0x8A5A2A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double x : {h * 0.45, w - h * 0.45}) {
        cairo_arc(cr, x, h / 2 - 1, h * 0.09, 0, 2 * M_PI);
        setRgb(cr, hex(0xB07A2A));
        cairo_fill(cr);
    }
}

// The place of a star not earned yet: a hollow star, sunk into the window.
void emptyStar(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0 + 1, r = std::min(d.w, d.h) / 2.0 - 2;
    starPath(cr, cx, cy, r, r * 0.5, 5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    stop(g, 0, hex(0xB8946A));
    stop(g, 1, hex(0xE2C9A0));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0x8A6A44));
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A red heart with a shine: one life.
void heart(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h, cx = w / 2;
    auto path = [&](double dy) {
        cairo_move_to(cr, cx, h * 0.92 + dy);
        cairo_curve_to(cr, w * 0.02, h * 0.55 + dy, w * 0.02, h * 0.08 + dy, cx, h * 0.3 + dy);
        cairo_curve_to(cr, w * 0.98, h * 0.08 + dy, w * 0.98, h * 0.55 + dy, cx, h * 0.92 + dy);
        cairo_close_path(cr);
    };
    path(2);
    setRgb(cr, hex(0x000000), 0.3);
    cairo_fill(cr);
    path(0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    stop(g, 0, hex(0xFF7A7A));
    stop(g, 1, hex(0xC01E2A));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0x7A0E16));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.32, h * 0.3);
    cairo_scale(cr, w * 0.1, h * 0.06);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setRgb(cr, hex(0xFFFFFF), 0.6);
    cairo_fill(cr);
}

// The friends' panel: a tall tray of dark wood in a lighter rim, under light names.
void sidePanel(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 2, 2, w - 4, h - 4, 18);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, w, 0);
    stop(rim, 0, hex(0xC98A44));
    stop(rim, 1, hex(0xA86A2A));
    cairo_set_source(cr, rim);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rim);
    setRgb(cr, hex(0x6E3D15));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRect(cr, 10, 10, w - 20, h - 20, 12);
    cairo_pattern_t* inner = cairo_pattern_create_linear(0, 10, 0, h - 10);
    stop(inner, 0, hex(0x5A3416));
    stop(inner, 1, hex(0x6E4420));
    cairo_set_source(cr, inner);
    cairo_fill(cr);
    cairo_pattern_destroy(inner);
}

// A round button with a coin on it; "disabled" 1 draws it grey, for a gift already asked for.
void coinButton(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const bool disabled = d.param("disabled", 0) != 0;
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0 - 2;
    cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
    setRgb(cr, hex(0x000000), 0.3);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    stop(g, 0, hex(disabled ? 0xDADADA : 0x9BEA5A));
    stop(g, 1, hex(disabled ? 0x8A8A8A : 0x2D7F1A));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(disabled ? 0x5A5A5A : 0x1F5E12));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double cr2 = r * 0.58;
    cairo_arc(cr, cx, cy, cr2, 0, 2 * M_PI);
    setRgb(cr, hex(disabled ? 0xB8B8B8 : 0xF5C232));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(disabled ? 0x707070 : 0xB87A10));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    starPath(cr, cx, cy, cr2 * 0.6, cr2 * 0.27, 5);
    setRgb(cr, hex(disabled ? 0xDADADA : 0xFFE27A));
    cairo_fill(cr);
}

}  // namespace

void addLevelCardArt(ArtRegistry& r) {
    r["title_plate"] = titlePlate;
    r["empty_star"] = emptyStar;
    r["heart"] = heart;
    r["side_panel"] = sidePanel;
    r["coin_button"] = coinButton;
}

}  // namespace datagen
