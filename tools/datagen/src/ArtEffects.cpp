// Frame-animation clips: layer breaks (the first frame is the layer at rest), blasts, beams, bolts, sparks.
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

double smooth(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Draws the named routine with the context's current transform into a new surface of the frame's size.
Surface drawLayer(DrawCtx& d, const std::string& routine) {
    Surface s = makeSurface(d.w, d.h);
    // An empty name is a valid request: the surface comes back with nothing drawn on it, which is
    // how a break with no "after" layer works.
    if (routine.empty()) return s;
    Context cr(cairo_create(s.get()));
    cairo_matrix_t m;
    cairo_get_matrix(d.cr, &m);
    // The new context starts with the identity matrix, so the frame's scale and offset are copied
    // over. The layer then lands on the same pixels as if it were drawn straight into the frame.
    cairo_set_matrix(cr.get(), &m);
    // Pieces draw in their own size ("inner"); cell layers in the 100 × 100 cell.
    int iw = 100, ih = 100;
    if (d.e.params.contains("inner")) {
        iw = d.e.params["inner"].at(0).get<int>();
        ih = d.e.params["inner"].at(1).get<int>();
    }
    // The routine gets the same entry and frame numbers as the break itself, so it reads its own
    // parameters from the same "params" object. Only the size differs.
    DrawCtx inner{cr.get(), d.e, iw, ih, d.frame, d.frames};
    artRegistry().at(routine)(inner);
    // The context is released first, then pending drawing is flushed, so the surface is complete
    // when the caller uses it as a source.
    cr.reset();
    cairo_surface_flush(s.get());
    return s;
}

// A layer breaking: cracks run along the fragment edges, then the fragments fly apart (or fall, for
// crumbling stone) and fade, uncovering what the layer turns into.
void breakLayer(DrawCtx& d) {
    const auto& p = d.e.params;
    const std::string layer = p.value("layer", "");
    const std::string after = p.value("after", "");
    const bool crumble = p.value("mode", "shatter") == "crumble";
    const Rgb dust = hex(std::stoul(p.value("dust", "FFFFFF"), nullptr, 16));
    const double t = d.t();
    Surface intact = drawLayer(d, layer);
    Surface under = drawLayer(d, after);
    cairo_t* cr = d.cr;
    // Both layers were rendered through the frame's transform and now hold final pixels. Painting
    // them with that transform still set would apply it twice, so it is dropped here, after the
    // drawLayer calls that copy it. Everything below works in pixels of d.w by d.h.
    cairo_identity_matrix(cr);
    if (!after.empty()) {
        cairo_set_source_surface(cr, under.get(), 0, 0);
        cairo_paint_with_alpha(cr, smooth(0.0, 0.55, t));
    }
    // The rest frame must show the whole layer and nothing else. Without this return the dust
    // below would already show, as 14 dots of radius 4 piled on the centre at 0.8 opacity.
    if (t == 0) {
        cairo_set_source_surface(cr, intact.get(), 0, 0);
        cairo_paint(cr);
        return;
    }
    // Fragments: a jittered grid of triangles over the frame.
    constexpr int kN = 5;
    double gx[kN + 1][kN + 1], gy[kN + 1][kN + 1];
    for (int j = 0; j <= kN; ++j)
        for (int i = 0; i <= kN; ++i) {
            // Points on the border stay put so the triangles cover the frame to its edges. Inner
            // points move by up to 0.35 of a cell for noise in 0..1: with a width of 100, cells
            // are 20 wide and shifts at most 7, so neighbours keep at least 6 between them and
            // columns don't cross.
            const bool edge = i == 0 || j == 0 || i == kN || j == kN;
            gx[j][i] = d.w * i / double(kN) + (edge ? 0 : (hashNoise(i, j, 41) - 0.5) * d.w / kN * 0.7);
            gy[j][i] = d.h * j / double(kN) + (edge ? 0 : (hashNoise(i, j, 42) - 0.5) * d.h / kN * 0.7);
        }
    // Pieces start to move at 0.12, when the cracks are nearly at full strength (0.15). They start
    // to fade at 0.55, just when the layer below has become fully opaque.
    const double split = smooth(0.12, 1.0, t);
    const double fade = 1 - smooth(0.55, 1.0, t);
    // Numbers the triangles 0 to 49. The noise is keyed by this number and not by the frame, so a
    // fragment keeps its speed and spin through the clip.
    int n = 0;
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i)
            for (int half = 0; half < 2; ++half, ++n) {
                double xs[3], ys[3];
                // Both halves share the diagonal from the cell's top right to its bottom left, so
                // they meet without a gap before they part.
                if (half == 0) {
                    xs[0] = gx[j][i], ys[0] = gy[j][i], xs[1] = gx[j][i + 1], ys[1] = gy[j][i + 1];
                    xs[2] = gx[j + 1][i], ys[2] = gy[j + 1][i];
                } else {
                    xs[0] = gx[j][i + 1], ys[0] = gy[j][i + 1], xs[1] = gx[j + 1][i + 1],
                    ys[1] = gy[j + 1][i + 1];
                    xs[2] = gx[j + 1][i], ys[2] = gy[j + 1][i];
                }
                const double cx = (xs[0] + xs[1] + xs[2]) / 3, cy = (ys[0] + ys[1] + ys[2]) / 3;
                double dx = cx - d.w / 2.0, dy = cy - d.h / 2.0;
                // The minimum of 1 avoids dividing by zero for a fragment centred on the middle of
                // the frame.
                const double len = std::max(1.0, std::hypot(dx, dy));
                dx /= len;
                dy /= len;
                const double speed = (0.6 + hashNoise(n, 1, 43)) * std::min(d.w, d.h) * 0.35;
                double ox, oy;
                if (crumble) {
                    // Crumbling keeps a quarter of the sideways push and ignores dy. The squared
                    // split makes the fall start slowly and speed up, like a weight dropping,
                    // ending between half and one frame height down for noise in 0..1.
                    ox = dx * speed * 0.25 * split;
                    oy = split * split * d.h * (0.5 + hashNoise(n, 2, 43) * 0.5);
                } else {
                    ox = dx * speed * split;
                    oy = dy * speed * split + split * split * d.h * 0.15;
                }
                const double spin = (hashNoise(n, 3, 43) - 0.5) * 2.5 * split;
                cairo_save(cr);
                // Cairo applies these to the path in reverse order: the centroid goes to the
                // origin, the piece shrinks and turns about it, then moves to its new place. The
                // source picture set below follows the same transform, so the image travels with
                // its triangle.
                cairo_translate(cr, cx + ox, cy + oy);
                cairo_rotate(cr, spin);
                cairo_scale(cr, 1 - 0.35 * split, 1 - 0.35 * split);
                cairo_translate(cr, -cx, -cy);
                cairo_move_to(cr, xs[0], ys[0]);
                cairo_line_to(cr, xs[1], ys[1]);
                cairo_line_to(cr, xs[2], ys[2]);
                cairo_close_path(cr);
                // The path is kept for the crack stroke further down. The clip also hides the
                // outer half of that stroke, so cracks don't spill past the fragment.
                cairo_clip_preserve(cr);
                // The piece and its cracks are composed in a group of their own. This lets the
                // ATOP operator see the piece alone and not the background, and lets both fade
                // together as one picture.
                cairo_push_group(cr);
                cairo_set_source_surface(cr, intact.get(), 0, 0);
                cairo_paint(cr);
                // Cracks show on the edges before the pieces part, only where the layer is.
                cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
                cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.6 * smooth(0.0, 0.15, t));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
                // Popping the group also brings back the drawing state from before the push, so
                // the paint that follows uses the normal operator again.
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, fade);
                cairo_restore(cr);
            }
    // Dust and sparks thrown out with the pieces.
    for (int k = 0; k < 14; ++k) {
        const double a = hashNoise(k, 5, 44) * 2 * M_PI;
        // Dust directions and distances come from noise keyed by k, so a speck flies straight out
        // along one line while it shrinks from radius 4 to 1.5.
        const double dist = (0.2 + 0.6 * hashNoise(k, 6, 44)) * std::min(d.w, d.h) * smooth(0.05, 1, t);
        const double x = d.w / 2.0 + std::cos(a) * dist, y = d.h / 2.0 + std::sin(a) * dist;
        cairo_arc(cr, x, y, 1.5 + 2.5 * (1 - t), 0, 2 * M_PI);
        setRgb(cr, dust, 0.8 * (1 - t));
        cairo_fill(cr);
    }
}

