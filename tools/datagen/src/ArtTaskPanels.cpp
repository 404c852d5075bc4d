// Pictures of the level's task panels: their wooden board, the main character's portrait and the
// award pictures that fly onto the board.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// A board of dark varnished wood with a lighter inset, behind a panel's title and items.
void taskPanelBg(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    // The shadow's lower edge lies at h - 1 and the board's at h - 4, so a thin dark strip shows
    // beneath the board once its rim is drawn.
    roundRect(cr, 3, 5, w - 6, h - 6, 18);
    setRgb(cr, hex(0x000000), 0.3);
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 6, 18);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, h);
    stop(wood, 0, hex(0x8C5A2E));
    stop(wood, 1, hex(0x5E3716));
    cairo_set_source(cr, wood);
    // The path is kept so that the rim follows the very same outline. The pattern can be released
    // straight away because the context holds its own reference to it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    setRgb(cr, hex(0x3E2410));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The inset ends at h - 14, where its gradient ends too, which leaves 10 pixels of wood on all
    // four sides. The picture must be more than 24 wide and 26 high, or the inset has no area.
    roundRect(cr, 12, 12, w - 24, h - 26, 12);
    cairo_pattern_t* inset = cairo_pattern_create_linear(0, 12, 0, h - 14);
    stop(inset, 0, hex(0x4A2A10));
    stop(inset, 1, hex(0x6B4220));
    cairo_set_source(cr, inset);
    cairo_fill(cr);
    cairo_pattern_destroy(inset);
}

}  // namespace

// Paints the face from back to front, each fill covering part of the one before, so the order of
// the blocks matters. Nearly every measure is a share of r, and the hair reaches furthest, 1.25 r
// round a point slightly above (cx, cy). It stands outside the unnamed namespaces because the
// tutorial's guide is drawn with it too. Call it with no path open, since the first arc would be
// joined to a leftover point; the colour and line width are left changed.
void girlFace(cairo_t* cr, double cx, double cy, double r) {
    // Hair behind the face.
    cairo_arc(cr, cx, cy - r * 0.1, r * 1.25, 0, 2 * M_PI);
    setRgb(cr, hex(0xC8462A));
    cairo_fill(cr);
    cairo_arc(cr, cx + r * 0.05, cy + r * 0.1, r, 0, 2 * M_PI);
    cairo_pattern_t* skin = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r * 1.1);
    stop(skin, 0, hex(0xFFE2C8));
    stop(skin, 1, hex(0xF0B48C));
    cairo_set_source(cr, skin);
    cairo_fill(cr);
    cairo_pattern_destroy(skin);
    // Fringe.
    cairo_move_to(cr, cx - r, cy - r * 0.2);
    // The first curve runs over the crown to the right temple and the second comes back along the
    // brow to the starting point, so the shape closes by itself.
    cairo_curve_to(cr, cx - r * 0.6, cy - r * 1.3, cx + r * 0.8, cy - r * 1.3, cx + r * 1.05, cy - r * 0.1);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.6, cx - r * 0.2, cy - r * 0.7, cx - r, cy - r * 0.2);
    setRgb(cr, hex(0xD9552F));
    cairo_fill(cr);
    // Eyes, cheeks, smile.
    for (const double ex : {-0.35, 0.4}) {
        cairo_arc(cr, cx + r * ex, cy + r * 0.05, r * 0.13, 0, 2 * M_PI);
        setRgb(cr, hex(0x2B1A10));
        cairo_fill(cr);
        // The glint is shifted to the right in both eyes, not mirrored, so that the light seems to
        // come from one side.
        cairo_arc(cr, cx + r * ex + r * 0.04, cy, r * 0.04, 0, 2 * M_PI);
        setRgb(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        cairo_arc(cr, cx + r * ex, cy + r * 0.35, r * 0.12, 0, 2 * M_PI);
        setRgb(cr, hex(0xF08A8A), 0.6);
        cairo_fill(cr);
    }
    // Cairo's y axis points down, so the angles from 0.15 pi to 0.85 pi trace the lower part of
    // the circle, which curves as a smile.
    cairo_arc(cr, cx + r * 0.05, cy + r * 0.35, r * 0.3, 0.15 * M_PI, 0.85 * M_PI);
    setRgb(cr, hex(0x9A3A2A));
    // Below r = 18.75 the minimum takes over: at r = 10 the line would be 0.8 wide and is drawn
    // 1.5 wide.
    cairo_set_line_width(cr, std::max(1.5, r * 0.08));
    cairo_stroke(cr);
    // A bow on top.
    const double bx = cx + r * 0.55, by = cy - r * 1.05;
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + side * r * 0.45, by - r * 0.25);
        cairo_line_to(cr, bx + side * r * 0.45, by + r * 0.25);
        cairo_close_path(cr);
    }
    setRgb(cr, hex(0x3FA9E0));
    cairo_fill(cr);
    cairo_arc(cr, bx, by, r * 0.1, 0, 2 * M_PI);
    setRgb(cr, hex(0x2A7FB0));
    cairo_fill(cr);
}

