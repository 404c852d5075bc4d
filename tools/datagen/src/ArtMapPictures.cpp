// The episode maps: one look per episode (meadow, desert, snow, mines, lagoon, crystal caves), a
// road that runs from the map's bottom edge through the episode's level buttons (their places in
// settings/levels.json, handed in as the "buttons" parameter) and on to the episode's door, and
// scenery kept off the road and the buttons.
#include <cmath>
#include <vector>

#include "Art.h"

namespace datagen {
namespace {

// Holds pixels of the map picture in most places, with y growing downwards, but multiples of a
// radius in the lists given to polygon().
struct Point {
    double x, y;
};

// lookOf() fills these by position, so a changed field order would swap colours without a compile
// error. The ground blends low into high and takes a little of tint; path colours the road, the
// stepping stones and the clearings; accent is the foliage colour. The seed drives both the ground
// noise and the scattering of the scenery.
struct MapLook {
    Rgb low, high, tint, path, accent;
    int seed;
};

// Looks repeat after six episodes: episode 7 gives (7 - 1) % 6 = 0, the meadow again. Episodes
// count from 1; map() replaces anything lower before it calls this. scenery() switches on the same
// expression, so the cases of both must stay in step.
MapLook lookOf(int episode) {
    switch ((episode - 1) % 6) {
        case 0:
            return {hex(0x4E9A36), hex(0xB8E68A), hex(0x8FD16A), hex(0xF2DDA4), hex(0x2F6B22), 1};  // meadow
        case 1:
            return {hex(0xC98A3E), hex(0xFFE1A8), hex(0xF2C27A), hex(0xFFF1CF), hex(0x8A5522), 2};  // desert
        case 2:
            return {hex(0x8FB8DA), hex(0xFFFFFF), hex(0xD8ECFA), hex(0xB9CDE0), hex(0x2E5A3A), 3};  // snow
        case 3:
            return {hex(0x4A5568), hex(0x9AA8BC), hex(0x7A8AA0), hex(0xD9C69A), hex(0x2A3140), 4};  // mines
        case 4:
            return {hex(0x2E7E74), hex(0xA8E2D6), hex(0x6ABFB0), hex(0xF2E6B8), hex(0x1E5048), 5};  // lagoon
        default:
            return {hex(0x6A4A9A), hex(0xD8C0F0), hex(0xB48AD8), hex(0xF2E0F8), hex(0x3E2A66), 6};  // crystal
    }
}

// The doors' top-left corners on the maps that have one, as the map places them; 84 x 88 pictures.
bool doorCentre(int episode, Point& p) {
    // Keyed by the exact episode number, not by the repeating look: episode 8 has the desert look
    // of episode 2 but no door here.
    static const std::pair<int, Point> doors[] = {
        {2, {378, 150}}, {3, {288, 150}}, {4, {378, 150}}, {5, {288, 150}}};
    for (const auto& [e, corner] : doors)
        if (e == episode) {
            // Half of 84 x 88 turns the corner into the centre, so (378, 150) becomes (420, 194).
            // Without a door p is left as it was and the result is false.
            p = {corner.x + 42, corner.y + 44};
            return true;
        }
    return false;
}

// Added to a button's top-left corner to get the centre the road runs through, so it has to follow
// the button size.
constexpr double BUTTON_HALF = 30;  // the level buttons are 60 x 60

// A smooth line through the points (Catmull-Rom), as a dense list.
std::vector<Point> smooth(const std::vector<Point>& pts) {
    // With n points the result has 24 * (n - 1) + 1 entries, and entry 24 * k is exactly point k,
    // because at t = 0 the formula reduces to b. The stepping stones in map() count on this
    // spacing. Fewer than two points come back unchanged.
    std::vector<Point> out;
    if (pts.size() < 2) return pts;
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        // The curve needs a neighbour on either side of the stretch from p1 to p2. At the two ends
        // there is none, so the end point itself is used twice.
        const Point p0 = pts[k == 0 ? 0 : k - 1], p1 = pts[k], p2 = pts[k + 1];
        const Point p3 = pts[std::min(k + 2, pts.size() - 1)];
        for (int s = 0; s < 24; ++s) {
            const double t = s / 24.0, t2 = t * t, t3 = t2 * t;
            const auto f = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    // Within a stretch t stops at 23/24, as the next stretch begins with the shared point. The
    // very last point has no next stretch and is added here.
    out.push_back(pts.back());
    return out;
}

// Measures to the nearest listed point, not to the segments between them, so it relies on the
// dense list from smooth(). An empty line gives 1e9, which counts as far away.
double distanceTo(const std::vector<Point>& line, double x, double y) {
    double best = 1e9;
    for (const Point& p : line) best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
}

// Writes every pixel of the surface directly, past cairo's drawing calls, so it wipes whatever was
// there and has to run before the road and scenery.
void ground(DrawCtx& d, const MapLook& look) {
    cairo_surface_t* s = cairo_get_target(d.cr);
    // Cairo must finish pending drawing before the memory is touched, and be told afterwards
    // through mark_dirty, or it may work from stale contents.
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < d.h; ++y) {
        // The stride is in bytes and may exceed the width times 4, so the row start is computed on
        // the byte pointer before the cast.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < d.w; ++x) {
            const double n = fbm(x / 140.0, y / 140.0, look.seed * 31, 5);
            const double fine = fbm(x / 18.0, y / 18.0, look.seed * 7, 2);
            // Stretches the middle of the noise over the whole blend: n = 0.3 or less gives pure
            // low, about 0.86 or more gives pure high.
            Rgb c = mix(look.low, look.high, std::clamp((n - 0.3) * 1.8, 0.0, 1.0));
            c = mix(c, look.tint, 0.15 * fine);
            const double ex = (x - d.w / 2.0) / d.w, ey = (y - d.h / 2.0) / d.h;
            // Darkens towards the rim: nothing at the centre, 0.25 * 0.6 = 0.15 at the middle of
            // an edge, 0.3 in a corner.
            c = darker(c, std::min(0.35, (ex * ex + ey * ey) * 0.6));
            // Packs opaque ARGB. Channels have to lie in 0 to 1, since a larger value would spill
            // into the neighbouring byte.
            row[x] = 0xFF000000u | (static_cast<uint32_t>(c.r * 255) << 16) |
                     (static_cast<uint32_t>(c.g * 255) << 8) | static_cast<uint32_t>(c.b * 255);
        }
    }
    cairo_surface_mark_dirty(s);
}

// The ellipse is a unit circle drawn under a scaled matrix. Restoring brings back the matrix but
// keeps the path, which is then filled. Neither radius may be zero, as cairo rejects such a scale.
void shadow(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
}

void ball(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
    // The small inner circle sits up and to the left, so the light seems to come from there; the
    // shadows in scenery() fall to the right to match.
    stop(g, 0, lighter(c, 0.45));
    stop(g, 1, c);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(g);
}

// Only lays down the closed path, with points in units of r around (x, y); the caller fills or
// strokes it.
void polygon(cairo_t* cr, std::initializer_list<Point> pts, double x, double y, double r) {
    bool first = true;
    for (const Point& p : pts) {
        if (first)
            cairo_move_to(cr, x + p.x * r, y + p.y * r);
        else
            cairo_line_to(cr, x + p.x * r, y + p.y * r);
        first = false;
    }
    cairo_close_path(cr);
}

// One piece of scenery of the episode's look, about r in radius, standing on (x, y).
void scenery(cairo_t* cr, int episode, const MapLook& look, double x, double y, double r, double v) {
    // v picks the variant where a look has two, and for rocks the shade as well.
    switch ((episode - 1) % 6) {
        case 0:  // a tree
            shadow(cr, x + r * 0.2, y + r * 0.9, r * 0.9, r * 0.35);
            cairo_rectangle(cr, x - r * 0.12, y, r * 0.24, r * 0.9);
            setRgb(cr, hex(0x6B4423));
            cairo_fill(cr);
            ball(cr, x - r * 0.45, y - r * 0.1, r * 0.6, look.accent);
            ball(cr, x + r * 0.45, y - r * 0.05, r * 0.6, look.accent);
            ball(cr, x, y - r * 0.55, r * 0.7, lighter(look.accent, 0.1));
            break;
        case 1:  // a dune, or a cactus
            if (v < 0.5) {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, r * 1.6, r * 0.6);
                cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
                cairo_restore(cr);
                // The arc covers just the upper half, and closing it draws the flat base.
                cairo_close_path(cr);
                setRgb(cr, lighter(look.high, 0.3), 0.8);
                cairo_fill(cr);
            } else {
                shadow(cr, x + r * 0.3, y + r, r * 0.6, r * 0.2);
                roundRect(cr, x - r * 0.18, y - r, r * 0.36, r * 2, r * 0.18);
                roundRect(cr, x - r * 0.7, y - r * 0.5, r * 0.28, r * 0.8, r * 0.14);
                roundRect(cr, x + r * 0.42, y - r * 0.7, r * 0.28, r * 0.8, r * 0.14);
                setRgb(cr, hex(0x4C8A3A));
                cairo_fill(cr);
            }
            break;
        case 2:  // a snowy pine
            shadow(cr, x + r * 0.3, y + r, r * 0.8, r * 0.25);
            for (int k = 0; k < 3; ++k) {
                // Each tier starts 0.55 r lower and is 0.8 r high, so it overlaps the one above by
                // 0.25 r. Going from top to bottom puts the wider tiers in front.
                const double top = y - r * 1.2 + k * r * 0.55, w = r * (0.45 + k * 0.25);
                cairo_move_to(cr, x, top);
                cairo_line_to(cr, x - w, top + r * 0.8);
                cairo_line_to(cr, x + w, top + r * 0.8);
                cairo_close_path(cr);
                setRgb(cr, look.accent);
                cairo_fill_preserve(cr);
                setRgb(cr, hex(0xFFFFFF), 0.35);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            break;
        case 3:  // a rock, or a crystal
            shadow(cr, x + r * 0.2, y + r * 0.6, r, r * 0.3);
            if (v < 0.6) {
                polygon(cr, {{-1, 0.6}, {-0.7, -0.3}, {-0.1, -0.7}, {0.6, -0.4}, {1, 0.6}}, x, y, r);
                // Here v is below 0.6, so the blend runs from 0.4 to 0.64 and neighbouring rocks
                // differ in shade.
                setRgb(cr, mix(look.low, look.high, 0.4 + v * 0.4));
                cairo_fill_preserve(cr);
                setRgb(cr, darker(look.low, 0.4));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            } else {
                polygon(cr, {{-0.3, 0.6}, {-0.35, -0.4}, {0, -1}, {0.35, -0.4}, {0.3, 0.6}}, x, y, r);
                setRgb(cr, hex(v < 0.8 ? 0x7FD4FF : 0xC08AFF), 0.9);
                cairo_fill(cr);
            }
            break;
        case 4:  // a pool, or a palm
            if (v < 0.5) {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, r * 1.4, r * 0.8);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                setRgb(cr, hex(0x2A9FD6), 0.85);
                cairo_fill(cr);
                cairo_arc(cr, x - r * 0.3, y - r * 0.1, r * 0.4, M_PI * 1.1, M_PI * 1.7);
                setRgb(cr, hex(0xFFFFFF), 0.5);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            } else {
                shadow(cr, x + r * 0.4, y + r, r * 0.7, r * 0.22);
                cairo_move_to(cr, x, y + r);
                cairo_curve_to(cr, x + r * 0.1, y, x + r * 0.3, y - r * 0.6, x + r * 0.2, y - r);
                setRgb(cr, hex(0x8A6236));
                cairo_set_line_width(cr, r * 0.2);
                cairo_stroke(cr);
                for (int k = 0; k < 5; ++k) {
                    // Fans five fronds around straight up, 0.7 radians apart. The added 0.3 r lets
                    // the outer tips droop: the middle one ends 0.2 r above the crown, the
                    // outermost about 0.2 r below it.
                    const double a = -M_PI / 2 + (k - 2) * 0.7;
                    cairo_move_to(cr, x + r * 0.2, y - r);
                    cairo_line_to(cr, x + r * 0.2 + std::cos(a) * r * 0.9,
                                  y - r + std::sin(a) * r * 0.5 + r * 0.3);
                }
                setRgb(cr, look.accent);
                cairo_set_line_width(cr, r * 0.22);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
            break;
        default:  // crystal shards
            shadow(cr, x + r * 0.2, y + r * 0.5, r * 0.9, r * 0.25);
            for (int k = -1; k <= 1; ++k) {
                // The middle shard is 1.3 r high, the outer two 0.85 r, with tips leaning
                // outwards.
                const double h = r * (1.3 - std::abs(k) * 0.45);
                cairo_move_to(cr, x + k * r * 0.4 - r * 0.22, y + r * 0.4);
                cairo_line_to(cr, x + k * r * 0.55, y + r * 0.4 - h);
                cairo_line_to(cr, x + k * r * 0.4 + r * 0.22, y + r * 0.4);
                cairo_close_path(cr);
                cairo_pattern_t* g = cairo_pattern_create_linear(x, y - h, x, y + r * 0.4);
                stop(g, 0, hex(0xFFE0FF));
                stop(g, 1, hex(k == 0 ? 0xB050E0 : 0x7A40C0));
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
            break;
    }
}

// Paints from back to front: ground, scenery, road, stones, clearings. The road's points are
// worked out before the scenery, which has to keep clear of them.
void map(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const int episode = d.e.episode > 0 ? d.e.episode : 1;
    const MapLook look = lookOf(episode);
    ground(d, look);

    // The road: in from below the bottom edge, through the buttons' centres, on to the door.
    std::vector<Point> stops;
    if (d.e.params.contains("buttons"))
        for (const auto& b : d.e.params["buttons"])
            stops.push_back({b.at(0).get<double>() + BUTTON_HALF, b.at(1).get<double>() + BUTTON_HALF});
    // Without buttons a straight road up the map stands in, so there is always something to
    // smooth.
    if (stops.empty()) stops = {{375, 900}, {375, 100}};
    // Starting 40 below the edge keeps the round end of the road, 20 in radius, out of the
    // picture.
    stops.insert(stops.begin(), {stops.front().x, d.h + 40.0});
    if (Point door; doorCentre(episode, door)) stops.push_back(door);
    const std::vector<Point> road = smooth(stops);

    // Scenery away from the road, bigger towards the bottom of the map.
    for (int i = 0; i < 140; ++i) {
        // The noise is keyed by i and a separate number for each property, so skipping one piece
        // does not shift the others when a button moves.
        const double x = hashNoise(i, 1, look.seed) * d.w, y = hashNoise(i, 2, look.seed) * d.h;
        const double r = 12 + hashNoise(i, 3, look.seed) * 14 + y / d.h * 8;
        // A piece with r = 20 needs its centre at least 60 from the road's middle line. Wide
        // shapes can still reach in, and the road painted later covers them.
        if (distanceTo(road, x, y) < 40 + r) continue;
        scenery(cr, episode, look, x, y, r, hashNoise(i, 4, look.seed));
    }
    // The full dark line goes down first and the narrower light one over it, leaving a 5 pixel
    // border on both sides. Doing both per stretch would draw borders across the road.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < road.size(); ++k) {
            if (k == 0)
                cairo_move_to(cr, road[k].x, road[k].y);
            else
                cairo_line_to(cr, road[k].x, road[k].y);
        }
        setRgb(cr, pass == 0 ? darker(look.path, 0.45) : look.path);
        cairo_set_line_width(cr, pass == 0 ? 40 : 30);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // Stepping stones between the stops, and a clearing under each button.
    for (size_t k = 6; k < road.size(); k += 12) {
        cairo_arc(cr, road[k].x, road[k].y, 4, 0, 2 * M_PI);
        setRgb(cr, darker(look.path, 0.2), 0.7);
        cairo_fill(cr);
    }
    // Stop 0 lies below the map and is skipped; a door, being the last stop, gets a clearing too.
    // The dark disc is 4 lower and 2 larger, so it shows mainly as a rim along the bottom.
    for (size_t k = 1; k < stops.size(); ++k) {
        cairo_arc(cr, stops[k].x, stops[k].y + 4, 38, 0, 2 * M_PI);
        setRgb(cr, darker(look.path, 0.5), 0.35);
        cairo_fill(cr);
        cairo_arc(cr, stops[k].x, stops[k].y, 36, 0, 2 * M_PI);
        setRgb(cr, lighter(look.path, 0.3));
        cairo_fill(cr);
    }
}

}  // namespace

// map() is local to this file, so the "map" key is how the rest of the program reaches it.
void addMapPictureArt(ArtRegistry& r) {
    r["map"] = map;
}

}  // namespace datagen
