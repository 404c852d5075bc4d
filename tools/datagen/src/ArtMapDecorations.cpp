// The living maps: what moves over each episode's picture (a tyre swing, a beehive, a rainbow,
// fireflies, glowing coal, a scallop, rails, eyes in the dark, a rune cube, a cave mouth, balls in the
// lagoon) and the soft lights that sweep over the maps.
//
// Clips loop: a frame's phase runs from 0 up to, not including, 1, so the last frame leads smoothly
// into the first. The first frame is what a clip shows while it waits between plays.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"

namespace datagen {
namespace {

constexpr double TAU = 2 * M_PI;

double phase(const DrawCtx& d) {
    return d.frames > 1 ? d.frame / static_cast<double>(d.frames) : 0.0;
}

double smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, TAU);
    cairo_restore(cr);
}

// A round glow fading to nothing at its edge.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    stop(g, 0, lighter(c, 0.5), alpha);
    stop(g, 0.35, c, alpha * 0.6);
    stop(g, 1, c, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, TAU);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

Rgb rgbParam(const DrawCtx& d, const char* key, uint32_t fallback) {
    if (d.e.params.is_object() && d.e.params.contains(key) && d.e.params[key].is_string())
        return hex(static_cast<uint32_t>(std::stoul(d.e.params[key].get<std::string>(), nullptr, 16)));
    return hex(fallback);
}

// ---- episode 1 ----

// A tyre on a rope, hung from its top centre; the game swings it.
void tyreSwing(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, r = d.w * 0.42, cy = d.h - r - 3;
    // The rope: two strands meeting in a knot at the top.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_width(cr, pass == 0 ? 4.5 : 2.5);
        setRgb(cr, pass == 0 ? hex(0x5A3A1A) : hex(0xC9A066));
        cairo_move_to(cr, cx, 3);
        cairo_line_to(cr, cx - r * 0.35, cy - r * 0.78);
        cairo_move_to(cr, cx, 3);
        cairo_line_to(cr, cx + r * 0.35, cy - r * 0.78);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, 4, 3.5, 0, TAU);
    setRgb(cr, hex(0x8A6236));
    cairo_fill(cr);
    // Its shadow on the tyre's far side, then the tyre with a lighter rim and tread marks.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, cx + 2, cy + 3, r, 0, TAU);
    cairo_arc(cr, cx + 2, cy + 3, r * 0.5, 0, TAU);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, TAU);
    cairo_arc(cr, cx, cy, r * 0.5, 0, TAU);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.2, cx, cy, r);
    stop(g, 0, hex(0x5C5C62));
    stop(g, 1, hex(0x1E1E22));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 16; ++i) {
        const double a = i * TAU / 16;
        cairo_move_to(cr, cx + r * 0.78 * std::cos(a), cy + r * 0.78 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.95 * std::cos(a + 0.12), cy + r * 0.95 * std::sin(a + 0.12));
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.66, M_PI * 1.1, M_PI * 1.6);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_stroke(cr);
}

