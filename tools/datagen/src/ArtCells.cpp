// Cell layers, the board's backdrop and frame, and the booster pictures. Layer routines draw in the
// coordinates of a 100 × 100 cell, so that a texture and the frames of its break clip (drawn through a
// placement transform) show the same picture at the same place.
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// The dark outline shared by the booster pictures, also used for the wheels on the spawn arrow.
constexpr Rgb kInk{0.13, 0.09, 0.16};

// Fills the current path and uses it up. Callers lay the shape down a little lower, call this, and
// then build the shape again in its own place, so the shadow shows past the lower edge.
void softShadow(cairo_t* cr) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
}

// ---- first layer -------------------------------------------------------------------------------------

void tile(DrawCtx& d) {
    cairo_t* cr = d.cr;
    roundRect(cr, 4, 4, 92, 92, 12);
    // The closing true keeps the path after the fill, and the stroke below draws the rim along it.
    // Without it the stroke would find no path.
    gradientFill(cr, 0, 4, 0, 96, {{0, hex(0xF7C96A)}, {1, hex(0xC9801F)}}, true);
    setRgb(cr, hex(0x7A4408));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Glazed ornament: a diamond lattice and a bright rim, visible round the piece that stands on it.
    cairo_save(cr);
    roundRect(cr, 10, 10, 80, 80, 8);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 0.95, 0.75, 0.35);
    cairo_set_line_width(cr, 3);
    // Lines run at 45 degrees, so they must start well left of the cell to cover it: the one from
    // x = -75 enters at y = 75. What sticks out of the inner square is cut off by the clip, which
    // lasts until the restore.
    for (int k = -100; k <= 200; k += 25) {
        cairo_move_to(cr, k, 0);
        cairo_line_to(cr, k + 100, 100);
        cairo_move_to(cr, k, 100);
        cairo_line_to(cr, k + 100, 0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Clipping and stroking have used up the earlier paths, so the rim needs one of its own. It
    // lies a unit outside the lattice and covers the cut ends of its lines.
    roundRect(cr, 9, 9, 82, 82, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Draws a steel plate in three passes that must keep their order: body and outline, then the
// raised pattern clipped to the inner square, then four rivets on top at the corners.
void ironTile(DrawCtx& d) {
    cairo_t* cr = d.cr;
    roundRect(cr, 4, 4, 92, 92, 8);
    gradientFill(cr, 0, 0, 100, 100, {{0, hex(0xD6DCE4)}, {0.5, hex(0x8D96A3)}, {1, hex(0x58606C)}}, true);
    setRgb(cr, hex(0x2C3139));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Tread plate.
    cairo_save(cr);
    roundRect(cr, 12, 12, 76, 76, 4);
    cairo_clip(cr);
    // The row number y / 12 alternates between odd and even, which shifts the bars by half their
    // spacing and turns their lean. Row y = 14 gives 1, so it starts at x = 20 and leans by 0.7;
    // row y = 26 gives 2, starts at 14 and leans by -0.7.
    for (int y = 14; y < 90; y += 12)
        for (int x = 14 + (y / 12 % 2) * 6; x < 90; x += 12) {
            // Only the path is built under the transform. Cairo does not undo a path on restore,
            // so the bars pile up in one path and the single fill below paints them with even
            // transparency.
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, (y / 12 % 2) ? 0.7 : -0.7);
            roundRect(cr, -4, -1.3, 8, 2.6, 1.3);
            cairo_restore(cr);
        }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    for (double x : {12.0, 88.0})
        for (double y : {12.0, 88.0}) {
            // The stroke at the end of the loop empties the path. If it were kept, cairo would
            // join the next circle to it with a straight line.
            cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
            setRgb(cr, hex(0xEEF1F5));
            cairo_fill_preserve(cr);
            setRgb(cr, hex(0x2C3139));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
}

// The portal's exit: a glowing mouth along the top edge. The entry is the same picture flipped.
void portal(DrawCtx& d) {
    cairo_t* cr = d.cr;
    cairo_save(cr);
    // A unit circle scaled to 46 by 12 gives an ellipse from x 4 to 96 and y 0 to 24. The scale is
    // undone before the stroke, as it would otherwise make the outline thicker at the sides than
    // at the top.
    cairo_translate(cr, 50, 12);
    cairo_scale(cr, 46, 12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The gradient is round though the mouth is flat. At the left and right ends it reaches its
    // last, darkest stop, but straight above the centre, 12 units out, it is only at (12 - 2) /
    // 44, about 0.23, so the middle stays pale.
    cairo_pattern_t* mouth = cairo_pattern_create_radial(50, 12, 2, 50, 12, 46);
    stop(mouth, 0, hex(0xFFFFFF));
    stop(mouth, 0.3, hex(0xB58CFF));
    stop(mouth, 0.75, hex(0x5B21C9));
    stop(mouth, 1, hex(0x2A0B66));
    cairo_set_source(cr, mouth);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so the pattern may be released here and
    // the fill above has already used it.
    cairo_pattern_destroy(mouth);
    setRgb(cr, hex(0x1A0840));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Light falling from the mouth into the cell.
    cairo_move_to(cr, 8, 14);
    cairo_line_to(cr, 92, 14);
    cairo_line_to(cr, 80, 60);
    cairo_line_to(cr, 20, 60);
    cairo_close_path(cr);
    // The light fades from an opacity of 0.55 at the mouth to nothing at y = 60, so it has no
    // visible lower edge. There is no closing true here: the path is used up and the arrowheads
    // below start afresh.
    gradientFill(cr, 0, 14, 0, 60, {{0, {0.75, 0.6, 1}, 0.55}, {1, {0.75, 0.6, 1}, 0}});
    // Three small triangles with the tip at y = 22 and the base at y = 30, their tips at x = 30,
    // 50 and 70. They share one path and one fill.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 30 + i * 20, 22);
        cairo_line_to(cr, 24 + i * 20, 30);
        cairo_line_to(cr, 36 + i * 20, 30);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

// Draws one cell of track, either straight from top to bottom or bent from the top edge to the
// right edge. Both forms cross the cell's edges at the same places, 32 and 68, so that
// neighbouring cells join without a step.
void railsAlong(cairo_t* cr, bool curved) {
    // Sleepers first, then the two steel rails.
    const Rgb wood = hex(0x7A4A22), steel = hex(0xC9D0DA);
    if (!curved) {
        // The sleepers start at y = 6, 31, 56 and 81 and are 12 high. The last ends at 93, so 7
        // units here and 6 in the cell below make the same gap of 13 as between two sleepers of
        // one cell.
        for (int i = 0; i < 4; ++i) {
            roundRect(cr, 16, 6 + i * 25, 68, 12, 2);
            setRgb(cr, wood);
            cairo_fill_preserve(cr);
            setRgb(cr, hex(0x3B220E));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        // A dark bar 7 wide goes under a steel bar 4 wide, which leaves an edge of 1.5 on both
        // sides. The bars run the full height to meet those of the next cell.
        for (double x : {32.0, 68.0}) {
            cairo_rectangle(cr, x - 3.5, 0, 7, 100);
            setRgb(cr, hex(0x3A3F47));
            cairo_fill(cr);
            cairo_rectangle(cr, x - 2, 0, 4, 100);
            setRgb(cr, steel);
            cairo_fill(cr);
        }
        return;
    }
    // The corner joins the top edge to the right edge round the cell's top-right corner.
    for (int i = 0; i < 4; ++i) {
        // The quarter turn is split into four parts and a sleeper is put in the middle of each, at
        // 101.25, 123.75, 146.25 and 168.75 degrees. Cairo's y axis points down, so angles between
        // 90 and 180 degrees lie below and to the left of the corner, inside the cell.
        const double a = M_PI / 2 + (i + 0.5) * (M_PI / 2) / 4;
        cairo_save(cr);
        cairo_translate(cr, 100 + std::cos(a) * 50, std::sin(a) * 50);
        cairo_rotate(cr, a);
        // Turned by the angle, the long side lies along the radius. Centred 50 from the corner it
        // covers 16 to 84, the same span as a straight sleeper.
        roundRect(cr, -34, -6, 68, 12, 2);
        cairo_restore(cr);
        setRgb(cr, wood);
        cairo_fill_preserve(cr);
        setRgb(cr, hex(0x3B220E));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // The rails are arcs round the corner (100, 0). Radius 32 meets the top edge at x = 68 and the
    // right edge at y = 32; radius 68 meets them at x = 32 and y = 68. These radii must stay equal
    // to the x values of the straight rails.
    for (double r : {32.0, 68.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, 100, 0, r, M_PI / 2, M_PI);
        cairo_set_line_width(cr, 7);
        setRgb(cr, hex(0x3A3F47));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 4);
        setRgb(cr, steel);
        cairo_stroke(cr);
    }
}

void rail(DrawCtx& d) {
    railsAlong(d.cr, false);
}
void railAngle(DrawCtx& d) {
    railsAlong(d.cr, true);
}

// ---- third layer -------------------------------------------------------------------------------------

void earthBlock(cairo_t* cr, Rgb top, Rgb bottom, int seed) {
    // Draws the block of soil that ground, gold and platinum share. The seed goes into the noise
    // calls, so blocks with different seeds differ in their pebbles and not just in colour.
    roundRect(cr, 2, 2, 96, 96, 14);
    gradientFill(cr, 0, 0, 0, 100, {{0, top}, {1, bottom}}, true);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3) {
            const double n = fbm(x / 14.0, y / 14.0, seed);
            if (n > 0.62) {
                cairo_rectangle(cr, x, y, 3, 3);
            }
        }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        // The second argument separates the draws for x, y and size of one pebble. With noise from
        // 0 to 1 the centres stay within 12 to 88 and the radii within 3 to 7, which keeps the
        // pebbles inside the block even when stretched by 1.3.
        const double x = 12 + hashNoise(i, 0, seed) * 76, y = 12 + hashNoise(i, 1, seed) * 76;
        const double r = 3 + hashNoise(i, 2, seed) * 4;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.3, 1);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        // Restored before painting, so that the pebble is stretched but its outline keeps an even
        // width.
        cairo_restore(cr);
        setRgb(cr, lighter(bottom, 0.35), 0.9);
        cairo_fill_preserve(cr);
        setRgb(cr, darker(bottom, 0.5), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    setRgb(cr, darker(bottom, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRect(cr, 6, 5, 88, 20, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
}

// Draws an irregular lump with seven corners and a glint. The seed varies the outline, so lumps
// drawn with different seeds do not look like copies of one another.
void nugget(cairo_t* cr, double x, double y, double r, Rgb light, Rgb dark, int seed) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * M_PI / 7;
        // With noise from 0 to 1 a corner lies between 0.75 and 1.1 times r from the centre: for r
        // = 10, between 7.5 and 11. A lump can therefore reach a little beyond its nominal radius.
        const double rr = r * (0.75 + 0.35 * hashNoise(i, seed, 5));
        if (i == 0)
            cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        else
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
    // The light runs from the upper left to the lower right, and the glint below sits in the same
    // upper left part.
    gradientFill(cr, x - r, y - r, x + r, y + r, {{0, light}, {1, dark}}, true);
    setRgb(cr, darker(dark, 0.5));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.22, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

void ground(DrawCtx& d) {
    earthBlock(d.cr, hex(0xA8703E), hex(0x5E3A1C), 21);
}

void gold(DrawCtx& d) {
    earthBlock(d.cr, hex(0x9C6A3A), hex(0x553418), 22);
    // Centre x, centre y and radius of the lumps. The position in the list serves as the seed, so
    // changing the order changes their shapes.
    const double spots[][3] = {{30, 32, 11}, {66, 28, 9}, {48, 58, 13}, {24, 72, 8}, {74, 70, 10}};
    int i = 0;
    for (const auto& s : spots) nugget(d.cr, s[0], s[1], s[2], hex(0xFFF08A), hex(0xD88C08), i++);
}

void platinum(DrawCtx& d) {
    earthBlock(d.cr, hex(0x6E7480), hex(0x33363E), 23);
    const double spots[][3] = {{28, 30, 10}, {64, 26, 12}, {50, 60, 14}, {22, 70, 9}, {76, 68, 11}};
    int i = 0;
    for (const auto& s : spots) nugget(d.cr, s[0], s[1], s[2], hex(0xFFFFFF), hex(0x8FA3BF), i++);
    // Platinum glints.
    for (const auto& s : spots) {
        // A second pass over the list, after the last lump is drawn, so that no lump can cover a
        // glint. A glint sits half a radius to the right of and above the centre.
        starPath(d.cr, s[0] + s[2] * 0.5, s[1] - s[2] * 0.5, 5, 1.2, 4);
        cairo_set_source_rgba(d.cr, 1, 1, 1, 0.9);
        cairo_fill(d.cr);
    }
}

// Column pieces, drawn where they stand in the cell: the shaft runs from x 24 to 76.
enum class ColumnPart { Top, Middle, Base };

// Draws the shaft between two heights, which may lie outside the cell. The gradient runs across,
// dark at both sides and brightest at 0.35, which makes a flat rectangle look round.
void columnShaft(cairo_t* cr, double y0, double y1) {
    cairo_rectangle(cr, 24, y0, 52, y1 - y0);
    gradientFill(cr, 24, 0, 76, 0,
                 {{0, hex(0x9A9488)}, {0.35, hex(0xF4F0E6)}, {0.7, hex(0xD2CCBE)}, {1, hex(0x7C766A)}}, true);
    setRgb(cr, hex(0x4A443A));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.35, 0.32, 0.27, 0.45);
    cairo_set_line_width(cr, 2);
    // The grooves stop 2 units short of both ends to stay clear of the outline.
    for (double x : {36.0, 50.0, 64.0}) {
        cairo_move_to(cr, x, y0 + 2);
        cairo_line_to(cr, x, y1 - 2);
    }
    cairo_stroke(cr);
}

// Draws a flat slab that is inset by the same amount on both sides, so it stays centred on the
// shaft: an inset of 14 spans x from 14 to 86, and 6 spans 6 to 94.
void columnSlab(cairo_t* cr, double y, double h, double inset) {
    roundRect(cr, inset, y, 100 - 2 * inset, h, 3);
    gradientFill(cr, 0, y, 0, y + h, {{0, hex(0xFFFBF0)}, {1, hex(0xA49D8E)}}, true);
    setRgb(cr, hex(0x4A443A));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Draws three jagged cracks, one in each third of the height. The seed fixes their course.
void cracks(cairo_t* cr, int seed) {
    cairo_set_source_rgba(cr, 0.2, 0.16, 0.12, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int k = 0; k < 3; ++k) {
        // With noise from 0 to 1 a crack starts at x between 30 and 70, and the three start from y
        // = 8, 38 and 68, up to 10 lower. Spreading them by k * 30 keeps them from bunching up.
        double x = 30 + hashNoise(k, 0, seed) * 40, y = 8 + k * 30 + hashNoise(k, 1, seed) * 10;
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 4; ++s) {
            // A step drifts up to 9 units to either side and goes down by 6 to 12, so a crack does
            // not turn back upwards. The offsets 2 and 7 keep these draws apart from each other
            // and from the two of the starting point.
            x += (hashNoise(k, s + 2, seed) - 0.5) * 18;
            y += 6 + hashNoise(k, s + 7, seed) * 6;
            cairo_line_to(cr, x, y);
        }
    }
    cairo_stroke(cr);
}

void column(cairo_t* cr, ColumnPart part, bool cracked) {
    switch (part) {
        case ColumnPart::Top:
            // The shaft starts at y = 24, under the lower slab, which covers 16 to 28. The slabs
            // have to come after it to hide the shaft's upper outline.
            columnShaft(cr, 24, 100);
            columnSlab(cr, 16, 12, 14);
            columnSlab(cr, 6, 12, 6);
            break;
        case ColumnPart::Middle:
            // The shaft runs past the cell at both ends, so its horizontal outlines fall outside
            // and stacked cells look like one unbroken column.
            columnShaft(cr, -6, 102);
            break;
        case ColumnPart::Base:
            // The upper end runs out of the cell as in the middle piece; the lower end, at 78, is
            // hidden under the slab that starts at 76.
            columnShaft(cr, -6, 78);
            columnSlab(cr, 76, 10, 14);
            columnSlab(cr, 86, 13, 6);
            break;
    }
    if (cracked) {
        // Each part has a seed of its own, so the cracks do not repeat from cell to cell down a
        // column. They go on last, over shaft and slabs.
        cracks(cr, part == ColumnPart::Top ? 3 : part == ColumnPart::Middle ? 4 : 5);
        // A chip knocked out of the edge.
        cairo_move_to(cr, 76, 40);
        cairo_line_to(cr, 66, 48);
        cairo_line_to(cr, 76, 58);
        cairo_close_path(cr);
        setRgb(cr, hex(0x6A6458));
        cairo_fill(cr);
    }
}

void columnTop(DrawCtx& d) {
    column(d.cr, ColumnPart::Top, true);
}
void columnMid(DrawCtx& d) {
    column(d.cr, ColumnPart::Middle, false);
}
void columnMidCracked(DrawCtx& d) {
    column(d.cr, ColumnPart::Middle, true);
}
void columnBase(DrawCtx& d) {
    column(d.cr, ColumnPart::Base, false);
}
void columnBaseCracked(DrawCtx& d) {
    column(d.cr, ColumnPart::Base, true);
}

// Draws two crossed metal straps held by a bolt in the middle. The second strap lies over the
// first, and the bolt comes last to cover the crossing.
void staples(DrawCtx& d) {
    cairo_t* cr = d.cr;
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 50, 50);
        cairo_rotate(cr, k == 0 ? M_PI / 4 : -M_PI / 4);
        // The strap is 112 long and turned by 45 degrees, so its tips reach about 56 * 0.71 = 40
        // from the centre, from 10 to 90 of the cell. Everything up to the restore is given in the
        // strap's own turned coordinates.
        roundRect(cr, -56, -8, 112, 16, 5);
        gradientFill(cr, 0, -8, 0, 8, {{0, hex(0xE3E7EC)}, {0.5, hex(0x8E97A4)}, {1, hex(0x4A515C)}}, true);
        setRgb(cr, hex(0x22262C));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (double x : {-46.0, 46.0}) {
            cairo_arc(cr, x, 0, 4, 0, 2 * M_PI);
            setRgb(cr, hex(0xF5F7FA));
            cairo_fill_preserve(cr);
            setRgb(cr, hex(0x22262C));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    cairo_arc(cr, 50, 50, 9, 0, 2 * M_PI);
    // The inner circle is moved 3 units up and left of the outer one, which puts the highlight off
    // centre and makes the bolt look domed.
    cairo_pattern_t* bolt = cairo_pattern_create_radial(47, 47, 1, 50, 50, 9);
    stop(bolt, 0, hex(0xFFFFFF));
    stop(bolt, 1, hex(0x6A7380));
    cairo_set_source(cr, bolt);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bolt);
    setRgb(cr, hex(0x22262C));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void ice(DrawCtx& d) {
    cairo_t* cr = d.cr;
    roundRect(cr, 3, 3, 94, 94, 14);
    // The colours are only partly opaque, since whatever is drawn beneath has to stay visible
    // through the ice.
    gradientFill(cr, 0, 0, 100, 100,
                 {{0, {0.85, 0.96, 1}, 0.72}, {0.5, {0.55, 0.82, 1}, 0.45}, {1, {0.4, 0.7, 0.95}, 0.65}},
                 true);
    cairo_set_source_rgba(cr, 0.95, 1, 1, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Frost at the corners and bright facets.
    cairo_move_to(cr, 10, 40);
    cairo_line_to(cr, 10, 12);
    cairo_line_to(cr, 40, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 4);
    // The round cap stays set on the context, so the facet lines further down get round ends too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, 22, 88);
    cairo_line_to(cr, 88, 22);
    cairo_move_to(cr, 52, 90);
    cairo_line_to(cr, 90, 52);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, 62, 6);
    cairo_line_to(cr, 56, 20);
    cairo_line_to(cr, 64, 30);
    cairo_move_to(cr, 8, 66);
    cairo_line_to(cr, 20, 70);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Draws a puddle from the bottom up: shadow, body with outline, coloured sheen, highlights. The
// later layers are translucent and need the dark body under them.
void oil(DrawCtx& d) {
    cairo_t* cr = d.cr;
    // Lays down the closed outline, moved by the given offset. It starts and ends at (10, 30), and
    // as it only builds a path the same shape serves for both the shadow and the body.
    auto blob = [&](double dx, double dy) {
        cairo_move_to(cr, 10 + dx, 30 + dy);
        cairo_curve_to(cr, 6 + dx, 8 + dy, 34 + dx, 2 + dy, 50 + dx, 6 + dy);
        cairo_curve_to(cr, 70 + dx, 0 + dy, 96 + dx, 8 + dy, 92 + dx, 32 + dy);
        cairo_curve_to(cr, 100 + dx, 54 + dy, 94 + dx, 88 + dy, 74 + dx, 94 + dy);
        cairo_curve_to(cr, 56 + dx, 100 + dy, 30 + dx, 98 + dy, 14 + dx, 90 + dy);
        cairo_curve_to(cr, 0 + dx, 76 + dy, 2 + dx, 50 + dy, 10 + dx, 30 + dy);
        cairo_close_path(cr);
    };
    blob(1, 3);
    softShadow(cr);
    blob(0, 0);
    cairo_pattern_t* g = cairo_pattern_create_radial(38, 32, 4, 50, 52, 60);
    stop(g, 0, hex(0x5A5068));
    stop(g, 0.4, hex(0x1C1824));
    stop(g, 1, hex(0x06050A));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0x000000));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // An oily rainbow sheen and highlights.
    cairo_save(cr);
    // The ellipse covers x from 30 to 82 and y from 48 to 72. The gradient below is laid over
    // about the same area, from (30, 50) to (82, 70), so that its three colours all show.
    cairo_translate(cr, 56, 60);
    cairo_scale(cr, 26, 12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    gradientFill(cr, 30, 50, 82, 70,
                 {{0, {0.3, 0.2, 0.8}, 0.35}, {0.5, {0.2, 0.7, 0.5}, 0.3}, {1, {0.8, 0.5, 0.2}, 0.3}});
    cairo_save(cr);
    cairo_translate(cr, 34, 26);
    cairo_scale(cr, 12, 6);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
    cairo_arc(cr, 70, 24, 3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
}

// Draws the casing common to the three generators, with a round window in the accent colour. It
// goes first, and the generator then adds its symbol over the window.
void machine(cairo_t* cr, Rgb accent) {
    roundRect(cr, 5, 7, 90, 88, 12);
    softShadow(cr);
    roundRect(cr, 4, 4, 90, 88, 12);
    gradientFill(cr, 0, 4, 0, 92, {{0, hex(0xA7AFBB)}, {1, hex(0x4B525E)}}, true);
    setRgb(cr, hex(0x1E2228));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The window's centre (49, 48) is the middle of the casing, which spans 4 to 94 by 4 to 92.
    // The symbols of the generators are centred on this point, so moving it means moving them too.
    cairo_arc(cr, 49, 48, 30, 0, 2 * M_PI);
    cairo_pattern_t* glow = cairo_pattern_create_radial(45, 42, 3, 49, 48, 30);
    stop(glow, 0, lighter(accent, 0.7));
    stop(glow, 1, darker(accent, 0.3));
    cairo_set_source(cr, glow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glow);
    setRgb(cr, hex(0x1E2228));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double x : {12.0, 86.0})
        for (double y : {12.0, 84.0}) {
            cairo_arc(cr, x, y, 3.5, 0, 2 * M_PI);
            setRgb(cr, hex(0xDDE2E8));
            cairo_fill(cr);
        }
    // Vents along the bottom.
    for (int i = 0; i < 4; ++i) roundRect(cr, 26 + i * 13, 82, 8, 5, 2);
    // The loop has put the four vents into one path, and a single fill paints them.
    setRgb(cr, hex(0x1E2228));
    cairo_fill(cr);
}

void iceGenerator(DrawCtx& d) {
    cairo_t* cr = d.cr;
    machine(cr, hex(0x7FD3FF));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 49, 48);
        // Each bar runs through the centre from -20 to 20, so three turns of 60 degrees give the
        // six arms of a snowflake.
        cairo_rotate(cr, i * M_PI / 3);
        cairo_move_to(cr, 0, -20);
        cairo_line_to(cr, 0, 20);
        // The sign repeats the pair of barbs at both ends of the bar: they leave it 12 from the
        // centre and end 18 out.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, 0, s * 12);
            cairo_line_to(cr, -6, s * 18);
            cairo_move_to(cr, 0, s * 12);
            cairo_line_to(cr, 6, s * 18);
        }
        cairo_restore(cr);
    }
    // Stroked once, after the loop. The path survived the restores, and a single stroke joins the
    // bars evenly where they cross.
    setRgb(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

void oilGenerator(DrawCtx& d) {
    cairo_t* cr = d.cr;
    machine(cr, hex(0x6A5A8A));
    // The drop starts at its tip, runs down the right side and comes back up the left. It spans x
    // from 34 to 64 and y from 26 to 70, centred in the window.
    cairo_move_to(cr, 49, 26);
    cairo_curve_to(cr, 56, 38, 64, 46, 64, 55);
    cairo_curve_to(cr, 64, 64, 57, 70, 49, 70);
    cairo_curve_to(cr, 41, 70, 34, 64, 34, 55);
    cairo_curve_to(cr, 34, 46, 42, 38, 49, 26);
    cairo_close_path(cr);
    setRgb(cr, hex(0x0C0A12));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, 43, 56, 3.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

void tileGenerator(DrawCtx& d) {
    cairo_t* cr = d.cr;
    machine(cr, hex(0xF5B648));
    for (int i = 0; i < 4; ++i) {
        // The remainder gives the column and the quotient the row: i = 3 lands at x = 50, y = 49.
        // The four squares together cover 36 to 62 by 35 to 61, centred in the window.
        const double x = 36 + (i % 2) * 14, y = 35 + (i / 2) * 14;
        roundRect(cr, x, y, 12, 12, 2.5);
        setRgb(cr, hex(0xFFE3A3));
        cairo_fill_preserve(cr);
        setRgb(cr, hex(0x7A4408));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// Marks a cell with a glow that is weak in the middle and strong at the rim, so that the contents
// of the cell stay readable.
void activeCell(DrawCtx& d) {
    cairo_t* cr = d.cr;
    roundRect(cr, 3, 3, 94, 94, 14);
    // The opacity grows from 0.15 within 20 units of the centre to 0.65 at 66, about where the
    // corners are. At the middle of a side, 47 out, it is 0.15 + 0.5 * 27 / 46, about 0.44.
    cairo_pattern_t* g = cairo_pattern_create_radial(50, 50, 20, 50, 50, 66);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.7, 0.15);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.2, 0.65);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 1, 0.95, 0.55, 1);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Draws an arrow pointing down. It is sized by the picture's own width and height and not by the
// 100-unit cell, so it fits a texture of another shape.
void spawnArrow(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const bool trolley = d.param("trolley", 0) > 0;
    const Rgb c = trolley ? hex(0xFF9A1F) : hex(0x63E04A);
    const double w = d.w, h = d.h;
    // The shaft takes the middle 40 percent of the width, and the head begins at 42 percent of the
    // height. The margins of 1.5 and 2 units leave room for the outline.
    cairo_move_to(cr, w * 0.3, 1.5);
    cairo_line_to(cr, w * 0.7, 1.5);
    cairo_line_to(cr, w * 0.7, h * 0.42);
    cairo_line_to(cr, w - 2, h * 0.42);
    cairo_line_to(cr, w / 2, h - 2);
    cairo_line_to(cr, 2, h * 0.42);
    cairo_line_to(cr, w * 0.3, h * 0.42);
    cairo_close_path(cr);
    gradientFill(cr, 0, 0, 0, h, {{0, lighter(c, 0.4), 0.9}, {1, c, 0.95}}, true);
    setRgb(cr, darker(c, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    if (trolley) {
        // Two wheels mark the trolley's entry.
        for (double x : {w * 0.4, w * 0.6}) {
            // At 28 percent of the height the wheels sit on the shaft, above the head.
            cairo_arc(cr, x, h * 0.28, 3, 0, 2 * M_PI);
            setRgb(cr, kInk);
            cairo_fill(cr);
        }
    }
}

// ---- board backdrop and frame --------------------------------------------------------------------------

void cellBg(DrawCtx& d) {
    cairo_t* cr = d.cr;
    cairo_rectangle(cr, 0, 0, d.w, d.h);
    setRgb(cr, hex(0x1D2A55), 0.88);
    cairo_fill(cr);
    roundRect(cr, 4, 4, d.w - 8, d.h - 8, 10);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(d.w / 2.0, d.h / 2.0, 10, d.w / 2.0, d.h / 2.0, d.w * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.24, 0.34, 0.62, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.15, 0.22, 0.45, 0.9);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The frame's colour across its width: d runs from 0 at the board's edge to 1 at the outer edge.
void frameColour(double d, double& r, double& g, double& b) {
    const Rgb inner = hex(0x6B3A10), bright = hex(0xFFE08A), mid = hex(0xE0A43A), outer = hex(0x5A2E08);
    Rgb c;
    // Neighbouring bands meet in the same colour, so there is no visible step: at 0.5 both sides
    // give mid. Within a band the fraction runs from 0 to 1, so d = 0.325 is (0.325 - 0.15) / 0.35
    // = 0.5, halfway from bright to mid. The caller passes only values from 0 to 1.
    if (d < 0.15)
        c = mix(inner, bright, d / 0.15);
    else if (d < 0.5)
        c = mix(bright, mid, (d - 0.15) / 0.35);
    else if (d < 0.85)
        c = mix(mid, darker(mid, 0.3), (d - 0.5) / 0.35);
    else
        c = mix(darker(mid, 0.3), outer, (d - 0.85) / 0.15);
    r = c.r;
    g = c.g;
    b = c.b;
}

// Each frame piece is a distance field: `dist` gives, for a pixel centre, how far it lies from the
// board's edge in frame widths (0..1 inside the frame, above 1 outside it), so pieces join seamlessly.
template <typename Dist>
void frameField(DrawCtx& d, Dist dist) {
    cairo_surface_t* s = cairo_get_target(d.cr);
    // The pixels are written directly, so cairo must finish its pending drawing first and be told
    // of the change afterwards with mark_dirty. Writing this way also bypasses any transform set
    // on the context: the coordinates here are plain pixels of an image surface.
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Four by four samples are taken in a pixel, at 0.125, 0.375, 0.625 and 0.875 in both
    // directions.
    constexpr int kSub = 4;  // supersampling for smooth round corners
    for (int y = 0; y < d.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < d.w; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double t = dist(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub);
                    // Samples outside the frame add neither colour nor coverage, which leaves
                    // pixels past the frame transparent.
                    if (t < 0 || t > 1) continue;
                    double cr, cg, cb;
                    frameColour(t, cr, cg, cb);
                    r += cr;
                    g += cg;
                    b += cb;
                    a += 1;
                }
            // The sums are divided by all 16 samples and not by the number that hit, so the colour
            // comes out already multiplied by the coverage, as the pixel format demands. With 8
            // hits the alpha is 0.5 * 255 + 0.5, cut to 128.
            const double n = kSub * kSub;
            // Premultiplied ARGB32.
            row[x] = (static_cast<uint32_t>(a / n * 255 + 0.5) << 24) |
                     (static_cast<uint32_t>(r / n * 255 + 0.5) << 16) |
                     (static_cast<uint32_t>(g / n * 255 + 0.5) << 8) |
                     static_cast<uint32_t>(b / n * 255 + 0.5);
        }
    }
    cairo_surface_mark_dirty(s);
}

// Top strip as drawn: the board lies below it.
void borderH(DrawCtx& d) {
    // The strip's height is the frame's width, so the value runs from 0 at the bottom row's lower
    // edge to 1 at the top.
    const double B = d.h;
    frameField(d, [B](double, double y) { return (B - y) / B; });
}
// Right strip as drawn: the board lies to its left.
void borderV(DrawCtx& d) {
    // The counterpart of the strip above, measured across the picture's width: 0 at the left edge,
    // 1 at the right.
    const double B = d.w;
    frameField(d, [B](double x, double) { return x / B; });
}
// Left-top outer corner as drawn: the board's corner is this square's bottom-right corner.
void outerCorner(DrawCtx& d) {
    // Measuring from the bottom-right corner rounds the frame off: the far corner lies at about
    // 1.41 and stays empty. Along the right edge the value is (B - y) / B, the same as in the top
    // strip, so the two join exactly. The picture has to be square for this.
    const double B = d.w;
    frameField(d, [B](double x, double y) { return std::hypot(B - x, B - y) / B; });
}
// Inner corner as drawn (below a cell, right of its lower-left neighbour): the board lies above and to
// the left, the open board turns round the bottom-right.
void innerCorner(DrawCtx& d) {
    // The width is fixed here while the strips take theirs from the picture, so the colours line
    // up where the strips are 15 wide. The smaller coordinate decides: (20, 6) gives 0.4 and lies
    // in the frame, (20, 20) gives 1.33 and stays empty.
    const double B = 15.0;
    frameField(d, [B](double x, double y) { return std::min(x, y) / B; });
}

// ---- boosters ------------------------------------------------------------------------------------------

void greyed(cairo_t* cr, bool grey) {
    if (!grey) return;
    // Desaturate what was drawn: the locked look.
    cairo_surface_t* s = cairo_get_target(cr);
    // Reads and rewrites the pixels of the whole surface, so it must run after the picture is
    // complete. As with the frame, direct access needs the flush before and mark_dirty after.
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Weighs the channels into one brightness, darkens it to 85 percent and adds a tenth
            // of the alpha. Opaque white gives 216 + 25 = 241 and opaque black 25, while clear
            // pixels stay 0. The limit holds the result at or below the alpha, as premultiplied
            // pixels require.
            const uint32_t l =
                std::min<uint32_t>(a, (r * 30 + g * 59 + b * 11) / 100 * 85 / 100 + a * 10 / 100);
            row[x] = (a << 24) | (l << 16) | (l << 8) | l;
        }
    }
    cairo_surface_mark_dirty(s);
}

// Like the other two boosters it is drawn on a field of 84 by 84 units, which booster scales to
// the picture's size.
void boosterHammer(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 42, 44);
    cairo_rotate(cr, -0.6);
    roundRect(cr, -5, -6, 10, 42, 4);
    gradientFill(cr, -5, 0, 5, 0, {{0, hex(0x8A4F1F)}, {0.5, hex(0xD9964E)}, {1, hex(0x6A3812)}}, true);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The head comes after the handle and covers its upper end. Its outline below reuses the line
    // width set for the handle.
    roundRect(cr, -24, -26, 48, 24, 7);
    gradientFill(cr, 0, -26, 0, -2, {{0, hex(0xFF9E5A)}, {1, hex(0xC2451A)}}, true);
    setRgb(cr, kInk);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Drawn after the restore, so the spark stands upright and does not tilt with the hammer.
    starPath(cr, 66, 62, 12, 4, 5);
    setRgb(cr, hex(0xFFE44D));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x9A5A00));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Built from the bottom up: the rod overlaps the top of the box, and the grip overlaps the top of
// the rod. The line width set for the box serves the rod, the grip and the wire as well.
void boosterDetonator(cairo_t* cr) {
    roundRect(cr, 14, 40, 56, 34, 6);
    gradientFill(cr, 0, 40, 0, 74, {{0, hex(0xE8503A)}, {1, hex(0x8C1A10)}}, true);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 39, 18, 6, 24);
    setRgb(cr, hex(0xB9C0CA));
    cairo_fill_preserve(cr);
    setRgb(cr, kInk);
    cairo_stroke(cr);
    roundRect(cr, 24, 12, 36, 9, 4);
    setRgb(cr, hex(0x40464F));
    cairo_fill_preserve(cr);
    setRgb(cr, kInk);
    cairo_stroke(cr);
    cairo_move_to(cr, 70, 60);
    cairo_curve_to(cr, 80, 60, 74, 74, 78, 76);
    setRgb(cr, kInk);
    cairo_stroke(cr);
    starPath(cr, 74, 26, 10, 4, 8);
    setRgb(cr, hex(0xFFE44D));
    cairo_fill(cr);
}

void boosterWand(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 36, 50);
    cairo_rotate(cr, 0.75);
    roundRect(cr, -4, -6, 8, 40, 3);
    setRgb(cr, hex(0x2A1A40));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0xFFFFFF), 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The star is drawn over the end of the stick, outside its rotation. The gradient runs across
    // the square round the star, from (34, 10) to (74, 50), so all its colours fall on it.
    starPath(cr, 54, 30, 20, 9, 5);
    gradientFill(cr, 34, 10, 74, 50,
                 {{0, pieceColour(6)},
                  {0.25, pieceColour(1)},
                  {0.5, hex(0xFFE44D)},
                  {0.75, pieceColour(4)},
                  {1, pieceColour(3)}},
                 true);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        starPath(cr, 20 + i * 26, 72 - i * 8, 4, 1.5, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
    }
}

void booster(DrawCtx& d) {
    // A missing id counts as 1, and a number other than 1 or 2 gets the wand.
    const int id = static_cast<int>(d.param("id", 1));
    cairo_save(d.cr);
    // Width and height are scaled separately: a picture 42 wide gives 0.5 across, whatever its
    // height.
    cairo_scale(d.cr, d.w / 84.0, d.h / 84.0);
    if (id == 1)
        boosterHammer(d.cr);
    else if (id == 2)
        boosterDetonator(d.cr);
    else
        boosterWand(d.cr);
    cairo_restore(d.cr);
    // Comes last because it works on finished pixels.
    greyed(d.cr, d.param("grey", 0) > 0);
}

void boosterBg(DrawCtx& d) {
    cairo_t* cr = d.cr;
    // The 3 units taken off the radius hold the outer half of the rim, which is 2.5 wide.
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0 - 3;
    cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
    softShadow(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - r * 0.3, r * 0.2, cx, cy, r);
    stop(g, 0, hex(0x6A8BE0));
    stop(g, 1, hex(0x24336E));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0xF2C44A));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void counterPlate(DrawCtx& d) {
    cairo_t* cr = d.cr;
    // A corner radius of half the height turns the ends into semicircles. The inset of 1.5 keeps
    // the outline inside the picture.
    roundRect(cr, 1.5, 1.5, d.w - 3, d.h - 3, (d.h - 3) / 2.0);
    gradientFill(cr, 0, 0, 0, d.h, {{0, hex(0x5A2A14)}, {1, hex(0x2A1008)}}, true);
    setRgb(cr, hex(0xF2C44A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void plusIcon(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const bool over = d.param("over", 0) > 0;
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0 - 1.5;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    gradientFill(cr, 0, 0, 0, d.h,
                 {{0, over ? hex(0xB6FF7A) : hex(0x8AE65A)}, {1, over ? hex(0x3DA31C) : hex(0x2B8A14)}},
                 true);
    setRgb(cr, hex(0x14460A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Both bars go into one path and are filled together, so their crossing is solid. Their sizes
    // follow the radius, and the sign grows with the button.
    cairo_rectangle(cr, cx - r * 0.55, cy - r * 0.16, r * 1.1, r * 0.32);
    cairo_rectangle(cr, cx - r * 0.16, cy - r * 0.55, r * 0.32, r * 1.1);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill(cr);
}

}  // namespace

// Makes the routines above reachable: they are private to this source, and the names here are the
// only way to them. A manifest entry finds its routine by this name, so a renamed key must be
// renamed there too. Assigning to a name already in the table replaces its routine.
void addCellArt(ArtRegistry& r) {
    r["tile"] = tile;
    r["iron_tile"] = ironTile;
    r["portal"] = portal;
    r["rail"] = rail;
    r["rail_angle"] = railAngle;
    r["ground"] = ground;
    r["gold"] = gold;
    r["platinum"] = platinum;
    r["column_top"] = columnTop;
    r["column_mid"] = columnMid;
    r["column_mid_cracked"] = columnMidCracked;
    r["column_base"] = columnBase;
    r["column_base_cracked"] = columnBaseCracked;
    r["staples"] = staples;
    r["ice"] = ice;
    r["oil"] = oil;
    r["ice_generator"] = iceGenerator;
    r["oil_generator"] = oilGenerator;
    r["tile_generator"] = tileGenerator;
    r["active_cell"] = activeCell;
    r["spawn_arrow"] = spawnArrow;
    r["cell_bg"] = cellBg;
    r["border_h"] = borderH;
    r["border_v"] = borderV;
    r["outer_corner"] = outerCorner;
    r["inner_corner"] = innerCorner;
    r["booster"] = booster;
    r["booster_bg"] = boosterBg;
    r["counter_plate"] = counterPlate;
    r["plus_icon"] = plusIcon;
}

}  // namespace datagen