// A ball of fire with a shock ring; "hue" tints it, "debris" throws wooden staves (the barrel).
void explosion(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double t = d.t();
    // R is half the shorter side. Sizes below are fractions of it, so the blast keeps its shape at
    // other frame sizes.
    const double cx = d.w / 2.0, cy = d.h / 2.0, R = std::min(d.w, d.h) / 2.0;
    const Rgb hot = hex(std::stoul(d.e.params.value("hot", "FFF6B0"), nullptr, 16));
    const Rgb warm = hex(std::stoul(d.e.params.value("warm", "FF8A1A"), nullptr, 16));
    const Rgb cool = hex(std::stoul(d.e.params.value("cool", "B0241A"), nullptr, 16));
    const double grow = smooth(0, 0.45, t);
    const double fade = 1 - smooth(0.45, 1, t);
    // Shock ring.
    cairo_arc(cr, cx, cy, R * (0.2 + 0.78 * smooth(0, 0.7, t)), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * (1 - smooth(0.2, 0.75, t)));
    cairo_set_line_width(cr, R * 0.08 * (1 - t) + 1);
    cairo_stroke(cr);
    // Puffs of fire round the middle.
    for (int k = 0; k < 9; ++k) {
        const double a = k * 2 * M_PI / 9 + hashNoise(k, 1, 51);
        const double dist = R * 0.38 * grow * (0.6 + 0.5 * hashNoise(k, 2, 51));
        // With noise in 0..1, the farthest puff sits 0.42 R out with a radius of 0.48 R once
        // grown, so its edge reaches about 0.90 R. The upward drift adds 0.07 R by then (t =
        // 0.45), which still fits in the frame.
        const double r = R * (0.22 + 0.18 * hashNoise(k, 3, 51)) * (0.4 + 0.8 * grow);
        const double x = cx + std::cos(a) * dist, y = cy + std::sin(a) * dist - t * R * 0.15;
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        stop(g, 0, mix(hot, warm, t), 0.95 * fade);
        stop(g, 0.6, mix(warm, cool, t), 0.75 * fade);
        // Ending at zero alpha hides the rim of the circle, so overlapping puffs melt together.
        stop(g, 1, cool, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        // The context holds its own reference to the pattern it uses as a source, so this drops
        // just ours. The other gradients here follow the same create, use, destroy order.
        cairo_pattern_destroy(g);
    }
    cairo_pattern_t* core = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R * 0.5 * (0.5 + grow));
    cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 1, 1 - smooth(0, 0.6, t));
    stop(core, 0.5, hot, 0.8 * fade);
    stop(core, 1, warm, 0);
    cairo_set_source(cr, core);
    // Painting the whole frame works because a gradient continues its last stop outwards, and that
    // stop is fully transparent.
    cairo_paint(cr);
    cairo_pattern_destroy(core);
    // Sparks flying out.
    const bool staves = d.e.params.value("debris", false);
    for (int k = 0; k < 12; ++k) {
        const double a = hashNoise(k, 4, 52) * 2 * M_PI;
        const double dist = R * (0.3 + 0.65 * smooth(0, 1, t)) * (0.7 + 0.3 * hashNoise(k, 5, 52));
        const double x = cx + std::cos(a) * dist, y = cy + std::sin(a) * dist;
        // With debris on, even k become tumbling staves and odd k stay sparks, six of each.
        if (staves && k % 2 == 0) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + t * 6);
            roundRect(cr, -R * 0.09, -R * 0.03, R * 0.18, R * 0.06, 1);
            // The path is already fixed in device space, so undoing the rotation before filling
            // keeps the stave turned.
            cairo_restore(cr);
            setRgb(cr, hex(0x9A5E2A), 1 - smooth(0.7, 1, t));
            cairo_fill(cr);
        } else {
            cairo_arc(cr, x, y, R * 0.025 + 1, 0, 2 * M_PI);
            setRgb(cr, hot, 1 - smooth(0.6, 1, t));
            cairo_fill(cr);
        }
    }
}

