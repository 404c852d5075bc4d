// Pieces: the plain pieces of the six colours and every special kind. Each coloured kind carries the
// colour's shape as well (a badge on specials), so no piece depends on colour vision alone.
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// Channels here run from 0 to 1, unlike the hex() colours elsewhere. Bomb, rockets, prism, chest,
// plastic box and cart all use it, so a change alters the line work of the whole set.
constexpr Rgb kInk{0.13, 0.09, 0.16};

// The colour's shape as a small badge: white (or dark on the white colour) with an outline.
void emblem(cairo_t* cr, int colour, double cx, double cy, double r, bool coloured = false) {
    const Rgb base = pieceColour(colour);
    shapePath(cr, pieceShape(colour), cx, cy, r);
    // The glossy form ends here, before the white fill and the outline, so it shows the piece
    // colour itself. The chest asks for it; the other callers take the default and get the pale
    // badge.
    if (coloured) {
        glossyFill(cr, base, cx, cy, r, std::max(1.5, r * 0.18));
        return;
    }
    // Colour 5 is the white one, where a white badge would vanish, so it gets a slate fill.
    // strip() makes the same exception for its arrows, and a new pale colour would need both
    // places changed.
    const Rgb fill = colour == 5 ? hex(0x59647A) : hex(0xFFFFFF);
    setRgb(cr, fill, 0.95);
    cairo_fill_preserve(cr);
    setRgb(cr, darker(base, 0.65), 0.9);
    // The outline grows with the badge but stops shrinking at 1.5 pixels: a radius of 10 gives 2,
    // while a radius of 5 would give 1 and is held at 1.5.
    cairo_set_line_width(cr, std::max(1.5, r * 0.2));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void plain(DrawCtx& d) {
    // The radius leaves a margin for the shadow, which is shifted 3 pixels down. In a 64 pixel box
    // r is 28.8, so a shape reaching r ends at 60.8 and its shadow at 63.8, just inside the
    // picture.
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) * 0.45;
    const int c = d.colour();
    const Rgb base = pieceColour(c);
    cairo_t* cr = d.cr;
    // Soft drop shadow keeps the piece readable on any layer under it.
    shapePath(cr, pieceShape(c), cx + 1.5, cy + 3, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    shapePath(cr, pieceShape(c), cx, cy, r);
    glossyFill(cr, base, cx, cy, r, r * 0.09);
    // An inner facet, as on a cut stone.
    shapePath(cr, pieceShape(c), cx, cy + r * 0.05, r * 0.55);
    // The third number of each stop is opacity, so the facet only tints the glossy body under it,
    // from 0.55 at the top to 0.15 at the bottom. The final true keeps the path, which the thin
    // white stroke below needs.
    gradientFill(cr, 0, cy - r * 0.5, 0, cy + r * 0.6,
                 {{0, lighter(base, 0.5), 0.55}, {1, darker(base, 0.1), 0.15}}, true);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Adds one closed arrow to the current path and paints nothing, so several can share one fill and
// stroke. As y grows downwards, dir 1 points down and -1 up; (x, y) is the middle of the head's
// base, with the tip size away and a stub of 0.55 size behind it.
void arrowHead(cairo_t* cr, double x, double y, double size, double dir) {
    cairo_move_to(cr, x, y + dir * size);
    cairo_line_to(cr, x - size * 0.9, y);
    cairo_line_to(cr, x - size * 0.4, y);
    cairo_line_to(cr, x - size * 0.4, y - dir * size * 0.55);
    cairo_line_to(cr, x + size * 0.4, y - dir * size * 0.55);
    cairo_line_to(cr, x + size * 0.4, y);
    cairo_line_to(cr, x + size * 0.9, y);
    cairo_close_path(cr);
}

// A vertical strip: a capsule with arrows up and down; the horizontal one is the same picture turned.
void strip(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const int c = d.colour();
    const Rgb base = pieceColour(c);
    const double cx = d.w / 2.0, cy = d.h / 2.0;
    // The width also sets the corner radius, bw / 2, which turns both ends into half circles. This
    // holds while the picture is not much wider than tall; a 64 pixel square gives a capsule of
    // about 36 by 61.
    const double bw = d.w * 0.56, bh = d.h * 0.96;
    roundRect(cr, cx - bw / 2 + 1.5, cy - bh / 2 + 3, bw, bh, bw / 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    roundRect(cr, cx - bw / 2, cy - bh / 2, bw, bh, bw / 2);
    // The gradient runs across the strip, not down it, so the capsule looks like a rod lit left of
    // its middle. Turning the finished picture turns this light with it.
    gradientFill(cr, cx - bw / 2, 0, cx + bw / 2, 0,
                 {{0, darker(base, 0.35)}, {0.35, lighter(base, 0.45)}, {0.6, base}, {1, darker(base, 0.5)}},
                 true);
    setRgb(cr, darker(base, 0.65));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Diagonal candy stripes tell it from a plain piece at a glance.
    cairo_save(cr);
    // The 3 pixel outline reaches 1.5 pixels inwards, and an inset of 2 keeps the stripes off it.
    // The radius shrinks by the same 2, so the clip runs parallel to the outline round the ends as
    // well.
    roundRect(cr, cx - bw / 2 + 2, cy - bh / 2 + 2, bw - 4, bh - 4, bw / 2 - 2);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    // The stripes start and stop half a capsule beyond its ends because each one slants, climbing
    // 0.7 bw on its way across; a tighter range could leave a corner bare. Each is 6 pixels high
    // in a step of 16, which leaves gaps of 10.
    for (double y = cy - bh; y < cy + bh; y += 16) {
        cairo_move_to(cr, cx - bw, y);
        cairo_line_to(cr, cx + bw, y - bw * 0.7);
        cairo_line_to(cr, cx + bw, y - bw * 0.7 + 6);
        cairo_line_to(cr, cx - bw, y + 6);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    // Ends the clip, so the arrows and the badge below are drawn without being cut at the inset
    // edge.
    cairo_restore(cr);
    const Rgb arrow = c == 5 ? hex(0x4A5468) : hex(0xFFFFFF);
    // Both arrows go into one path and are painted together. With the base 12 pixels from the end
    // and a size of 11, each tip stops 1 pixel short of the capsule's edge.
    arrowHead(cr, cx, cy - bh / 2 + 12, 11, -1);
    arrowHead(cr, cx, cy + bh / 2 - 12, 11, 1);
    setRgb(cr, arrow, 0.95);
    cairo_fill_preserve(cr);
    setRgb(cr, darker(base, 0.6), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Drawn last so that the stripes do not run over the badge.
    emblem(cr, c, cx, cy, bw * 0.3);
}

void bomb(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const int c = d.colour();
    const Rgb base = pieceColour(c);
    // The ball sits 3 pixels right of the middle to make room for the socket on its left.
    // rockets() is laid over this picture and repeats the same centre and radius, so change both
    // together.
    const double cx = d.w / 2.0 + 3, cy = d.h / 2.0 + 1, r = std::min(d.w, d.h) * 0.38;
    // The fuse socket on the left, where the burning wick sits.
    cairo_save(cr);
    // The origin moves to the left rim, a little below the middle, and the socket spans -9 to 5
    // along its own axis. It is drawn before the ball, which then covers its inner end and makes
    // it look plugged in.
    cairo_translate(cr, cx - r * 0.98, cy + r * 0.16);
    cairo_rotate(cr, 0.2);
    roundRect(cr, -9, -7, 14, 14, 3);
    gradientFill(cr, 0, -7, 0, 7, {{0, hex(0xD9DEE6)}, {1, hex(0x5B6270)}}, true);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_arc(cr, cx + 1.5, cy + 3, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    glossyFill(cr, darker(base, 0.12), cx, cy, r, 3.5);
    // A dark band round the middle, as on a shell.
    cairo_save(cr);
    // The band below is a plain rectangle as wide as the ball; this circular clip, 2 pixels inside
    // the rim, gives it curved ends.
    cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    // The band covers 0.38 r to 0.54 r below the centre. The badge reaches 0.42 r - 1 below it,
    // which for r = 24.3 is 9.2 pixels, just where the band begins, so changing either size makes
    // them overlap.
    cairo_rectangle(cr, cx - r, cy + r * 0.38, 2 * r, r * 0.16);
    cairo_fill(cr);
    cairo_restore(cr);
    emblem(cr, c, cx, cy - 1, r * 0.42);
}

// Drawn over bombs only: a dynamite (a bomb that went off once) shows the bomb without it.
void rockets(DrawCtx& d) {
    cairo_t* cr = d.cr;
    // These must equal the centre and radius in bomb(), or the rockets drift off the rim of the
    // ball they are laid over.
    const double cx = d.w / 2.0 + 3, cy = d.h / 2.0 + 1, r = std::min(d.w, d.h) * 0.38;
    // Angles count clockwise from the right because y grows downwards: upper right, lower right,
    // lower left (about 149 degrees) and nearly straight up, leaning left.
    for (double a : {-M_PI / 4, M_PI / 4, 3 * M_PI / 4 + 0.25, -M_PI / 2 - 0.35}) {
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * r * 1.02, cy + std::sin(a) * r * 1.02);
        // The rocket is drawn nose up, which is the angle -pi/2, so adding pi/2 turns the nose to
        // the angle a. For a = pi/4 the turn is 135 degrees clockwise from upright, which points
        // to the lower right.
        cairo_rotate(cr, a + M_PI / 2);
        // A small rocket pointing outwards: body, red nose, fins.
        cairo_move_to(cr, 0, -13);
        cairo_curve_to(cr, 5, -8, 5, -2, 4, 6);
        cairo_line_to(cr, -4, 6);
        cairo_curve_to(cr, -5, -2, -5, -8, 0, -13);
        cairo_close_path(cr);
        gradientFill(cr, -5, 0, 5, 0, {{0, hex(0xB9BFC9)}, {0.4, hex(0xFFFFFF)}, {1, hex(0x7A8290)}}, true);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // The nose is painted over the finished body and has no outline of its own. It must follow
        // the body's top curve closely, or white metal shows beside the red.
        cairo_move_to(cr, 0, -13);
        cairo_curve_to(cr, 3.5, -10, 4.3, -7, 4.4, -5);
        cairo_line_to(cr, -4.4, -5);
        cairo_curve_to(cr, -4.3, -7, -3.5, -10, 0, -13);
        setRgb(cr, hex(0xF03030));
        cairo_fill(cr);
        // One fin is described and s mirrors it to the other side; both are collected before the
        // fill, so they share one paint and one outline.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, s * 4, 1);
            cairo_line_to(cr, s * 8, 8);
            cairo_line_to(cr, s * 3, 6);
            cairo_close_path(cr);
        }
        setRgb(cr, hex(0xFFB020));
        cairo_fill_preserve(cr);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // Drops this rocket's shift and turn. Without it the next rocket would be placed relative
        // to this one rather than to the ball.
        cairo_restore(cr);
    }
}

// The prism: a cut stone whose facets carry all six colours.
void prism(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) * 0.46;
    // Corner 0 is at the top and the others follow clockwise in steps of 60 degrees. Corner 6
    // falls on corner 0 again, so the facet loop can ask for i + 1 without wrapping the index.
    auto corner = [&](int i, double rr) {
        const double a = -M_PI / 2 + i * M_PI / 3;
        return std::pair{cx + rr * std::cos(a), cy + rr * std::sin(a)};
    };
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        auto [x, y] = corner(i, r);
        if (i == 0)
            cairo_move_to(cr, x + 1.5, y + 3);
        else
            cairo_line_to(cr, x + 1.5, y + 3);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    // Colour numbers run from 1 to 6 and each must stand here once, or a colour is missing from
    // the stone. The first entry is the facet right of the top corner and the rest follow
    // clockwise, so the white, 5, lies at the lower right.
    const int order[6] = {6, 1, 5, 4, 3, 2};
    for (int i = 0; i < 6; ++i) {
        auto [x1, y1] = corner(i, r);
        auto [x2, y2] = corner(i + 1, r);
        auto [x3, y3] = corner(i + 1, r * 0.45);
        auto [x4, y4] = corner(i, r * 0.45);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_line_to(cr, x3, y3);
        cairo_line_to(cr, x4, y4);
        cairo_close_path(cr);
        const Rgb col = pieceColour(order[i]);
        // Each facet is shaded from one outer corner to the middle of its inner edge, dark to
        // light. The dark end lies at the corner, not along the whole outer edge, which makes
        // neighbouring facets differ in tone where they meet.
        gradientFill(cr, x1, y1, (x3 + x4) / 2, (y3 + y4) / 2,
                     {{0, darker(col, 0.15)}, {1, lighter(col, 0.55)}});
    }
    // The table of the stone: a bright white hexagon.
    for (int i = 0; i < 6; ++i) {
        auto [x, y] = corner(i, r * 0.45);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    // The small inner circle is moved up and left, which puts the highlight off centre. The outer
    // radius of 0.5 r goes past the hexagon's corners at 0.45 r, so the blend never quite reaches
    // its last colour on the table.
    cairo_pattern_t* table = cairo_pattern_create_radial(cx - 4, cy - 6, 1, cx, cy, r * 0.5);
    stop(table, 0, hex(0xFFFFFF));
    stop(table, 1, hex(0xCFE4FF));
    cairo_set_source(cr, table);
    cairo_fill(cr);
    // Cairo holds its own reference to the source, so this gives back only the one made by the
    // create call. Leaving it out would leak a pattern for every picture drawn.
    cairo_pattern_destroy(table);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    // White edges from the rim to the table, drawn after the fills so that they cover the seams
    // between facets. The dark outline comes later still and hides their outer ends.
    for (int i = 0; i < 6; ++i) {
        auto [x1, y1] = corner(i, r);
        auto [x2, y2] = corner(i, r * 0.45);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
    }
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        auto [x, y] = corner(i, r);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    starPath(cr, cx + r * 0.2, cy - r * 0.25, 7, 2, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

// Puts the plain wood colour halfway between y0 and y1, which should be the top and bottom of the
// shape, as the shading goes flat outside them. The path is kept, so the caller has to stroke or
// clear it before starting another shape.
void woodGradient(cairo_t* cr, double y0, double y1, Rgb base) {
    gradientFill(cr, 0, y0, 0, y1, {{0, lighter(base, 0.2)}, {0.5, base}, {1, darker(base, 0.35)}}, true);
}

// Built from back to front: shadow, box, lid, bands, badge, lock. The lid's crown lies near 0.17 h
// and the lock starts at 0.44 h; the badge, at 0.3 h with a radius of 0.13 h, just fits between
// them.
void chest(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const int c = d.colour();
    const double w = d.w, h = d.h;
    const Rgb wood = hex(0x9A5A2A), gold = hex(0xF2BE3A);
    roundRect(cr, w * 0.08 + 1.5, h * 0.2 + 3, w * 0.84, h * 0.72, 8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    // Box, then the rounded lid.
    roundRect(cr, w * 0.08, h * 0.44, w * 0.84, h * 0.46, 6);
    woodGradient(cr, h * 0.44, h * 0.9, wood);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The lid reaches down to 0.46 h while the box starts at 0.44 h, and this overlap hides the
    // box's rounded top corners. The control points at 0.12 h pull the curve only to 0.165 h,
    // about 10.6 pixels in a height of 64.
    cairo_move_to(cr, w * 0.08, h * 0.46);
    cairo_line_to(cr, w * 0.08, h * 0.3);
    cairo_curve_to(cr, w * 0.08, h * 0.12, w * 0.92, h * 0.12, w * 0.92, h * 0.3);
    cairo_line_to(cr, w * 0.92, h * 0.46);
    cairo_close_path(cr);
    woodGradient(cr, h * 0.14, h * 0.46, lighter(wood, 0.1));
    setRgb(cr, kInk);
    // Uses the width of 3 set for the box, so lid and box have the same outline.
    cairo_stroke(cr);
    // Metal bands.
    for (double x : {0.2, 0.8}) {
        // The bands start at 0.2 h because the lid's curve passes about there at 0.2 and 0.8 of
        // the width. Reshaping the lid means moving this top edge, or the bands stick out or fall
        // short.
        cairo_rectangle(cr, w * x - 4, h * 0.2, 8, h * 0.7);
        setRgb(cr, gold);
        cairo_fill_preserve(cr);
        setRgb(cr, darker(gold, 0.55));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // The colour's shape on the lid, in its colour.
    emblem(cr, c, w * 0.5, h * 0.3, h * 0.13, true);
    // The lock, where the lives badge sits.
    roundRect(cr, w * 0.5 - 8, h * 0.44, 16, 18, 4);
    setRgb(cr, gold);
    cairo_fill_preserve(cr);
    setRgb(cr, darker(gold, 0.6));
    // The line width is still the 1.5 left by the bands.
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.5, h * 0.44 + 8, 2.5, 0, 2 * M_PI);
    setRgb(cr, kInk);
    cairo_fill(cr);
}

void barrel(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const int c = d.colour();
    const Rgb base = pieceColour(c);
    const double w = d.w, h = d.h, cx = w / 2.0;
    // The sides use control points two bulges out, and a curve with both controls there goes three
    // quarters of the way, so the barrel is 0.36 w + 1.5 * 0.08 w = 0.48 w from its middle at the
    // widest. That nearly fills the picture; a larger bulge would be cut off.
    const double top = h * 0.12, bottom = h * 0.93, half = w * 0.36, bulge = w * 0.08;
    // Adds the closed outline to the path, shifted by dx and dy, so the shadow and the body come
    // from the same shape.
    auto body = [&](double dx, double dy) {
        cairo_move_to(cr, cx - half + dx, top + dy);
        cairo_curve_to(cr, cx - half - bulge * 2 + dx, h * 0.4 + dy, cx - half - bulge * 2 + dx,
                       h * 0.66 + dy, cx - half + dx, bottom + dy);
        cairo_line_to(cr, cx + half + dx, bottom + dy);
        cairo_curve_to(cr, cx + half + bulge * 2 + dx, h * 0.66 + dy, cx + half + bulge * 2 + dx,
                       h * 0.4 + dy, cx + half + dx, top + dy);
        cairo_close_path(cr);
    };
    body(1.5, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    body(0, 0);
    gradientFill(cr, cx - half - bulge, 0, cx + half + bulge, 0,
                 {{0, hex(0x5E3415)}, {0.35, hex(0xC0803F)}, {0.7, hex(0x9A5E2A)}, {1, hex(0x4E2A10)}}, true);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.03, 0.45);
    cairo_set_line_width(cr, 1.2);
    // Five seams at -0.6, -0.3, 0, 0.3 and 0.6. The limit is 0.61 because repeated adding of 0.3
    // may end slightly above 0.6, and the last seam would then be lost.
    for (double x = -0.6; x <= 0.61; x += 0.3) {
        cairo_move_to(cr, cx + x * half, top);
        // The bulge is scaled by x as well, so the middle seam stays straight and the outer ones
        // bend more, as on a round body.
        cairo_curve_to(cr, cx + x * (half + bulge * 2), h * 0.45, cx + x * (half + bulge * 2), h * 0.6,
                       cx + x * half, bottom);
    }
    cairo_stroke(cr);
    // Painted hoops in the barrel's colour.
    for (double y : {0.3, 0.75}) {
        // The hoops span the whole picture and the clip trims them to the barrel's curved sides,
        // so they follow any change of the bulge.
        cairo_rectangle(cr, 0, h * y - 5, w, 10);
        gradientFill(cr, 0, h * y - 5, 0, h * y + 5, {{0, lighter(base, 0.4)}, {1, darker(base, 0.35)}});
    }
    cairo_restore(cr);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Lid, with the fuse rising to the top right where the spark burns.
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    // The scale turns a unit circle into a flat ellipse as wide as the barrel's top and 5 pixels
    // in half height. It is undone before the stroke; otherwise the pen would be stretched too and
    // the outline would be uneven.
    cairo_scale(cr, half, 5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setRgb(cr, hex(0x6E4220));
    cairo_fill_preserve(cr);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + 6, top);
    // The fuse ends 23 pixels right of and 26 above the picture's centre, in fixed pixels that do
    // not grow with the barrel. A spark placed on that point has to move with it.
    cairo_curve_to(cr, cx + 10, top - 8, cx + 20, top - 4, cx + 23, h / 2.0 - 26);
    setRgb(cr, hex(0x3A2A1A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The height 0.525 h is midway between the hoops at 0.3 h and 0.75 h, which leaves the badge
    // on bare wood.
    emblem(cr, c, cx, h * 0.525, h * 0.12);
}

void barrelSpark(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) * 0.48;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.8, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 0.7, 0.1, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.3, 0, 0);
    cairo_set_source(cr, glow);
    // Painting the whole surface is fine because the glow's last stop has no opacity and continues
    // beyond r, so the corners stay clear. The two stars go on top to give the soft glow sharp
    // rays.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    starPath(cr, cx, cy, r * 0.95, r * 0.22, 6);
    cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.95);
    cairo_fill(cr);
    starPath(cr, cx, cy, r * 0.5, r * 0.15, 6, 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

// The rough stone over a gem: a cracked crust round the edges, the piece's shape still showing.
void roughStone(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    // Fractions of the box, joined in this order as one outline: down the inner left edge, up the
    // inner right one, then back round the outside. The ring is left open near the top, so the
    // middle stays clear without a second path cut out of it. Reordering the points would make the
    // outline cross itself.
    const double pts[][2] = {{0.04, 0.35}, {0.18, 0.08}, {0.42, 0.02}, {0.5, 0.2},   {0.3, 0.3},
                             {0.24, 0.55}, {0.4, 0.78},  {0.62, 0.74}, {0.78, 0.52}, {0.72, 0.3},
                             {0.58, 0.12}, {0.8, 0.06},  {0.96, 0.3},  {0.98, 0.62}, {0.82, 0.9},
                             {0.5, 0.98},  {0.2, 0.92},  {0.04, 0.7}};
    auto crust = [&](double dx, double dy) {
        // The count comes from the array, so points can be added or removed without touching the
        // loop.
        const int n = sizeof(pts) / sizeof(pts[0]);
        for (int i = 0; i < n; ++i) {
            const double x = pts[i][0] * w + dx, y = pts[i][1] * h + dy;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    crust(1, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    crust(0, 0);
    gradientFill(cr, 0, 0, w, h, {{0, hex(0xB9AFA2)}, {0.5, hex(0x8A8074)}, {1, hex(0x5C544B)}}, true);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (int y = 0; y < d.h; y += 3)
        for (int x = 0; x < d.w; x += 3) {
            const double n = hashNoise(x, y, 7);
            if (n > 0.7) {
                cairo_rectangle(cr, x, y, 2, 2);
            }
        }
    cairo_set_source_rgba(cr, 0.25, 0.22, 0.2, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    setRgb(cr, hex(0x3B352F));
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Cracks.
    cairo_move_to(cr, w * 0.12, h * 0.4);
    // Three open lines in one path, each begun by its own move so that they are not joined. Their
    // points all lie on the crust, not over the clear middle, and they keep the dark colour set
    // above.
    cairo_line_to(cr, w * 0.2, h * 0.48);
    cairo_line_to(cr, w * 0.14, h * 0.6);
    cairo_move_to(cr, w * 0.88, h * 0.55);
    cairo_line_to(cr, w * 0.8, h * 0.7);
    cairo_line_to(cr, w * 0.86, h * 0.78);
    cairo_move_to(cr, w * 0.3, h * 0.12);
    cairo_line_to(cr, w * 0.36, h * 0.2);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void plasticBox(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const int c = d.colour();
    const Rgb base = pieceColour(c);
    // One margin, taken from the width, serves all four sides, so the border is even also when the
    // picture is not square.
    const double w = d.w, h = d.h, m = w * 0.05;
    roundRect(cr, m + 1.5, m + 3, w - 2 * m, h - 2 * m, 10);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    roundRect(cr, m, m, w - 2 * m, h - 2 * m, 10);
    // Both stops have an opacity of 0.9, so the shadow and whatever lies beneath show faintly
    // through the plastic.
    gradientFill(cr, 0, m, 0, h - m, {{0, lighter(base, 0.55), 0.9}, {1, darker(base, 0.25), 0.9}}, true);
    setRgb(cr, darker(base, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Inner panel and the plastic's sheen.
    roundRect(cr, w * 0.2, h * 0.2, w * 0.6, h * 0.6, 6);
    setRgb(cr, darker(base, 0.15), 0.6);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The sheen is an open line: up the left side, round the corner and along the top to 0.55 w.
    // It must not be closed, or a diagonal would cut across the box; the round caps soften its two
    // ends.
    cairo_move_to(cr, m + 6, h * 0.55);
    cairo_line_to(cr, m + 6, m + 10);
    cairo_curve_to(cr, m + 6, m + 6, m + 6, m + 6, m + 10, m + 6);
    cairo_line_to(cr, w * 0.55, m + 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (double x : {0.15, 0.85})
        for (double y : {0.15, 0.85}) {
            // Each stud is filled and stroked before the next begins. Cairo links an arc to the
            // current point with a line, so arcs gathered in one path would be strung together.
            cairo_arc(cr, w * x, h * y, 3, 0, 2 * M_PI);
            setRgb(cr, hex(0xE6E9EE));
            cairo_fill_preserve(cr);
            setRgb(cr, kInk, 0.7);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    emblem(cr, c, w / 2, h / 2, w * 0.2);
}

// A mine cart seen from above, running top to bottom; the other looks are this one turned.
void cartFromAbove(cairo_t* cr, double cx, double cy, double len, double wid) {
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // Each wheel is 10 pixels wide and centred on the cart's side. The body is drawn
            // afterwards and covers the inner half, which leaves 5 pixels showing.
            roundRect(cr, cx + sx * wid / 2 - 5, cy + sy * len * 0.3 - 8, 10, 16, 3);
            setRgb(cr, hex(0x2A2A30));
            cairo_fill(cr);
        }
    roundRect(cr, cx - wid / 2, cy - len / 2, wid, len, 8);
    gradientFill(cr, cx - wid / 2, 0, cx + wid / 2, 0,
                 {{0, hex(0x59606C)}, {0.4, hex(0xB8BFCA)}, {1, hex(0x474D57)}}, true);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Its load of gold ore.
    roundRect(cr, cx - wid / 2 + 7, cy - len / 2 + 7, wid - 14, len - 14, 5);
    setRgb(cr, hex(0x3A2E24));
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        // Noise from 0 to 1 spreads the lumps evenly round the middle and keeps their centres 12
        // pixels inside the body. The largest has a radius of 7, so it may cross the edge of the
        // dark tray, 7 pixels in, but stays on the cart. The second argument differs for x, y and
        // size so that they do not move together.
        const double x = cx + (hashNoise(i, 1, 3) - 0.5) * (wid - 24);
        const double y = cy + (hashNoise(i, 2, 3) - 0.5) * (len - 24);
        cairo_arc(cr, x, y, 4 + hashNoise(i, 3, 3) * 3, 0, 2 * M_PI);
        // Lumps 0, 3 and 6 are pale and the other six a deeper gold.
        setRgb(cr, i % 3 ? hex(0xF5C542) : hex(0xFFE9A0));
        cairo_fill_preserve(cr);
        setRgb(cr, hex(0x8A5E12));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    for (int s : {-1, 1}) {
        // A board at each end, lying within the cart's length: the lower one is moved back by its
        // own height of 6, the upper one starts at the edge. Both stick out 2 pixels at each side.
        cairo_rectangle(cr, cx - wid / 2 - 2, cy + s * len * 0.5 - (s > 0 ? 6 : 0), wid + 4, 6);
        setRgb(cr, hex(0x8C4A1E));
        cairo_fill_preserve(cr);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void trolley(DrawCtx& d) {
    // The turn is in degrees, clockwise on screen, and 0 leaves the cart running top to bottom; 90
    // lays it on its side.
    const double turn = d.param("turn", 0);
    cairo_save(d.cr);
    cairo_translate(d.cr, d.w / 2.0, d.h / 2.0);
    cairo_rotate(d.cr, turn * M_PI / 180);
    // Both sizes come from the shorter side of the picture, so the cart keeps its proportions and
    // fits equally well upright or turned by 90 degrees. The origin is already at the centre,
    // hence the zeros.
    cartFromAbove(d.cr, 0, 0, std::min(d.w, d.h) * 0.86, std::min(d.w, d.h) * 0.6);
    cairo_restore(d.cr);
}

void sandstone(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    // Some control points lie on the very edge of the picture, but the curve does not reach them:
    // the left side, pulled from 0.12 w towards 0, comes only to 0.03 w, about 2 pixels in a width
    // of 64.
    auto block = [&](double dx, double dy) {
        cairo_move_to(cr, w * 0.12 + dx, h * 0.2 + dy);
        cairo_curve_to(cr, w * 0.3 + dx, h * 0.04 + dy, w * 0.7 + dx, h * 0.02 + dy, w * 0.88 + dx,
                       h * 0.16 + dy);
        cairo_curve_to(cr, w * 1.0 + dx, h * 0.4 + dy, w * 0.98 + dx, h * 0.75 + dy, w * 0.84 + dx,
                       h * 0.9 + dy);
        cairo_curve_to(cr, w * 0.6 + dx, h * 1.0 + dy, w * 0.3 + dx, h * 0.98 + dy, w * 0.12 + dx,
                       h * 0.86 + dy);
        cairo_curve_to(cr, w * 0.0 + dx, h * 0.66 + dy, w * 0.0 + dx, h * 0.36 + dy, w * 0.12 + dx,
                       h * 0.2 + dy);
        cairo_close_path(cr);
    };
    block(1.5, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    block(0, 0);
    gradientFill(cr, 0, 0, 0, h, {{0, hex(0xF3D79A)}, {1, hex(0xB9853F)}}, true);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Strata of the stone.
    const Rgb bands[] = {hex(0xD9A65C), hex(0xE8C27E), hex(0xC98E47), hex(0xE0B36B)};
    for (int i = 0; i < 4; ++i) {
        const double y = h * (0.25 + i * 0.18);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y - 6, w * 0.6, y + 8, w, y - 2);
        cairo_line_to(cr, w, y + 7);
        cairo_curve_to(cr, w * 0.6, y + 15, w * 0.3, y + 1, 0, y + 7);
        cairo_close_path(cr);
        setRgb(cr, bands[i], 0.85);
        cairo_fill(cr);
    }
    for (int y = 0; y < d.h; y += 2)
        for (int x = 0; x < d.w; x += 2)
            if (hashNoise(x, y, 11) > 0.86) cairo_rectangle(cr, x, y, 1.5, 1.5);
    cairo_set_source_rgba(cr, 0.45, 0.3, 0.12, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
    setRgb(cr, hex(0x6B4619));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void hintStar(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) * 0.5;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    // The glow fades to no opacity exactly at r, half the shorter side, so painting the whole
    // surface leaves no visible square edge.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.9, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 0.3, 1, 0.9, 0.5, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    starPath(cr, cx, cy, r * 0.98, r * 0.12, 4);
    cairo_set_source_rgba(cr, 1, 1, 0.95, 0.95);
    cairo_fill(cr);
    // The second star is shorter and turned by 45 degrees, half the angle between the points of a
    // four-pointed star, so its rays fall between the long ones.
    starPath(cr, cx, cy, r * 0.55, r * 0.1, 4, M_PI / 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

void counterBadge(DrawCtx& d) {
    cairo_t* cr = d.cr;
    // The rim is 2.5 pixels wide and reaches 1.25 beyond r; taking off 1.5 keeps it a quarter of a
    // pixel inside the picture.
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0 - 1.5;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 3, cy - 4, 1, cx, cy, r);
    stop(g, 0, hex(0xA8402A));
    stop(g, 1, hex(0x4A120C));
    cairo_set_source(cr, g);
    // The circle is kept here because the gold rim below strokes the same path.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0xF2C44A));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void smallStar(DrawCtx& d) {
    cairo_t* cr = d.cr;
    // "fill": the share of the box the star takes, for stars that stand in a larger place.
    const double cx = d.w / 2.0, cy = d.h / 2.0 + 1,
                 r = (std::min(d.w, d.h) / 2.0 - 1.5) * d.param("fill", 1);
    // The margin is taken off before the share is applied: a 32 pixel box with a fill of 0.5 gives
    // (16 - 1.5) * 0.5 = 7.25. The inner radius follows r, so the star keeps its shape at any
    // share.
    starPath(cr, cx, cy, r, r * 0.5, 5);
    gradientFill(cr, 0, cy - r, 0, cy + r, {{0, hex(0xFFF38A)}, {1, hex(0xF5A300)}}, true);
    setRgb(cr, hex(0x9A4A00));
    cairo_set_line_width(cr, 1.6);
    // Round joins stop the outline from running out into long spikes at the star's points.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

}  // namespace

// The names are the keys under which the drawing functions are found, so renaming one means
// changing whoever asks for it. The registry is of the same kind that addMenuArt() fills, and a
// name used twice would leave only the later picture.
void addPieceArt(ArtRegistry& r) {
    r["piece_plain"] = plain;
    r["piece_strip"] = strip;
    r["piece_bomb"] = bomb;
    r["piece_rockets"] = rockets;
    r["piece_prism"] = prism;
    r["piece_chest"] = chest;
    r["piece_barrel"] = barrel;
    r["barrel_spark"] = barrelSpark;
    r["rough_stone"] = roughStone;
    r["plastic_box"] = plasticBox;
    r["trolley"] = trolley;
    r["sandstone"] = sandstone;
    r["hint_star"] = hintStar;
    r["counter_badge"] = counterBadge;
    r["small_star"] = smallStar;
}

}  // namespace datagen
