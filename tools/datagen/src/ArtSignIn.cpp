// The sign-in buttons of the social networks: a glossy plate in the network's colour with its mark
// on a white tile at the left end; the button's label (the network's name) stands to the right of it.
#include <cmath>
#include <string>

#include "Art.h"

namespace datagen {
namespace {

struct Network {
    Rgb plate;
    Rgb mark;
};

Network networkOf(const std::string& name) {
    if (name == "fb") return {hex(0x3B5998), hex(0x3B5998)};
    if (name == "ok") return {hex(0xEE8208), hex(0xEE8208)};
    return {hex(0x4A76A8), hex(0x4A76A8)};
}

// The letter "f" in a box of side s at (x, y).
void facebookMark(cairo_t* cr, double x, double y, double s) {
    const double stem = x + s * 0.56, lw = s * 0.16;
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, stem, y + s * 0.92);
    cairo_line_to(cr, stem, y + s * 0.38);
    cairo_arc(cr, stem + s * 0.2, y + s * 0.38, s * 0.2, M_PI, 1.5 * M_PI);
    cairo_line_to(cr, stem + s * 0.3, y + s * 0.18);
    cairo_stroke(cr);
    cairo_move_to(cr, x + s * 0.34, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.78, y + s * 0.5);
    cairo_stroke(cr);
}

// The letters "VK" in a box of side s at (x, y).
void vkMark(cairo_t* cr, double x, double y, double s) {
    cairo_set_line_width(cr, s * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double top = y + s * 0.3, bottom = y + s * 0.7;
    cairo_move_to(cr, x + s * 0.14, top);
    cairo_line_to(cr, x + s * 0.3, bottom);
    cairo_line_to(cr, x + s * 0.46, top);
    cairo_stroke(cr);
    cairo_move_to(cr, x + s * 0.58, top);
    cairo_line_to(cr, x + s * 0.58, bottom);
    cairo_stroke(cr);
    cairo_move_to(cr, x + s * 0.86, top);
    cairo_line_to(cr, x + s * 0.6, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.86, bottom);
    cairo_stroke(cr);
}

// A round head over open arms and two legs, in a box of side s at (x, y).
void okMark(cairo_t* cr, double x, double y, double s) {
    const double cx = x + s / 2;
    cairo_set_line_width(cr, s * 0.11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, y + s * 0.3, s * 0.15, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.2, y + s * 0.56);
    cairo_curve_to(cr, cx - s * 0.08, y + s * 0.64, cx + s * 0.08, y + s * 0.64, cx + s * 0.2, y + s * 0.56);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.18, y + s * 0.86);
    cairo_line_to(cr, cx, y + s * 0.68);
    cairo_line_to(cr, cx + s * 0.18, y + s * 0.86);
    cairo_stroke(cr);
}

void snButton(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    const std::string name = d.e.params.is_object() ? d.e.params.value("network", "vk") : "vk";
    const Network n = networkOf(name);
    const double r = (h - 8) / 2.4;
    // Shadow, plate, gloss.
    roundRect(cr, 2, 6, w - 4, h - 8, r);
    setRgb(cr, darker(n.plate, 0.6));
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 8, r);
    gradientFill(cr, 0, 2, 0, h - 6, {{0, lighter(n.plate, 0.3)}, {0.5, n.plate}, {1, darker(n.plate, 0.25)}},
                 true);
    setRgb(cr, darker(n.plate, 0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundRect(cr, 10, 5, w - 20, (h - 8) * 0.4, r * 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    // The mark on its tile, as tall as the plate allows.
    const double tile = h - 22, tx = 10, ty = 9;
    roundRect(cr, tx, ty, tile, tile, tile * 0.22);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    setRgb(cr, n.mark);
    if (name == "fb")
        facebookMark(cr, tx, ty, tile);
    else if (name == "ok")
        okMark(cr, tx, ty, tile);
    else
        vkMark(cr, tx, ty, tile);
}

}  // namespace

void addSignInArt(ArtRegistry& r) {
    r["sn_button"] = snButton;
}

}  // namespace datagen