// The burning wick of bombs and strips: a flickering flame, looped.
void wick(DrawCtx& d) {
    cairo_t* cr = d.cr;
    // The phase stops one step short of a full turn, so frame 0 follows the last frame without a
    // repeat. The flame size uses whole multiples of it (1 and 3) and so closes the loop: with 8
    // frames, frame 2 has ph = π/2 and s = 1 + 0.18 - 0.08 = 1.10.
    const double ph = 2 * M_PI * d.frame / d.frames;
    const double cx = d.w / 2.0, cy = d.h * 0.6;
    const double s = 1 + 0.18 * std::sin(ph) + 0.08 * std::sin(3 * ph);
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, d.w * 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.8, 0.3, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.5, 0, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s * 0.9, s);
    cairo_move_to(cr, 0, -d.h * 0.45);
    cairo_curve_to(cr, d.w * 0.28, -d.h * 0.15, d.w * 0.22, d.h * 0.2, 0, d.h * 0.22);
    cairo_curve_to(cr, -d.w * 0.22, d.h * 0.2, -d.w * 0.28, -d.h * 0.15, 0, -d.h * 0.45);
    // The gradient runs from tip to base: orange at the top, almost white where the flame sits on
    // the wick.
    gradientFill(cr, 0, -d.h * 0.45, 0, d.h * 0.22,
                 {{0, hex(0xFF5A10), 0.9}, {0.6, hex(0xFFC83A)}, {1, hex(0xFFFFE0)}});
    cairo_restore(cr);
    for (int k = 0; k < 3; ++k) {
        const double a = ph + k * 2.1;
        cairo_arc(cr, cx + std::cos(a) * d.w * 0.3, cy - d.h * 0.3 - std::sin(a * 0.5) * 3, 1.2, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.9);
        cairo_fill(cr);
    }
}

