// Money pictures: a stack of gold coins with a front coin facing the viewer.
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

const Rgb kGold = hex(0xF2B52A);
const Rgb kRim = hex(0xA8660C);

// One coin seen slightly from above: a rim band under a flat face.
void coinSide(cairo_t* cr, double cx, double cy, double rx, double ry, double thick) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy + thick);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setRgb(cr, kRim);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - rx, cy, 2 * rx, thick);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    gradientFill(cr, cx - rx, cy - ry, cx + rx, cy + ry, {{0, lighter(kGold, 0.45)}, {1, kGold}}, true);
    setRgb(cr, darker(kRim, 0.2));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The coin in front: a round face with an inner ring and a star, as a medal reads at any size.
void coinFace(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    glossyFill(cr, kGold, cx, cy, r, std::max(1.5, r * 0.08));
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
    setRgb(cr, kRim, 0.8);
    cairo_set_line_width(cr, std::max(1.0, r * 0.07));
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.45, r * 0.2, 5, -M_PI / 2);
    setRgb(cr, lighter(kGold, 0.55));
    cairo_fill_preserve(cr);
    setRgb(cr, kRim);
    cairo_set_line_width(cr, std::max(1.0, r * 0.04));
    cairo_stroke(cr);
}

void coinStack(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    const int coins = static_cast<int>(d.param("coins", 4));
    const double rx = w * 0.3, ry = rx * 0.38, thick = h * 0.07;
    // The stack stands on the left, the face coin leans on it from the right.
    const double stackX = w * 0.34;
    for (int i = 0; i < coins; ++i)
        coinSide(cr, stackX, h - ry - thick - 2 - i * thick * 1.15, rx, ry, thick);
    const double r = std::min(w, h) * 0.4;
    coinFace(cr, w - r - 2, h - r - 2, r);
}

}  // namespace

void addCoinArt(ArtRegistry& r) {
    r["coin_stack"] = coinStack;
}

}  // namespace datagen
