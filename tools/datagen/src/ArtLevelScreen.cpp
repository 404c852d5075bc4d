// Pictures of the level screen's own windows: the targets block and the character who presents them.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// A sunken tray of pale wood with a soft inner shadow, behind the target items.
void taskBlock(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 2, 2, w - 4, h - 4, 16);
    cairo_pattern_t* tray = cairo_pattern_create_linear(0, 0, 0, h);
    stop(tray, 0, hex(0xD9B47A));
    stop(tray, 1, hex(0xC49456));
    cairo_set_source(cr, tray);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(tray);
    setRgb(cr, hex(0x8A5A2A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRect(cr, 10, 10, w - 20, h - 20, 12);
    cairo_pattern_t* inner = cairo_pattern_create_linear(0, 10, 0, h - 10);
    stop(inner, 0, hex(0xE8CFA0));
    stop(inner, 0.12, hex(0xF6E6C4));
    stop(inner, 1, hex(0xF9EDD2));
    cairo_set_source(cr, inner);
    cairo_fill(cr);
    cairo_pattern_destroy(inner);
}

// A round portrait: a smiling face with a cap, on a sky-blue disc in a golden ring.
void levelAvatar(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    cairo_arc(cr, cx, cy + 3, r, 0, 2 * M_PI);
    setRgb(cr, hex(0x000000), 0.3);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setRgb(cr, hex(0xF2C44A));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x8A5A12));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * M_PI);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    stop(sky, 0, hex(0x9CD3F5));
    stop(sky, 1, hex(0x3F86C9));
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_save(cr);
    cairo_clip(cr);
    // Shoulders, then the face.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + r * 0.95);
    cairo_scale(cr, r * 0.7, r * 0.45);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    setRgb(cr, hex(0x3FA34D));
    cairo_fill(cr);
    const double fr = r * 0.42, fy = cy + r * 0.02;
    cairo_arc(cr, cx, fy, fr, 0, 2 * M_PI);
    setRgb(cr, hex(0xF6C9A0));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x9A5B35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The cap.
    cairo_arc(cr, cx, fy - fr * 0.2, fr * 1.02, M_PI * 1.05, M_PI * 1.95);
    cairo_close_path(cr);
    setRgb(cr, hex(0xD23B2E));
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * fr * 0.38, fy + fr * 0.05, fr * 0.1, 0, 2 * M_PI);
        setRgb(cr, hex(0x2A1A10));
        cairo_fill(cr);
        cairo_arc(cr, cx + side * fr * 0.6, fy + fr * 0.35, fr * 0.14, 0, 2 * M_PI);
        setRgb(cr, hex(0xF08C8C), 0.6);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, fy + fr * 0.3, fr * 0.38, M_PI * 0.15, M_PI * 0.85);
    setRgb(cr, hex(0x7A2A1A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void addLevelScreenArt(ArtRegistry& r) {
    r["task_block"] = taskBlock;
    r["level_avatar"] = levelAvatar;
}

}  // namespace datagen