// A flash of light: the strip blast at its source, and the sparkle where a removed piece stood.
void flash(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double t = d.t();
    const double cx = d.w / 2.0, cy = d.h / 2.0, R = std::min(d.w, d.h) / 2.0;
    const Rgb tint = hex(std::stoul(d.e.params.value("tint", "FFF2A0"), nullptr, 16));
    const int rays = static_cast<int>(d.param("rays", 4));
    const double grow = smooth(0, 0.35, t), fade = 1 - smooth(0.35, 1, t);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, fade);
    // The tinted stop moves outwards from about 0.11 to 0.46 of the radius, which widens the
    // bright middle while the glow's outer limit stays at R.
    stop(g, 0.35 * (0.3 + grow), tint, 0.8 * fade);
    stop(g, 1, tint, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    starPath(cr, cx, cy, R * (0.4 + 0.6 * grow), R * 0.08, rays, t * 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9 * fade);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, R * 0.9 * smooth(0.1, 0.9, t), 0, 2 * M_PI);
    setRgb(cr, tint, 0.6 * fade);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3 + 0.4;
        const double dist = R * 0.8 * smooth(0, 1, t);
        // The added 0.5 keeps a small size once fade reaches 0.
        starPath(cr, cx + std::cos(a) * dist, cy + std::sin(a) * dist, R * 0.12 * fade + 0.5, R * 0.03, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, fade);
        cairo_fill(cr);
    }
}

