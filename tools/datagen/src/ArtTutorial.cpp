// Pictures of the level tutorial: the hand that shows the move to make and the guide who explains it.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

constexpr uint32_t kOutline = 0x5A2E0A;

void skinFill(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* skin = cairo_pattern_create_linear(x0, y0, x1, y1);
    stop(skin, 0, hex(0xFFF1E4));
    stop(skin, 1, hex(0xF2C09A));
    cairo_set_source(cr, skin);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(skin);
}

// A hand with the forefinger stretched out to the picture's top-left corner, where its tip is, and a
// blue cuff at the wrist. Turned, it points wherever the game needs.
void pointingHand(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double size = std::min(d.w, d.h), u = size * 0.8;
    const double line = std::max(1.5, size / 24);
    // Drawn pointing up round the hand's middle, then turned a quarter of a right angle to the left.
    const auto hand = [&](double shift, bool shadow) {
        cairo_save(cr);
        cairo_translate(cr, d.w / 2.0 + shift, d.h / 2.0 + shift);
        cairo_rotate(cr, -M_PI / 4);
        cairo_translate(cr, 0, -0.045 * u);
        const auto fill = [&](double x0, double y0, double x1, double y1) {
            if (shadow) {
                setRgb(cr, hex(0x000000), 0.28);
                cairo_fill(cr);
                return;
            }
            skinFill(cr, x0, y0, x1, y1);
            setRgb(cr, hex(kOutline));
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
        };
        // The cuff, under the fist.
        roundRect(cr, -0.25 * u, 0.46 * u, 0.5 * u, 0.18 * u, 0.05 * u);
        if (shadow) {
            setRgb(cr, hex(0x000000), 0.28);
            cairo_fill(cr);
        } else {
            cairo_pattern_t* cuff = cairo_pattern_create_linear(0, 0.46 * u, 0, 0.64 * u);
            stop(cuff, 0, hex(0x5BC0F0));
            stop(cuff, 1, hex(0x2A7FB0));
            cairo_set_source(cr, cuff);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(cuff);
            setRgb(cr, hex(0x1E5A80));
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
        }
        // The fist, then the forefinger over it, then the thumb lying across.
        roundRect(cr, -0.28 * u, 0.0, 0.56 * u, 0.5 * u, 0.15 * u);
        fill(-0.28 * u, 0, 0.28 * u, 0.5 * u);
        roundRect(cr, -0.22 * u, -0.55 * u, 0.2 * u, 0.72 * u, 0.1 * u);
        fill(-0.22 * u, 0, -0.02 * u, 0);
        cairo_new_path(cr);
        cairo_move_to(cr, 0.26 * u, 0.12 * u);
        cairo_curve_to(cr, 0.1 * u, 0.08 * u, -0.02 * u, 0.18 * u, -0.02 * u, 0.26 * u);
        cairo_curve_to(cr, 0.06 * u, 0.32 * u, 0.2 * u, 0.3 * u, 0.28 * u, 0.26 * u);
        cairo_close_path(cr);
        fill(0, 0.1 * u, 0.28 * u, 0.3 * u);
        if (!shadow) {
            // The folded fingers' creases.
            setRgb(cr, hex(kOutline), 0.7);
            cairo_set_line_width(cr, line * 0.7);
            for (const double x : {0.02, 0.14}) {
                cairo_move_to(cr, x * u, 0.02 * u);
                cairo_line_to(cr, x * u, 0.1 * u);
            }
            cairo_stroke(cr);
            // A nail at the tip.
            roundRect(cr, -0.17 * u, -0.52 * u, 0.1 * u, 0.1 * u, 0.04 * u);
            setRgb(cr, hex(0xFFFFFF), 0.7);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    };
    hand(size / 30, true);
    hand(0, false);
}

// The guide of the first levels: a girl with red hair in two tails and a blue bow, in a blue dress,
// waving with her right hand raised, seen to the waist.
void tutorGuide(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    const double cx = w * 0.46, cy = h * 0.33, r = std::min(w * 0.24, h * 0.19);
    const double line = std::max(1.5, w / 70);
    const auto outline = [&](uint32_t c) {
        setRgb(cr, hex(c));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    };
    // The raised arm behind the body, its hand open beside the head.
    const double hx = w * 0.86, hy = h * 0.3;
    cairo_move_to(cr, w * 0.66, h * 0.66);
    cairo_curve_to(cr, w * 0.8, h * 0.6, w * 0.86, h * 0.48, hx, hy + r * 0.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setRgb(cr, hex(kOutline));
    cairo_set_line_width(cr, w * 0.11 + 2 * line);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0xF6CBA8));
    cairo_set_line_width(cr, w * 0.11);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, hx, hy, r * 0.36, 0, 2 * M_PI);
    skinFill(cr, hx - r * 0.4, hy - r * 0.4, hx + r * 0.4, hy + r * 0.4);
    outline(kOutline);
    // The tails of hair, behind the shoulders.
    for (const double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * r * 1.05, cy + r * 0.55);
        cairo_rotate(cr, side * 0.25);
        cairo_scale(cr, r * 0.38, r * 0.85);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setRgb(cr, hex(0xC8462A));
        cairo_fill_preserve(cr);
        outline(0x7A2414);
    }
    // The dress: a bodice widening to the bottom edge, with a white collar.
    cairo_move_to(cr, cx - r * 0.9, cy + r * 1.35);
    cairo_curve_to(cr, cx - r * 1.4, cy + r * 1.6, cx - r * 1.6, h * 0.85, cx - r * 1.7, h);
    cairo_line_to(cr, cx + r * 1.7, h);
    cairo_curve_to(cr, cx + r * 1.6, h * 0.85, cx + r * 1.4, cy + r * 1.6, cx + r * 0.9, cy + r * 1.35);
    cairo_close_path(cr);
    cairo_pattern_t* dress = cairo_pattern_create_linear(0, cy + r, 0, h);
    stop(dress, 0, hex(0x5BC0F0));
    stop(dress, 1, hex(0x2A7FB0));
    cairo_set_source(cr, dress);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(dress);
    outline(0x1E5A80);
    cairo_move_to(cr, cx - r * 0.7, cy + r * 1.3);
    cairo_curve_to(cr, cx - r * 0.4, cy + r * 1.8, cx + r * 0.4, cy + r * 1.8, cx + r * 0.7, cy + r * 1.3);
    cairo_close_path(cr);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    outline(0x8AA8C0);
    // The other arm, resting, its hand at the waist.
    cairo_move_to(cr, cx - r * 1.05, cy + r * 1.6);
    cairo_curve_to(cr, cx - r * 1.35, h * 0.78, cx - r * 0.9, h * 0.86, cx - r * 0.5, h * 0.86);
    setRgb(cr, hex(0x2A7FB0));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    girlFace(cr, cx, cy, r);
}

}  // namespace

void addTutorialArt(ArtRegistry& r) {
    r["pointing_hand"] = pointingHand;
    r["tutor_guide"] = tutorGuide;
}

}  // namespace datagen
