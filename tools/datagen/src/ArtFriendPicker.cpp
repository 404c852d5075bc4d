// Pictures of the friend picker: the tile of one friend and the search button.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// A light card with a warm rim and a soft hollow where the photo sits, so tiles read as one grid on
// the window's parchment.
void friendTile(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 2, 3, w - 4, h - 4, 14);
    setRgb(cr, hex(0x7A4A22), 0.35);
    cairo_fill(cr);
    roundRect(cr, 2, 1, w - 4, h - 4, 14);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    stop(g, 0, hex(0xFFF3D6));
    stop(g, 1, hex(0xF0D7A4));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0xB7793A));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The hollow behind the photo, in the upper part.
    const double r = std::min(w, h) * 0.3;
    cairo_arc(cr, w / 2, h * 0.29, r, 0, 2 * M_PI);
    setRgb(cr, hex(0xE4C189), 0.6);
    cairo_fill(cr);
}

// A round blue button with a white magnifier.
void searchButton(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0 - 1, r = std::min(d.w, d.h) / 2.0 - 3;
    const Rgb base = hex(0x3A7BE0);
    cairo_arc(cr, cx, cy + 2.5, r, 0, 2 * M_PI);
    setRgb(cr, darker(base, 0.6));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    stop(g, 0, lighter(base, 0.35));
    stop(g, 1, darker(base, 0.25));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, darker(base, 0.55));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);

    const double lens = r * 0.36, lx = cx - r * 0.12, ly = cy - r * 0.12;
    cairo_new_path(cr);
    cairo_arc(cr, lx, ly, lens, 0, 2 * M_PI);
    setRgb(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke(cr);
    const double a = M_PI / 4;
    cairo_move_to(cr, lx + lens * std::cos(a), ly + lens * std::sin(a));
    cairo_line_to(cr, lx + r * 0.62 * std::cos(a) + r * 0.12, ly + r * 0.62 * std::sin(a) + r * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.2);
    cairo_stroke(cr);
}

}  // namespace

void addFriendPickerArt(ArtRegistry& r) {
    r["friend_tile"] = friendTile;
    r["search_button"] = searchButton;
}

}  // namespace datagen