// A strip's beam, lengthwise top to bottom: energy streaming away from the source. Looped when "loop"
// is set; otherwise it swells in and stays (a clip that holds its last frame).
void beam(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const bool loop = d.e.params.value("loop", true);
    const int lanes = static_cast<int>(d.param("lanes", 1));
    // Runs from 0 up to, but not including, 1, so the looped clip has no doubled frame at the
    // seam.
    const double ph = d.frame / static_cast<double>(d.frames);
    const double swell = loop ? 1.0 : smooth(0, 0.6, d.t());
    const double lane = d.w / static_cast<double>(lanes);
    for (int l = 0; l < lanes; ++l) {
        const double cx = lane * (l + 0.5);
        // The middle lane is full width and the others 0.8 of it. With 3 lanes, lanes / 2 is 1,
        // the centre one; with a single lane it is 0, so that lane is full width.
        const double half = lane * 0.42 * swell * (l == lanes / 2 ? 1 : 0.8);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.6, 0.1, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 0.75, 0.25, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.75, 0.25, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.1, 0);
        cairo_rectangle(cr, cx - half, 0, 2 * half, d.h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Bright pulses travelling along the beam.
        for (int k = 0; k < 4; ++k) {
            // Four pulses a quarter of the beam apart, wrapped at the bottom: k = 3 at ph = 0.5
            // gives 1.25, so the pulse is at 0.25 of the height. One loop moves a pulse by a whole
            // beam length, back to its start.
            const double y = std::fmod(ph + k / 4.0, 1.0) * d.h;
            cairo_save(cr);
            cairo_translate(cr, cx, y);
            // The 0.5 matters when the beam swells in from half = 0: a scale of zero can't be
            // inverted and would put the cairo context into an error state.
            cairo_scale(cr, half * 0.7 + 0.5, d.h * 0.06);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * swell);
            cairo_fill(cr);
        }
    }
}

// A jagged bolt from the top edge to the bottom edge, redrawn every frame.
void bolt(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double fade = 1 - smooth(0.7, 1, d.t());
    const int steps = 9;
    // The same path is stroked twice, first as a wide blue glow, then as a thin white core. The
    // noise depends on the step and frame but not on the pass, so the two lines match.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, d.w / 2.0, 0);
        for (int i = 1; i <= steps; ++i) {
            const double y = d.h * i / steps;
            // The last point returns to the middle, like the first, so the bolt enters and leaves
            // at the centre of its edges. Points between stray up to 0.4 of the width for noise in
            // 0..1.
            const double x =
                i == steps ? d.w / 2.0 : d.w / 2.0 + (hashNoise(i, d.frame, 61) - 0.5) * d.w * 0.8;
            cairo_line_to(cr, x, y);
        }
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0.55, 0.75, 1, 0.55 * fade);
            cairo_set_line_width(cr, d.w * 0.35);
        } else {
            cairo_set_source_rgba(cr, 1, 1, 1, fade);
            cairo_set_line_width(cr, d.w * 0.1);
        }
        // Round joins keep the sharp turns from growing long mitre spikes.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// Two prisms meeting: rings of all six colours sweeping over the board.
void rainbowBlast(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double t = d.t();
    const double cx = d.w / 2.0, cy = d.h / 2.0, R = std::min(d.w, d.h) / 2.0;
    const double fade = 1 - smooth(0.6, 1, t);
    for (int c = 1; c <= 6; ++c) {
        // Later rings start 0.04 after the one before and end up 8% of R smaller, so the colours
        // stay apart. Ring 6 starts at t = 0.2 and can grow to 0.6 R.
        const double r = R * smooth(0, 0.9, t - (c - 1) * 0.04) * (1 - 0.08 * (c - 1));
        // A ring whose start time hasn't come yet has radius 0 and is skipped, or its wide stroke
        // could leave a dot in the centre.
        if (r <= 0) continue;
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        setRgb(cr, pieceColour(c), 0.85 * fade);
        cairo_set_line_width(cr, R * 0.05);
        cairo_stroke(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R * (0.2 + 0.5 * smooth(0, 0.5, t)));
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, fade);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int k = 0; k < 18; ++k) {
        const double a = k * 2 * M_PI / 18;
        const double dist = R * 0.95 * smooth(0, 1, t);
        starPath(cr, cx + std::cos(a) * dist, cy + std::sin(a) * dist, R * 0.06 * fade + 0.5, R * 0.02, 4, a);
        // k % 6 + 1 stays in 1..6, the same range as the rings, so 18 stars go through the colours
        // three times round.
        setRgb(cr, pieceColour(k % 6 + 1), fade);
        cairo_fill(cr);
    }
}

}  // namespace

// These keys are the names by which drawLayer and other users of the registry find a routine, so
// renaming one means changing the data that refers to it.
void addEffectArt(ArtRegistry& r) {
    r["break"] = breakLayer;
    r["explosion"] = explosion;
    r["wick"] = wick;
    r["flash"] = flash;
    r["beam"] = beam;
    r["bolt"] = bolt;
    r["rainbow_blast"] = rainbowBlast;
}

}  // namespace datagen