void bee(cairo_t* cr, double x, double y, double dir, bool wingsUp) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, dir);
    ellipsePath(cr, -1, wingsUp ? -3.2 : -2.2, 2.6, wingsUp ? 1.8 : 1.4);
    ellipsePath(cr, 1.5, wingsUp ? -3.2 : -2.2, 2.6, wingsUp ? 1.8 : 1.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    ellipsePath(cr, 0, 0, 3.6, 2.4);
    setRgb(cr, hex(0xFFC61A));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.1);
    setRgb(cr, hex(0x2A1A08));
    for (double sx : {-0.8, 1.3}) {
        cairo_move_to(cr, sx, -2.2);
        cairo_line_to(cr, sx, 2.2);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A straw beehive hanging from a twig, with bees circling it.
void beehive(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double p = phase(d);
    const double cx = d.w / 2.0, top = d.h * 0.16, bottom = d.h * 0.86;
    // Twig.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    setRgb(cr, hex(0x5A3A1A));
    cairo_move_to(cr, cx - d.w * 0.3, top - 6);
    cairo_curve_to(cr, cx - 8, top - 2, cx + 8, top - 4, cx + d.w * 0.32, top - 9);
    cairo_stroke(cr);
    // Shadow, then the bands from the widest at the bottom to the top.
    ellipsePath(cr, cx + 3, bottom - 2, d.w * 0.3, d.h * 0.07);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    const int bands = 5;
    for (int i = 0; i < bands; ++i) {
        const double s = i / static_cast<double>(bands - 1);
        const double y = bottom - (bottom - top) * (0.12 + 0.78 * s);
        const double rx = d.w * (0.34 - 0.2 * s * s), ry = (bottom - top) * 0.13;
        ellipsePath(cr, cx, y, rx, ry);
        gradientFill(cr, cx - rx, y - ry, cx + rx, y + ry, {{0, hex(0xFFD866)}, {1, hex(0xC98A1E)}}, true);
        cairo_set_line_width(cr, 1.2);
        setRgb(cr, hex(0x8A5A10));
        cairo_stroke(cr);
    }
    // The entrance.
    ellipsePath(cr, cx, bottom - (bottom - top) * 0.3, d.w * 0.07, d.h * 0.045);
    setRgb(cr, hex(0x3A2206));
    cairo_fill(cr);
    // Bees on tilted orbits, each a different way round.
    for (int b = 0; b < 3; ++b) {
        const double a = TAU * (p * (b == 1 ? -1 : 1) + b / 3.0);
        const double rx = d.w * (0.38 + 0.05 * b), ry = d.h * (0.2 + 0.05 * b);
        const double x = cx + rx * std::cos(a),
                     y = d.h * 0.5 + ry * std::sin(a) * 0.8 + rx * 0.15 * std::cos(a);
        const double dir = a + (b == 1 ? -M_PI / 2 : M_PI / 2);
        bee(cr, x, y, std::cos(dir) < 0 ? M_PI : 0, (d.frame + b) % 2 == 0);
    }
}

// Seven soft bands of a rainbow over the meadow, its feet lost in mist.
void rainbow(DrawCtx& d) {
    cairo_t* cr = d.cr;
    static const uint32_t bands[] = {0xFF4A4A, 0xFF9A3A, 0xFFE14A, 0x6AD85A, 0x4AB8FF, 0x5A6AFF, 0xB45AFF};
    const double cx = d.w / 2.0, cy = d.h * 1.02, rx = d.w * 0.455, ry = d.h * 0.94, band = d.h * 0.045;
    cairo_push_group(cr);
    for (int i = 0; i < 7; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, ry / rx);
        cairo_arc(cr, 0, 0, rx - band * i, M_PI, TAU);
        cairo_restore(cr);
        cairo_set_line_width(cr, band * 1.15);
        setRgb(cr, hex(bands[i]), 0.7);
        cairo_stroke(cr);
    }
    // A glow along the outer edge.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, ry / rx);
    cairo_arc(cr, 0, 0, rx + band * 0.9, M_PI, TAU);
    cairo_restore(cr);
    cairo_set_line_width(cr, band * 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    // The feet fade out towards the ground.
    cairo_pattern_t* mask = cairo_pattern_create_linear(0, 0, 0, d.h);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(mask, 0.55, 0, 0, 0, 0.9);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

// ---- episode 2 ----

// A firefly on a small looping flight; its light swells and dies away within one loop.
void firefly(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double p = phase(d);
    const Rgb light = rgbParam(d, "light", 0xD8FF5A);
    const double light01 = std::pow(std::sin(M_PI * p), 1.5);
    const double r = std::min(d.w, d.h) / 2.0;
    const double x = d.w / 2.0 + r * 0.28 * std::sin(TAU * p),
                 y = d.h / 2.0 + r * 0.2 * std::sin(2 * TAU * p);
    glow(cr, x, y, r * (0.55 + 0.4 * light01), light, 0.25 + 0.7 * light01);
    glow(cr, x, y, r * 0.18, hex(0xFFFFE0), 0.4 + 0.6 * light01);
    // The body, dark over its own light, with flickering wings.
    const bool up = d.frame % 2 == 0;
    ellipsePath(cr, x - 1.2, y - (up ? 1.6 : 1.0), 1.3, up ? 1.1 : 0.7);
    ellipsePath(cr, x + 1.2, y - (up ? 1.6 : 1.0), 1.3, up ? 1.1 : 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    ellipsePath(cr, x, y - 0.4, 0.9, 1.3);
    setRgb(cr, hex(0x2A2A18), 0.85);
    cairo_fill(cr);
}

// ---- episode 3 ----

// The warm light of glowing coal: a soft orange halo with a few bright embers.
void coalGlow(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const int seed = static_cast<int>(d.param("seed", 1));
    const double cx = d.w * d.param("cx", 0.5), cy = d.h * 0.58, r = std::min(d.w, d.h) * 0.5;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.8);
    glow(cr, 0, 0, r, hex(0xFF7A1A), 0.75);
    cairo_restore(cr);
    glow(cr, cx, cy + r * 0.12, r * 0.45, hex(0xFFB23A), 0.8);
    for (int i = 0; i < 14; ++i) {
        const double a = hashNoise(i, 1, seed) * TAU, dist = std::sqrt(hashNoise(i, 2, seed)) * r * 0.5;
        const double ex = cx + dist * std::cos(a), ey = cy + r * 0.1 + dist * std::sin(a) * 0.5;
        glow(cr, ex, ey, 2.5 + hashNoise(i, 3, seed) * 3, hex(0xFFE08A), 0.95);
    }
}

void shellPath(cairo_t* cr, double cx, double hingeY, double rx, double ry, bool up) {
    // A fan of ribs ending in a scalloped edge, opening upwards or downwards from the hinge.
    const int lobes = 7;
    const double sign = up ? -1 : 1;
    cairo_move_to(cr, cx - rx * 0.25, hingeY);
    for (int i = 0; i <= lobes; ++i) {
        const double a = M_PI * (1 - i / static_cast<double>(lobes));
        const double rr = (i % 2 == 0) ? 1.0 : 0.93;
        cairo_line_to(cr, cx + rx * rr * std::cos(a), hingeY + sign * ry * rr * std::sin(a));
    }
    cairo_line_to(cr, cx + rx * 0.25, hingeY);
    cairo_close_path(cr);
}

void fillShell(cairo_t* cr, double cx, double hingeY, double rx, double ry, bool up) {
    shellPath(cr, cx, hingeY, rx, ry, up);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, hingeY, 0, cx, hingeY, std::max(rx, ry));
    stop(g, 0, hex(0xFFF2E6));
    stop(g, 1, hex(0xF0A890));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.5);
    setRgb(cr, hex(0x9A4A3A));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    for (int i = 1; i < 7; ++i) {
        const double a = M_PI * (1 - i / 7.0);
        cairo_move_to(cr, cx, hingeY);
        cairo_line_to(cr, cx + rx * 0.9 * std::cos(a), hingeY + (up ? -1 : 1) * ry * 0.9 * std::sin(a));
    }
    setRgb(cr, hex(0xC46A52), 0.6);
    cairo_stroke(cr);
}

