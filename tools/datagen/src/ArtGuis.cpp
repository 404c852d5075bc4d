// Interface pictures: buttons in their states, switches, marks, flags, tabs, window backgrounds, frames.
#include <cmath>

#include "Art.h"

namespace datagen {
namespace {

// Near-black violet shared by the outlines of symbols, flags and the chest, so they look like one
// set. Components run from 0 to 1.
constexpr Rgb kInk{0.13, 0.09, 0.16};

// Reads a text parameter and gives the fallback when the key is missing, so an entry needs to list
// just what differs from the default look.
std::string str(const DrawCtx& d, const char* key, const char* fallback) {
    return d.e.params.value(key, std::string(fallback));
}

// A glossy pill: the common body of labelled buttons. Its label sits on it, so the middle stays plain.
void pill(cairo_t* cr, double w, double h, Rgb base, const std::string& state) {
    // A state that matches none of these keeps the base colour, which is how "normal" works.
    // Disabled ignores the base, so buttons of different colours turn the same grey.
    Rgb c = base;
    if (state == "hover") c = lighter(base, 0.18);
    if (state == "down") c = darker(base, 0.15);
    if (state == "disabled") c = hex(0x9A9A9A);
    // Pressing moves the face and its gloss down 2 pixels while the dark lip below stays. The
    // visible lip shrinks from 3 pixels to 1, and the button seems to sink.
    const double press = state == "down" ? 2 : 0;
    // Slightly less than half the height of the face, so the ends look round but keep a short
    // straight part. For h = 52 the radius is 20 and the face is 45 high.
    const double r = (h - 8) / 2.2;
    roundRect(cr, 2, 5, w - 4, h - 7, r);
    setRgb(cr, darker(c, 0.6));
    cairo_fill(cr);
    roundRect(cr, 2, 2 + press, w - 4, h - 7, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, h - 5);
    stop(g, 0, lighter(c, 0.35));
    stop(g, 0.5, c);
    stop(g, 1, darker(c, 0.25));
    cairo_set_source(cr, g);
    // Keeps the path so the outline below follows the same edge. A plain fill would clear it and
    // leave the stroke nothing to draw.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, darker(c, 0.55));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The gloss is inset 6 pixels from the face at the sides and covers 42% of its height, from 3
    // pixels below its top.
    roundRect(cr, 8, 5 + press, w - 16, (h - 7) * 0.42, r * 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
}

// Names other than these three, "green" among them, give green. A misspelt colour therefore shows
// as a green button and not as an error.
Rgb buttonColour(const std::string& name) {
    if (name == "orange") return hex(0xF28A1E);
    if (name == "blue") return hex(0x3A7BE0);
    if (name == "red") return hex(0xE0392B);
    return hex(0x4CB830);
}

// With no parameters this is a plain green button. The picture holds no text, so one image can
// serve different labels.
void button(DrawCtx& d) {
    pill(d.cr, d.w, d.h, buttonColour(str(d, "colour", "green")), str(d, "state", "normal"));
}

// A round button with a symbol: close, settings, map, music, sound, exit.
void roundBase(cairo_t* cr, double cx, double cy, double r, Rgb c, bool over) {
    if (over) c = lighter(c, 0.2);
    // The same disc drawn 2.5 pixels lower in a dark shade leaves a crescent under the face, which
    // gives the button its thickness.
    cairo_arc(cr, cx, cy + 2.5, r, 0, 2 * M_PI);
    setRgb(cr, darker(c, 0.6));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    stop(g, 0, lighter(c, 0.35));
    stop(g, 1, darker(c, 0.25));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, darker(c, 0.55));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_save(cr);
    // A unit circle stretched into a flat ellipse makes the gloss. The matrix is restored before
    // the fill, which is fine because the path has already been transformed.
    cairo_translate(cr, cx, cy - r * 0.45);
    cairo_scale(cr, r * 0.7, r * 0.35);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
}

// Fills and outlines whatever path the caller has built, then leaves the context with an empty
// path. Callers must finish the closed shape first and start details afterwards, which then lie on
// top of the outline.
void whiteSymbol(cairo_t* cr) {
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    setRgb(cr, kInk, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A red slash from bottom left to top right, scaled by the button's radius. It leaves the round
// line cap set on the context.
void crossOut(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.6, cy + r * 0.6);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setRgb(cr, hex(0xE0392B));
    cairo_set_line_width(cr, r * 0.22);
    cairo_stroke(cr);
}

// Draws the coloured disc, then one symbol chosen by "kind", then the slash if the button is off.
// An unknown kind gives a plain blue disc with no symbol.
void iconButton(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const std::string kind = str(d, "kind", "close");
    // Flags are numbers in the parameters: a value above 0 means on, and a missing one counts as
    // off.
    const bool over = d.param("over", 0) > 0, off = d.param("off", 0) > 0;
    // The centre is raised by 1 and the radius cut by 3 to leave room for the outline and the
    // lower shadow. In a 48 pixel square, r is 21 and cy is 23, so the shadow ends at 46.5.
    const double cx = d.w / 2.0, cy = d.h / 2.0 - 1, r = std::min(d.w, d.h) / 2.0 - 3;
    Rgb base = hex(0x3A7BE0);
    if (kind == "close") base = hex(0xE0392B);
    if (kind == "exit") base = hex(0xF28A1E);
    if (kind == "map") base = hex(0x4CB830);
    roundBase(cr, cx, cy, r, base, over);
    // Symbols are laid out in units of s, half the disc's radius, so they scale with the button
    // and stay inside its rim.
    const double s = r * 0.5;
    cairo_new_path(cr);
    if (kind == "close") {
        cairo_move_to(cr, cx - s, cy - s);
        cairo_line_to(cr, cx + s, cy + s);
        cairo_move_to(cr, cx + s, cy - s);
        cairo_line_to(cr, cx - s, cy + s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setRgb(cr, hex(0xFFFFFF));
        cairo_set_line_width(cr, r * 0.28);
        cairo_stroke(cr);
    } else if (kind == "options") {
        starPath(cr, cx, cy, s * 1.15, s * 0.85, 8);
        // Without a new sub-path, cairo would draw a line from the star's last point to the start
        // of the arc.
        cairo_new_sub_path(cr);
        // The arc runs backwards on purpose. Under cairo's default winding rule a hole stays open
        // when it turns against the outline around it.
        cairo_arc_negative(cr, cx, cy, s * 0.4, 0, -2 * M_PI);
        whiteSymbol(cr);
    } else if (kind == "map") {
        // The top and bottom edges zigzag together by 0.3 s, so the sheet looks folded in three.
        cairo_move_to(cr, cx - s, cy - s * 0.7);
        cairo_line_to(cr, cx - s * 0.33, cy - s);
        cairo_line_to(cr, cx + s * 0.33, cy - s * 0.7);
        cairo_line_to(cr, cx + s, cy - s);
        cairo_line_to(cr, cx + s, cy + s * 0.7);
        cairo_line_to(cr, cx + s * 0.33, cy + s);
        cairo_line_to(cr, cx - s * 0.33, cy + s * 0.7);
        cairo_line_to(cr, cx - s, cy + s);
        cairo_close_path(cr);
        whiteSymbol(cr);
        // The fold lines join the inner corners of the sheet, and use the green of the button's
        // base so they look like gaps in the white.
        cairo_move_to(cr, cx - s * 0.33, cy - s);
        cairo_line_to(cr, cx - s * 0.33, cy + s * 0.7);
        cairo_move_to(cr, cx + s * 0.33, cy - s * 0.7);
        cairo_line_to(cr, cx + s * 0.33, cy + s);
        setRgb(cr, hex(0x4CB830));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (kind == "music") {
        cairo_arc(cr, cx - s * 0.45, cy + s * 0.6, s * 0.32, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * 0.6, cy + s * 0.4, s * 0.32, 0, 2 * M_PI);
        whiteSymbol(cr);
        // The stems start just inside the right edge of the note heads (-0.17 s against -0.13 s)
        // and are stroked after them, so they cover the heads' outline where they meet.
        cairo_move_to(cr, cx - s * 0.17, cy + s * 0.6);
        cairo_line_to(cr, cx - s * 0.17, cy - s * 0.8);
        cairo_line_to(cr, cx + s * 0.88, cy - s);
        cairo_line_to(cr, cx + s * 0.88, cy + s * 0.4);
        setRgb(cr, hex(0xFFFFFF));
        cairo_set_line_width(cr, s * 0.2);
        cairo_stroke(cr);
    } else if (kind == "sound") {
        cairo_move_to(cr, cx - s, cy - s * 0.35);
        cairo_line_to(cr, cx - s * 0.45, cy - s * 0.35);
        cairo_line_to(cr, cx + s * 0.15, cy - s * 0.9);
        cairo_line_to(cr, cx + s * 0.15, cy + s * 0.9);
        cairo_line_to(cr, cx - s * 0.45, cy + s * 0.35);
        cairo_line_to(cr, cx - s, cy + s * 0.35);
        cairo_close_path(cr);
        whiteSymbol(cr);
        for (double k : {0.45, 0.8}) {
            cairo_arc(cr, cx + s * 0.1, cy, s * k + s * 0.1, -0.7, 0.7);
            // Ends the arc's sub-path, so the second sound wave isn't tied to the first by a
            // straight line.
            cairo_new_sub_path(cr);
        }
        setRgb(cr, hex(0xFFFFFF));
        cairo_set_line_width(cr, s * 0.16);
        cairo_stroke(cr);
    } else if (kind == "exit") {
        roundRect(cr, cx - s * 0.9, cy - s, s * 1.1, s * 2, 3);
        whiteSymbol(cr);
        // The arrow starts inside the white door and ends well past its right edge at 0.2 s. Dark
        // ink is used because white would vanish against the door.
        cairo_move_to(cr, cx - s * 0.2, cy);
        cairo_line_to(cr, cx + s, cy);
        cairo_move_to(cr, cx + s * 0.55, cy - s * 0.45);
        cairo_line_to(cr, cx + s, cy);
        cairo_line_to(cr, cx + s * 0.55, cy + s * 0.45);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, s * 0.25);
        cairo_stroke(cr);
    } else if (kind == "search") {
        // A magnifier: its lens up left, its handle down right.
        const double lens = s * 0.72, lx = cx - s * 0.24, ly = cy - s * 0.24, a = M_PI / 4;
        // Stroked and not filled, so the button's colour shows through the lens.
        cairo_arc(cr, lx, ly, lens, 0, 2 * M_PI);
        setRgb(cr, hex(0xFFFFFF));
        cairo_set_line_width(cr, s * 0.32);
        cairo_stroke(cr);
        // The handle starts on the lens's centre line at 45 degrees, so the two thick strokes
        // overlap and no gap shows.
        cairo_move_to(cr, lx + lens * std::cos(a), ly + lens * std::sin(a));
        cairo_line_to(cr, cx + s * 0.95, cy + s * 0.95);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, s * 0.4);
        cairo_stroke(cr);
    }
    // Comes last so the slash lies over the symbol.
    if (off) crossOut(cr, cx, cy, r);
}

// Uses the same centre and radius as iconButton, so the two line up at equal sizes. The gold ring
// is centred 5 pixels inside the edge and 4 wide, which leaves a thin blue band between it and the
// dark outline.
void circleBg(DrawCtx& d) {
    const double cx = d.w / 2.0, cy = d.h / 2.0 - 1, r = std::min(d.w, d.h) / 2.0 - 3;
    roundBase(d.cr, cx, cy, r, hex(0x3566C8), false);
    cairo_arc(d.cr, cx, cy, r - 5, 0, 2 * M_PI);
    setRgb(d.cr, hex(0xF2C44A));
    cairo_set_line_width(d.cr, 4);
    cairo_stroke(d.cr);
}

void checkBg(DrawCtx& d) {
    roundRect(d.cr, 2, 2, d.w - 4, d.h - 4, 8);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, d.h);
    stop(g, 0, hex(0xFFF6E0));
    stop(g, 1, hex(0xE2C79A));
    cairo_set_source(d.cr, g);
    cairo_fill_preserve(d.cr);
    cairo_pattern_destroy(g);
    setRgb(d.cr, hex(0x8A5A2A));
    cairo_set_line_width(d.cr, 3);
    cairo_stroke(d.cr);
}

// "red" draws a cross; other kinds draw a tick, so the grey mark has exactly the green one's shape
// and can take its place.
void mark(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const std::string kind = str(d, "kind", "green");
    const double w = d.w, h = d.h;
    if (kind == "red") {
        cairo_move_to(cr, w * 0.2, h * 0.2);
        cairo_line_to(cr, w * 0.8, h * 0.8);
        cairo_move_to(cr, w * 0.8, h * 0.2);
        cairo_line_to(cr, w * 0.2, h * 0.8);
    } else {
        cairo_move_to(cr, w * 0.14, h * 0.52);
        cairo_line_to(cr, w * 0.4, h * 0.78);
        cairo_line_to(cr, w * 0.88, h * 0.18);
    }
    const Rgb c = kind == "red" ? hex(0xE0392B) : kind == "grey" ? hex(0x9A9A9A) : hex(0x3DBA1E);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setRgb(cr, darker(c, 0.55));
    cairo_set_line_width(cr, w * 0.24);
    // The dark stroke goes first and keeps the path, then a narrower one in the mark's colour
    // covers its middle. At w = 40 the widths are 9.6 and 5.6, leaving a dark rim of 2 pixels on
    // either side.
    cairo_stroke_preserve(cr);
    setRgb(cr, c);
    cairo_set_line_width(cr, w * 0.14);
    cairo_stroke(cr);
}

void scrollThumb(DrawCtx& d) {
    // The radius is half the box's width, so the ends are half circles. This assumes the thumb is
    // at least as tall as it is wide.
    roundRect(d.cr, 2, 2, d.w - 4, d.h - 4, (d.w - 4) / 2.0);
    // The gradient runs across the thumb, bright in the middle and darker at the sides, so it
    // looks like a round bar.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, d.w, 0);
    stop(g, 0, hex(0xC98A3A));
    stop(g, 0.5, hex(0xFFD98A));
    stop(g, 1, hex(0xA86A22));
    cairo_set_source(d.cr, g);
    cairo_fill_preserve(d.cr);
    cairo_pattern_destroy(g);
    setRgb(d.cr, hex(0x6A3A10));
    cairo_set_line_width(d.cr, 2);
    cairo_stroke(d.cr);
}

void flag(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const std::string lang = str(d, "lang", "en");
    const double x = 3, y = 3, w = d.w - 6, h = d.h - 6;
    cairo_save(cr);
    roundRect(cr, x, y, w, h, 6);
    // The clip cuts the square-edged stripes to the rounded shape. It is undone before the rim is
    // stroked, as it would hide the rim's outer half.
    cairo_clip(cr);
    if (lang == "ru") {
        const Rgb bands[] = {hex(0xFFFFFF), hex(0x1C4FC4), hex(0xD52B1E)};
        for (int i = 0; i < 3; ++i) {
            // Bands are one pixel taller than a third, so no seam shows when h / 3 isn't whole.
            // The next band covers the overlap, and the clip cuts off the last one's.
            cairo_rectangle(cr, x, y + h * i / 3, w, h / 3 + 1);
            setRgb(cr, bands[i]);
            cairo_fill(cr);
        }
    } else {
        cairo_rectangle(cr, x, y, w, h);
        setRgb(cr, hex(0x1E3A8A));
        cairo_fill(cr);
        auto diag = [&](double width, Rgb c) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + w, y + h);
            cairo_move_to(cr, x + w, y);
            cairo_line_to(cr, x, y + h);
            setRgb(cr, c);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        };
        // Order matters here: the wide white strokes come before the narrow red ones to leave a
        // white edge, and the upright cross goes over both diagonals to cover the place where they
        // meet.
        diag(h * 0.2, hex(0xFFFFFF));
        diag(h * 0.07, hex(0xC8102E));
        auto cross = [&](double width, Rgb c) {
            cairo_rectangle(cr, x, y + h / 2 - width / 2, w, width);
            cairo_rectangle(cr, x + w / 2 - width / 2, y, width, h);
            setRgb(cr, c);
            cairo_fill(cr);
        };
        cross(h * 0.33, hex(0xFFFFFF));
        cross(h * 0.2, hex(0xC8102E));
    }
    cairo_restore(cr);
    roundRect(cr, x, y, w, h, 6);
    setRgb(cr, kInk, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundRect(cr, x + 2, y + 2, w - 4, h * 0.35, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
    cairo_fill(cr);
}

void tab(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const bool active = d.param("active", 0) > 0;
    const double w = d.w, h = d.h;
    // The side lines run to the very bottom of the picture with square corners, while the top is
    // inset and rounded, so the tab can stand flush on what lies below it.
    cairo_move_to(cr, 2, h);
    cairo_line_to(cr, 2, 14);
    cairo_curve_to(cr, 2, 4, 4, 2, 14, 2);
    cairo_line_to(cr, w - 14, 2);
    cairo_curve_to(cr, w - 4, 2, w - 2, 4, w - 2, 14);
    cairo_line_to(cr, w - 2, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    // The active tab takes a light parchment tone close to the window's paper, and the others a
    // darker wood tone, so the chosen one seems to belong to the page.
    const Rgb c = active ? hex(0xF7E3B5) : hex(0xB57A3A);
    stop(g, 0, lighter(c, 0.3));
    stop(g, 1, c);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0x5A3210));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// A window's body: parchment inside a wooden frame with gold corners.
void windowBg(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    // The shadow has the frame's size but sits 4 pixels lower, so it shows as a dark edge along
    // the bottom, ending at h - 2.
    roundRect(cr, 4, 8, w - 8, h - 10, 28);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundRect(cr, 4, 4, w - 8, h - 10, 28);
    cairo_pattern_t* frame = cairo_pattern_create_linear(0, 0, 0, h);
    stop(frame, 0, hex(0xB8773A));
    stop(frame, 1, hex(0x6E3D15));
    cairo_set_source(cr, frame);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(frame);
    setRgb(cr, hex(0x3A1E08));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The paper leaves 14 pixels of wood on all four sides: the frame spans 4 to h - 6 vertically
    // and the paper 18 to h - 20, with 4 and 18 at the left and right.
    roundRect(cr, 18, 18, w - 36, h - 38, 18);
    cairo_pattern_t* paper =
        cairo_pattern_create_radial(w / 2, h * 0.4, 20, w / 2, h / 2, std::max(w, h) * 0.7);
    stop(paper, 0, hex(0xFFF8E6));
    stop(paper, 1, hex(0xEBD3A2));
    cairo_set_source(cr, paper);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(paper);
    setRgb(cr, hex(0x8A5A2A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The lower stars are 28 from the picture's bottom while the upper ones are 22 from its top,
    // because the frame ends higher at the bottom to make room for the shadow.
    for (double x : {22.0, w - 22.0})
        for (double y : {22.0, h - 28.0}) {
            starPath(cr, x, y, 12, 5, 4);
            setRgb(cr, hex(0xF2C44A));
            cairo_fill_preserve(cr);
            setRgb(cr, hex(0x7A4A08));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
}

// The request spinner: a ring of dots fading round.
void loader(DrawCtx& d) {
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0 - 6;
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * M_PI / 10;
        // Dots grow from radius 3 to 6.15 as they brighten from 0.2 to full, giving the ring a
        // head and a tail. The frame number isn't used, so this is a still picture and the turning
        // has to come from whoever shows it.
        cairo_arc(d.cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 3 + i * 0.35, 0, 2 * M_PI);
        cairo_set_source_rgba(d.cr, 1, 1, 1, 0.2 + 0.8 * i / 9.0);
        cairo_fill(d.cr);
    }
}

void sparkle(DrawCtx& d) {
    const double cx = d.w / 2.0, cy = d.h / 2.0, r = std::min(d.w, d.h) / 2.0;
    // The glow reaches zero alpha at r, so painting the whole picture leaves its corners
    // untouched. The star is drawn over it at full white.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.3, 0);
    cairo_set_source(d.cr, g);
    cairo_paint(d.cr);
    cairo_pattern_destroy(g);
    starPath(d.cr, cx, cy, r * 0.95, r * 0.16, 4);
    cairo_set_source_rgba(d.cr, 1, 1, 1, 1);
    cairo_fill(d.cr);
}

// The transition loader's picture: a chest overflowing with stars.
void starChest(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    // The stars are drawn before the chest so that it covers their lower parts. They form an arch
    // with the middle one highest, at 0.22 h, and the outer ones at 0.38 h. Those reach down to
    // about 0.50 h, past the chest's top at 0.45 h, so they seem to come out of it.
    for (int i = 0; i < 5; ++i) {
        const double x = w * (0.25 + 0.125 * i), y = h * (0.22 + 0.08 * std::abs(i - 2));
        starPath(cr, x, y, h * 0.12, h * 0.055, 5, (i - 2) * 0.2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y - h * 0.12, 0, y + h * 0.12);
        stop(g, 0, hex(0xFFF59A));
        stop(g, 1, hex(0xF5A300));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setRgb(cr, hex(0x8A4A00));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    roundRect(cr, w * 0.12, h * 0.45, w * 0.76, h * 0.5, 12);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, h * 0.45, 0, h * 0.95);
    stop(wood, 0, hex(0xB8773A));
    stop(wood, 1, hex(0x6E3D15));
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The gold bands run the full height of the chest, at equal distances from its sides. Their
    // width is a fixed 12 pixels and doesn't scale with the picture.
    for (double x : {0.24, 0.76}) {
        cairo_rectangle(cr, w * x - 6, h * 0.45, 12, h * 0.5);
        setRgb(cr, hex(0xF2BE3A));
        cairo_fill(cr);
    }
    roundRect(cr, w * 0.5 - 12, h * 0.55, 24, 26, 5);
    setRgb(cr, hex(0xF2BE3A));
    cairo_fill_preserve(cr);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void photoFrame(DrawCtx& d) {
    const double b = d.param("border", 6);
    // The stroke is centred on its path, so an inset of half the border makes the band start
    // exactly at the picture's edge. With b = 6 the line runs at 3 and covers 0 to 6. Nothing is
    // filled, so the photo can show through the middle.
    roundRect(d.cr, b / 2, b / 2, d.w - b, d.h - b, 8);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, d.w, d.h);
    stop(g, 0, hex(0xFFE9A0));
    stop(g, 0.5, hex(0xE0A43A));
    stop(g, 1, hex(0x9A5E12));
    cairo_set_source(d.cr, g);
    cairo_set_line_width(d.cr, b);
    cairo_stroke(d.cr);
    cairo_pattern_destroy(g);
}

// The default avatar: a friendly silhouette.
void defaultAvatar(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 0, 0, w, h, 8);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    stop(g, 0, hex(0x9CC8F2));
    stop(g, 1, hex(0x4A86C8));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, w / 2, h * 0.38, w * 0.18, 0, 2 * M_PI);
    setRgb(cr, hex(0xFFFFFF), 0.9);
    cairo_fill(cr);
    cairo_save(cr);
    // The shoulders are the upper half of a circle, stretched to an ellipse; with y pointing down,
    // angles from π to 2π are the top half. They span 0.65 h to 0.95 h. In a square picture the
    // head ends at 0.56 h, which leaves a gap for the neck.
    cairo_translate(cr, w / 2, h * 0.95);
    cairo_scale(cr, w * 0.34, h * 0.3);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    setRgb(cr, hex(0xFFFFFF), 0.9);
    cairo_fill(cr);
}

}  // namespace

// Puts the interface routines into the shared registry under the names used in the picture
// entries. Effect and friend picker art go into the same registry, so a new name must not repeat
// one of theirs or it would replace that routine.
void addGuiArt(ArtRegistry& r) {
    r["button"] = button;
    r["icon_button"] = iconButton;
    r["circle_bg"] = circleBg;
    r["check_bg"] = checkBg;
    r["mark"] = mark;
    r["scroll_thumb"] = scrollThumb;
    r["flag"] = flag;
    r["tab"] = tab;
    r["window_bg"] = windowBg;
    r["loader"] = loader;
    r["sparkle"] = sparkle;
    r["star_chest"] = starChest;
    r["photo_frame"] = photoFrame;
    r["default_avatar"] = defaultAvatar;
}

}  // namespace datagen