namespace {

// A girl's face with red hair and a bow, turned a little, as a round portrait.
void nencyPortrait(DrawCtx& d) {
    // On a 100 x 100 picture r is 34 and the hair spans about 8 to 93 from top to bottom, so
    // nothing is cut off.
    girlFace(d.cr, d.w / 2.0, d.h * 0.54, std::min(d.w, d.h) * 0.34);
}

// A wooden mallet with an iron-bound head, drawn upright.
void hammer(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    // The handle goes first and reaches up to 0.3 h, while the head comes down to 0.36 h and hides
    // the joint.
    roundRect(cr, w * 0.44, h * 0.3, w * 0.12, h * 0.64, w * 0.05);
    setRgb(cr, hex(0xB07A3E));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x5E3A16));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    roundRect(cr, w * 0.12, h * 0.08, w * 0.76, h * 0.28, w * 0.08);
    cairo_pattern_t* head = cairo_pattern_create_linear(0, h * 0.08, 0, h * 0.36);
    stop(head, 0, hex(0xD9A060));
    stop(head, 1, hex(0x8E5A26));
    cairo_set_source(cr, head);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(head);
    setRgb(cr, hex(0x4A2A10));
    // The line width is still the 1.5 set for the handle.
    cairo_stroke(cr);
    for (const double x : {0.2, 0.72}) {
        cairo_rectangle(cr, w * x, h * 0.08, w * 0.08, h * 0.28);
        setRgb(cr, hex(0x8A9AA8));
        cairo_fill(cr);
    }
}

// A bundle of three red sticks tied together, a lit fuse on top.
void dynamite(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    for (const double x : {0.2, 0.4, 0.6}) {
        roundRect(cr, w * x, h * 0.3, w * 0.2, h * 0.62, w * 0.06);
        // Gradient coordinates belong to the picture, not to the shape, so each stick needs a
        // pattern laid across its own width.
        cairo_pattern_t* stick = cairo_pattern_create_linear(w * x, 0, w * (x + 0.2), 0);
        stop(stick, 0, hex(0xE0473A));
        stop(stick, 0.5, hex(0xF2705F));
        stop(stick, 1, hex(0xA82A20));
        cairo_set_source(cr, stick);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(stick);
        setRgb(cr, hex(0x6A1810));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, w * 0.18, h * 0.55, w * 0.64, h * 0.08);
    setRgb(cr, hex(0x3A2A1A));
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.5, h * 0.3);
    cairo_curve_to(cr, w * 0.5, h * 0.15, w * 0.65, h * 0.2, w * 0.68, h * 0.1);
    setRgb(cr, hex(0x2A2A2A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The spark comes last, to cover the end of the fuse.
    cairo_arc(cr, w * 0.7, h * 0.08, w * 0.07, 0, 2 * M_PI);
    setRgb(cr, hex(0xFFD23A));
    cairo_fill(cr);
}

}  // namespace

// The painters are local to this source file, so other code reaches them through these names.
void addTaskPanelArt(ArtRegistry& r) {
    r["task_panel_bg"] = taskPanelBg;
    r["nency_portrait"] = nencyPortrait;
    r["hammer"] = hammer;
    r["dynamite"] = dynamite;
}

}  // namespace datagen