// A scallop in the snow that opens to show its pearl and closes again.
void scallop(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double p = phase(d);
    const double open = smooth(std::sin(M_PI * p) * 1.3);
    const double cx = d.w / 2.0, hinge = d.h * 0.72, rx = d.w * 0.36, ry = d.h * 0.36;
    ellipsePath(cr, cx + 2, hinge + 4, rx * 1.05, ry * 0.3);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.4, 0.25);
    cairo_fill(cr);
    // The lower valve is seen from the front: a flat bowl under the hinge line.
    fillShell(cr, cx, hinge - ry * 0.2, rx, ry * 0.45, false);
    if (open > 0.05) {
        const double py = hinge - ry * 0.25;
        glow(cr, cx, py, rx * 0.9 * open, hex(0xFFF4C0), 0.7 * open);
        cairo_arc(cr, cx, py, rx * 0.24, 0, TAU);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - 3, py - 3, 1, cx, py, rx * 0.24);
        stop(g, 0, hex(0xFFFFFF));
        stop(g, 1, hex(0xD8D0E8));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        if (open > 0.6) {
            starPath(cr, cx + rx * 0.12, py - rx * 0.12, rx * 0.3 * (open - 0.5), rx * 0.04, 4);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_fill(cr);
        }
    }
    // The upper valve lifts from the back and shows less of itself as it opens.
    fillShell(cr, cx, hinge - ry * 0.2 - open * ry * 0.55, rx, ry * (1 - 0.55 * open), true);
}

