// The level map's own pictures: the level buttons in their three states and the light that turns
// behind the player's level.
#include <cmath>
#include <string>

#include "Art.h"

namespace datagen {
namespace {

// A round stone plate on the road: gold for a level won, green for one the player has reached,
// grey for one still locked. The number is written over it by the game.
void mapLevelButton(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const std::string state = d.e.params.value("state", std::string("current"));
    const Rgb base = state == "finished"   ? hex(0xF0B428)
                     : state == "disabled" ? hex(0x8C8C8C)
                                           : hex(0x4CC23A);
    const Rgb rim = state == "disabled" ? hex(0x4A4A4A) : hex(0x6B3A12);
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0 - 2;
    // Shadow, rim, then the glossy face.
    cairo_arc(cr, cx + 1.5, cy + 2.5, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setRgb(cr, rim);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
    glossyFill(cr, base, cx, cy, r - 4, 1.5);
    if (state == "disabled") {
        // A small lock under the number's place.
        const double lw = r * 0.5, lh = r * 0.36, lx = cx - lw / 2, ly = cy - r * 0.62;
        cairo_set_line_width(cr, 2.5);
        setRgb(cr, hex(0x3A3A3A));
        cairo_arc(cr, cx, ly, lw * 0.32, M_PI, 2 * M_PI);
        cairo_stroke(cr);
        roundRect(cr, lx, ly, lw, lh, 2);
        setRgb(cr, hex(0x5A5A5A));
        cairo_fill(cr);
    }
}

// Soft rays around a glow, fading outwards; the game turns it.
void lightRays(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0;
    const int rays = static_cast<int>(d.param("rays", 12));
    for (int i = 0; i < rays; ++i) {
        const double a = i * 2 * M_PI / rays, half = M_PI / rays * 0.45;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a - half), cy + r * std::sin(a - half));
        cairo_line_to(cr, cx + r * std::cos(a + half), cy + r * std::sin(a + half));
        cairo_close_path(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.3, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

void addMapArt(ArtRegistry& r) {
    r["map_level_button"] = mapLevelButton;
    r["light_rays"] = lightRays;
}

}  // namespace datagen
