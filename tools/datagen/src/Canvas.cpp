/*
 * Supplies colours, outlines, fills and noise to drawing code built on cairo. The path functions
 * add to the context's current path and paint nothing; a fill function then paints that path.
 * Piece shapes are given in multiples of their radius, so they scale to any size. The noise
 * functions build on one another, from a hash of grid points through smooth interpolation to a sum
 * of octaves, and keep no state between calls.
 */
#include "Canvas.h"

#include <cmath>

namespace datagen {

// Bits above the red byte are ignored. 0xFF8C1A gives r = 255 / 255 = 1, g = 140 / 255 ≈ 0.55 and
// b = 26 / 255 ≈ 0.10.
Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past them.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

void setRgb(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void stop(cairo_pattern_t* p, double at, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

void gradientFill(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<GradientStop> stops, bool keepPath) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const GradientStop& s : stops) stop(g, s.at, s.c, s.alpha);
    cairo_set_source(cr, g);
    if (keepPath)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The context holds its own reference to the pattern, so only this function's one is dropped.
    cairo_pattern_destroy(g);
}

Rgb pieceColour(int colour) {
    switch (colour) {
        case 1:
            return hex(0xFF8C1A);
        case 2:
            return hex(0xA04CF0);
        case 3:
            return hex(0x2F86FF);
        case 4:
            return hex(0x35C23A);
        case 5:
            return hex(0xE9EEF6);
        case 6:
            return hex(0xEC2837);
        default:
            return hex(0xC8C8C8);
    }
}

Shape pieceShape(int colour) {
    switch (colour) {
        case 1:
            return Shape::Circle;
        case 2:
            return Shape::Triangle;
        case 3:
            return Shape::Diamond;
        case 4:
            return Shape::Square;
        case 5:
            return Shape::Star;
        // Colour 6 and any unlisted number share the heart.
        default:
            return Shape::Heart;
    }
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capped at half the shorter side, or neighbouring corners would overlap: 30 on a 100 × 20 box
    // becomes 10.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // y grows downwards, so -π/2 puts the first tip straight up when turn is 0. Five points
        // make ten corners, π/5 or 36 degrees apart, outer and inner by turns.
        const double a = -M_PI / 2 + turn + i * M_PI / points;
        const double r = (i % 2 == 0) ? rOuter : rInner;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

namespace {

// Rounded polygon through the given corner points: each corner is cut by an arc of radius rr.
void roundedPolygon(cairo_t* cr, const double (*pts)[2], int n, double rr) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        const double* p0 = pts[(i + n - 1) % n];
        const double* p1 = pts[i];
        const double* p2 = pts[(i + 1) % n];
        const double ax = p0[0] - p1[0], ay = p0[1] - p1[1];
        const double bx = p2[0] - p1[0], by = p2[1] - p1[1];
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        // Cutting off at most half of the shorter edge keeps the cuts of neighbouring corners from
        // crossing. Neighbouring points must differ, since la and lb are divisors below.
        const double d = std::min(rr, std::min(la, lb) / 2);
        const double sx = p1[0] + ax / la * d, sy = p1[1] + ay / la * d;
        const double ex = p1[0] + bx / lb * d, ey = p1[1] + by / lb * d;
        if (i == 0)
            cairo_move_to(cr, sx, sy);
        else
            cairo_line_to(cr, sx, sy);
        // Both control points sit on the corner itself, so the curve leaves and arrives along the
        // edges without a kink.
        cairo_curve_to(cr, p1[0], p1[1], p1[0], p1[1], ex, ey);
    }
    cairo_close_path(cr);
}

}  // namespace

void shapePath(cairo_t* cr, Shape s, double cx, double cy, double r) {
    switch (s) {
        case Shape::Circle:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * M_PI);
            break;
        case Shape::Triangle: {
            const double pts[3][2] = {
                {cx, cy - r}, {cx + r * 1.0, cy + r * 0.78}, {cx - r * 1.0, cy + r * 0.78}};
            roundedPolygon(cr, pts, 3, r * 0.28);
            break;
        }
        case Shape::Diamond: {
            const double pts[4][2] = {{cx, cy - r}, {cx + r * 0.78, cy}, {cx, cy + r}, {cx - r * 0.78, cy}};
            roundedPolygon(cr, pts, 4, r * 0.16);
            break;
        }
        case Shape::Square:
            // With a half-side of 0.8 r and a corner radius of 0.3 r, the corners reach 0.5 × √2 +
            // 0.3 ≈ 1.01 r from the centre.
            roundRect(cr, cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, r * 0.3);
            break;
        case Shape::Star: {
            double pts[10][2];
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5;
                const double rad = (i % 2 == 0) ? r * 1.04 : r * 0.5;
                pts[i][0] = cx + rad * std::cos(a);
                // The shift of 0.06 r balances a star that reaches further up than down: 1.04 r
                // above and 0.84 r below the centre become 0.98 r and 0.90 r.
                pts[i][1] = cy + 0.06 * r + rad * std::sin(a);
            }
            roundedPolygon(cr, pts, 10, r * 0.12);
            break;
        }
        case Shape::Heart:
            cairo_new_sub_path(cr);
            // Runs from the bottom tip up the left side to the notch, then down the right side as
            // its mirror image about cx.
            cairo_move_to(cr, cx, cy + r * 0.92);
            cairo_curve_to(cr, cx - r * 0.35, cy + r * 0.6, cx - r * 1.02, cy + r * 0.18, cx - r * 0.98,
                           cy - r * 0.3);
            cairo_curve_to(cr, cx - r * 0.94, cy - r * 0.86, cx - r * 0.22, cy - r * 1.0, cx, cy - r * 0.5);
            cairo_curve_to(cr, cx + r * 0.22, cy - r * 1.0, cx + r * 0.94, cy - r * 0.86, cx + r * 0.98,
                           cy - r * 0.3);
            cairo_curve_to(cr, cx + r * 1.02, cy + r * 0.18, cx + r * 0.35, cy + r * 0.6, cx, cy + r * 0.92);
            cairo_close_path(cr);
            break;
    }
}

void glossyFill(cairo_t* cr, Rgb base, double cx, double cy, double r, double outline) {
    // The stroke below consumes the path, so a copy is kept for clipping the highlight.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r * 1.15);
    stop(body, 0, lighter(base, 0.55));
    stop(body, 0.45, base);
    stop(body, 1, darker(base, 0.45));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setRgb(cr, darker(base, 0.62));
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);

    // The highlight stays inside the shape.
    cairo_save(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, cy - r, 0, cy);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.12, cy - r * 0.42);
    cairo_scale(cr, r * 0.62, r * 0.36);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Undoing the scale here leaves the unit circle in the path as an ellipse, but puts the
    // gradient back into unscaled coordinates.
    cairo_restore(cr);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
    cairo_path_destroy(path);
}

Surface makeSurface(int w, int h) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

double hashNoise(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates hash as well as positive
    // ones. The low 24 bits end up scaled to 0..1, both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double valueNoise(double x, double y, int seed) {
    // floor, not a plain cast, so that -0.25 falls in cell -1 with fraction 0.75.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    // This curve is flat at 0 and 1, so the slope does not jump where two cells meet.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hashNoise(xi, yi, seed), b = hashNoise(xi + 1, yi, seed);
    const double c = hashNoise(xi, yi + 1, seed), d = hashNoise(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double fbm(double x, double y, int seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 17);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1; four octaves add up to 0.9375.
    // octaves must be at least 1, or this is 0 / 0.
    return sum / norm;
}

}  // namespace datagen