// A short stretch of snowy mine rails on their sleepers.
void rails(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    auto at = [&](double s, double off, double& x, double& y) {
        // A gentle curve from the lower left to the upper right.
        const double bx = w * (0.06 + 0.88 * s), by = h * (0.8 - 0.6 * s) + std::sin(s * M_PI) * h * 0.1;
        const double tx = 0.88 * w, ty = -0.6 * h + std::cos(s * M_PI) * M_PI * h * 0.1;
        const double len = std::hypot(tx, ty);
        x = bx - ty / len * off;
        y = by + tx / len * off;
    };
    double x1, y1, x2, y2;
    for (int i = 0; i <= 8; ++i) {
        const double s = (i + 0.3) / 9.0;
        at(s, -h * 0.2, x1, y1);
        at(s, h * 0.2, x2, y2);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 7);
    setRgb(cr, hex(0x6A4A2E));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    setRgb(cr, hex(0xF4F8FF), 0.7);
    cairo_stroke(cr);
    for (double off : {-h * 0.13, h * 0.13}) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k <= 40; ++k) {
                at(k / 40.0, off, x1, y1);
                if (k == 0)
                    cairo_move_to(cr, x1, y1);
                else
                    cairo_line_to(cr, x1, y1);
            }
            cairo_set_line_width(cr, pass == 0 ? 4 : 1.5);
            setRgb(cr, pass == 0 ? hex(0x4A525E) : hex(0xC8D2E0));
            cairo_stroke(cr);
        }
    }
}

// ---- the dark episodes ----

