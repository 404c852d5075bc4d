// The episode doors of the level map and the pointer that bobs at a door once it can be opened.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"

namespace datagen {
namespace {

// An arched wooden door in a stone frame, planked and banded with iron, a glowing keyhole in the
// middle. Each episode's stone has its own tint ("stone", 0xRRGGBB).
void mapDoor(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const Rgb stone = hex(static_cast<uint32_t>(d.param("stone", 0x9A8F80)));
    const double w = d.w, h = d.h, frame = w * 0.12, r = w / 2 - 1;

    // The stone frame: an arch over straight sides, with a soft shadow under it.
    auto arch = [&](double inset) {
        const double left = 1 + inset, right = w - 1 - inset, top = r + 1, rr = r - inset;
        cairo_new_path(cr);
        cairo_move_to(cr, left, h - 1);
        cairo_line_to(cr, left, top);
        cairo_arc(cr, w / 2, top, rr, M_PI, 2 * M_PI);
        cairo_line_to(cr, right, h - 1);
        cairo_close_path(cr);
    };
    arch(0);
    gradientFill(cr, 0, 0, w, 0,
                 {{0, darker(stone, 0.25)}, {0.5, lighter(stone, 0.25)}, {1, darker(stone, 0.35)}}, true);
    setRgb(cr, darker(stone, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Joints between the frame's stones.
    setRgb(cr, darker(stone, 0.45), 0.8);
    cairo_set_line_width(cr, 1.2);
    for (int i = 1; i < 4; ++i) {
        const double y = r + 1 + (h - r - 2) * i / 4.0;
        cairo_move_to(cr, 1, y);
        cairo_line_to(cr, frame, y);
        cairo_move_to(cr, w - 1 - frame, y);
        cairo_line_to(cr, w - 1, y);
    }
    cairo_stroke(cr);

    // The wooden leaf, planks from top to bottom.
    arch(frame);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    gradientFill(cr, 0, 0, 0, h, {{0, hex(0x9A5A24)}, {1, hex(0x5E3210)}});
    setRgb(cr, hex(0x3E200A), 0.7);
    cairo_set_line_width(cr, 1.5);
    for (int i = 1; i < 4; ++i) {
        const double x = frame + (w - 2 * frame) * i / 4.0;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    cairo_stroke(cr);
    // Two iron bands with rivets.
    for (const double at : {0.45, 0.82}) {
        const double y = h * at;
        cairo_rectangle(cr, 0, y - 3, w, 6);
        setRgb(cr, hex(0x3A3A40));
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) {
            cairo_arc(cr, frame + 4 + (w - 2 * frame - 8) * i / 3.0, y, 1.6, 0, 2 * M_PI);
            setRgb(cr, hex(0xB8B8C0));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);

    // The keyhole, lit from behind.
    const double kx = w / 2, ky = h * 0.62;
    cairo_pattern_t* glow = cairo_pattern_create_radial(kx, ky, 0, kx, ky, w * 0.2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.3, 0);
    cairo_arc(cr, kx, ky, w * 0.2, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, kx, ky - 2, 3, 0, 2 * M_PI);
    cairo_move_to(cr, kx - 2, ky);
    cairo_line_to(cr, kx + 2, ky);
    cairo_line_to(cr, kx + 3, ky + 7);
    cairo_line_to(cr, kx - 3, ky + 7);
    cairo_close_path(cr);
    setRgb(cr, hex(0x201006));
    cairo_fill(cr);
}

}  // namespace

void addMapDoorArt(ArtRegistry& r) {
    r["map_door"] = mapDoor;
}

}  // namespace datagen