// A pair of eyes in the dark: closed on the first frame, they open, look from side to side, blink
// and close again.
void eyes(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double p = phase(d);
    const Rgb iris = rgbParam(d, "iris", 0xFFD23A);
    const double lid = smooth(std::min(p / 0.12, (1 - p) / 0.12));
    const double blink = 1 - 0.9 * smooth(1 - std::abs(p - 0.55) / 0.06);
    const double openness = lid * blink;
    const double look = std::sin(TAU * p * 1.5) * 0.5;
    const double ew = d.w * 0.2, eh = d.h * 0.3;
    for (double ex : {d.w * 0.3, d.w * 0.7}) {
        const double ey = d.h / 2.0;
        glow(cr, ex, ey, ew * 1.5, iris, 0.25 * openness);
        if (openness < 0.06) {
            cairo_move_to(cr, ex - ew, ey);
            cairo_curve_to(cr, ex - ew / 2, ey + eh * 0.15, ex + ew / 2, ey + eh * 0.15, ex + ew, ey);
            cairo_set_line_width(cr, 1.2);
            setRgb(cr, darker(iris, 0.6), 0.5);
            cairo_stroke(cr);
            continue;
        }
        // An almond shape, taller as it opens.
        const double hh = eh * openness;
        cairo_move_to(cr, ex - ew, ey);
        cairo_curve_to(cr, ex - ew / 2, ey - hh * 1.3, ex + ew / 2, ey - hh * 1.3, ex + ew, ey);
        cairo_curve_to(cr, ex + ew / 2, ey + hh * 1.3, ex - ew / 2, ey + hh * 1.3, ex - ew, ey);
        cairo_close_path(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(ex, ey, 0, ex, ey, ew);
        stop(g, 0, lighter(iris, 0.6));
        stop(g, 1, iris);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        ellipsePath(cr, ex + look * ew * 0.5, ey, ew * 0.16, eh * 0.75);
        setRgb(cr, hex(0x140A04));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// A stone cube with glowing runes that hops and turns a quarter over each loop.
void runeCube(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double p = phase(d);
    const Rgb rune = rgbParam(d, "rune", 0x6AE0FF);
    const double hop = std::sin(M_PI * p), s = d.w * 0.32;
    const double cx = d.w / 2.0, ground = d.h - s * 0.35, cy = ground - s - hop * d.h * 0.22;
    ellipsePath(cr, cx, ground, s * (1.1 - 0.35 * hop), s * 0.22 * (1.1 - 0.35 * hop));
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35 - 0.15 * hop);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 2 * smooth(p));
    glow(cr, 0, 0, s * 1.7, rune, 0.15 + 0.25 * hop);
    roundRect(cr, -s, -s, 2 * s, 2 * s, s * 0.18);
    gradientFill(cr, -s, -s, s, s, {{0, hex(0x8A93A6)}, {1, hex(0x3E4452)}}, true);
    cairo_set_line_width(cr, 2);
    setRgb(cr, hex(0x22262E));
    cairo_stroke(cr);
    // A rune: a ring with four strokes, brighter at the top of the hop.
    cairo_arc(cr, 0, 0, s * 0.42, 0, TAU);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2 + M_PI / 4;
        cairo_move_to(cr, s * 0.2 * std::cos(a), s * 0.2 * std::sin(a));
        cairo_line_to(cr, s * 0.7 * std::cos(a), s * 0.7 * std::sin(a));
    }
    cairo_set_line_width(cr, 2.2);
    setRgb(cr, lighter(rune, 0.3 * hop), 0.6 + 0.4 * hop);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A mouth in the crystal rock: a crack on the first frame, it yawns wide, shows its crystal teeth and
// shuts again.
void caveMouth(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double p = phase(d);
    const double open = smooth(std::sin(M_PI * p) * 1.2);
    const double cx = d.w / 2.0, cy = d.h / 2.0, mw = d.w * 0.42, mh = d.h * 0.42 * open;
    // The lips.
    auto mouth = [&](double grow) {
        cairo_move_to(cr, cx - mw - grow, cy);
        cairo_curve_to(cr, cx - mw * 0.5, cy - mh - grow, cx + mw * 0.5, cy - mh - grow, cx + mw + grow, cy);
        cairo_curve_to(cr, cx + mw * 0.5, cy + mh * 1.2 + grow, cx - mw * 0.5, cy + mh * 1.2 + grow,
                       cx - mw - grow, cy);
        cairo_close_path(cr);
    };
    mouth(3);
    setRgb(cr, hex(0x4A2A6A), 0.8);
    cairo_fill(cr);
    if (open < 0.05) {
        cairo_move_to(cr, cx - mw, cy);
        cairo_curve_to(cr, cx - mw / 2, cy + 3, cx + mw / 2, cy + 3, cx + mw, cy);
        cairo_set_line_width(cr, 2);
        setRgb(cr, hex(0x24103A));
        cairo_stroke(cr);
        return;
    }
    mouth(0);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy + mh * 0.3, 0, cx, cy, mw);
    stop(g, 0, hex(0x9A2A6A));
    stop(g, 1, hex(0x1A0820));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Crystal teeth along both lips.
    for (int i = 0; i < 5; ++i) {
        const double tx = cx - mw * 0.6 + i * mw * 0.3, tw = mw * 0.09;
        const double topLip = cy - mh * 0.74, lowLip = cy + mh * 0.88;
        cairo_move_to(cr, tx - tw, topLip - 4);
        cairo_line_to(cr, tx, topLip + mh * 0.35);
        cairo_line_to(cr, tx + tw, topLip - 4);
        cairo_move_to(cr, tx + mw * 0.15 - tw, lowLip + 4);
        cairo_line_to(cr, tx + mw * 0.15, lowLip - mh * 0.3);
        cairo_line_to(cr, tx + mw * 0.15 + tw, lowLip + 4);
    }
    setRgb(cr, hex(0xE8D8FF), 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A beach ball that bobs up out of the lagoon, hangs a moment and drops back with a ripple.
void lagoonBall(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double p = phase(d);
    const Rgb colour = rgbParam(d, "colour", 0xFF4A4A);
    const double r = d.w * 0.3, water = d.h * 0.78;
    const double rise = std::sin(M_PI * p);
    const double cy = water + r * 0.6 - rise * (d.h * 0.55);
    // Ripples spread where it left and came back.
    for (double at : {p * 2.0, p * 2.0 - 1.0}) {
        if (at < 0 || at > 1) continue;
        ellipsePath(cr, d.w / 2.0, water, r * (0.6 + 1.0 * at), r * (0.2 + 0.25 * at));
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * (1 - at));
        cairo_stroke(cr);
    }
    cairo_save(cr);
    // The water hides the part of the ball under its line.
    cairo_rectangle(cr, 0, 0, d.w, water);
    cairo_clip(cr);
    cairo_arc(cr, d.w / 2.0, cy, r, 0, TAU);
    cairo_clip_preserve(cr);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        const double a = (i * 2 / 6.0 + p * 0.5) * TAU;
        cairo_move_to(cr, d.w / 2.0, cy);
        cairo_arc(cr, d.w / 2.0, cy, r * 1.1, a, a + TAU / 6);
        cairo_close_path(cr);
    }
    setRgb(cr, colour);
    cairo_fill(cr);
    cairo_arc(cr, d.w / 2.0 - r * 0.35, cy - r * 0.35, r * 0.3, 0, TAU);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---- the lights ----

// A light as wide as the map, drawn small and stretched by the game: shafts of light from a corner
// of the sky, or soft pools of glow; the episode sets the colour, the light's number the place.
void mapLight(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const int episode = static_cast<int>(d.param("episode", 2)), k = static_cast<int>(d.param("k", 1));
    static const uint32_t colours[] = {0xFFF4B0, 0xFFC46A, 0xCFE8FF, 0xFFD98A, 0x9AF0E0, 0xE0A8FF};
    const Rgb c = hex(colours[std::clamp(episode - 1, 0, 5)]);
    const double w = d.w, h = d.h;
    if (k % 2 == 1) {
        // Shafts from above, slanting one way or the other.
        const bool fromLeft = (k / 2 + episode) % 2 == 0;
        const double ox = fromLeft ? -w * 0.1 : w * 1.1, oy = -h * 0.05;
        for (int i = 0; i < 4; ++i) {
            const double a0 = (fromLeft ? 0.55 : M_PI - 0.55) +
                              (fromLeft ? 1 : -1) * (i * 0.22 + hashNoise(i, k, episode) * 0.08);
            const double spread = 0.05 + 0.04 * hashNoise(i, k + 7, episode), len = h * 1.3;
            cairo_move_to(cr, ox, oy);
            cairo_line_to(cr, ox + len * std::cos(a0 - spread), oy + len * std::sin(a0 - spread));
            cairo_line_to(cr, ox + len * std::cos(a0 + spread), oy + len * std::sin(a0 + spread));
            cairo_close_path(cr);
            cairo_pattern_t* g = cairo_pattern_create_radial(ox, oy, 0, ox, oy, len);
            stop(g, 0, lighter(c, 0.5), 0.85);
            stop(g, 0.6, c, 0.35);
            stop(g, 1, c, 0);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    } else {
        // Pools of glow scattered over the map.
        for (int i = 0; i < 4; ++i) {
            const double x = w * (0.12 + 0.76 * hashNoise(i, k * 3, episode));
            const double y = h * (0.1 + 0.8 * hashNoise(i, k * 3 + 1, episode));
            glow(cr, x, y, w * (0.2 + 0.15 * hashNoise(i, k * 3 + 2, episode)), c, 0.75);
        }
    }
}

}  // namespace

void addMapDecorationArt(ArtRegistry& r) {
    r["tyre_swing"] = tyreSwing;
    r["beehive"] = beehive;
    r["rainbow"] = rainbow;
    r["firefly"] = firefly;
    r["coal_glow"] = coalGlow;
    r["scallop"] = scallop;
    r["rails"] = rails;
    r["eyes"] = eyes;
    r["rune_cube"] = runeCube;
    r["cave_mouth"] = caveMouth;
    r["lagoon_ball"] = lagoonBall;
    r["map_light"] = mapLight;
}

}  // namespace datagen
