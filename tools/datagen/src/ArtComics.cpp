// The story comics' panels and the encyclopedia's page pictures. A panel is a framed scene of the
// story (sky, hills, the hero and the pieces he chases), varied by its "seed"; a page shows a small
// board with the element it explains lit in the middle, drawn as the board draws it; the book's page
// buttons are here too.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "Art.h"

namespace datagen {
namespace {

struct Look {
    Rgb skyTop, skyLow, hill, hillFar;
};

Look lookOf(int seed) {
    static const Look looks[] = {
        {hex(0x5AA8E6), hex(0xD8F0FF), hex(0x5FA83E), hex(0x9CCF7A)},  // day
        {hex(0xE87A4A), hex(0xFFD9A0), hex(0x8A6A3A), hex(0xC49A60)},  // dusk
        {hex(0x26305E), hex(0x6A74B0), hex(0x2E4A3A), hex(0x4A6A5A)},  // night
        {hex(0x8FB8DA), hex(0xFFFFFF), hex(0xD8ECFA), hex(0xB9CDE0)},  // snow
        {hex(0x2E7E74), hex(0xA8E2D6), hex(0x3E8A50), hex(0x6ABFB0)},  // lagoon
        {hex(0x6A4A9A), hex(0xD8C0F0), hex(0x4A3A6A), hex(0xB48AD8)},  // crystal
    };
    return looks[seed % 6];
}

void hero(cairo_t* cr, double cx, double cy, double r, bool lookLeft) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    glossyFill(cr, hex(0xF2A23A), cx, cy, r, r * 0.08);
    const double ex = lookLeft ? -0.25 : 0.25;
    for (double side : {-0.35, 0.35}) {
        cairo_arc(cr, cx + r * side, cy - r * 0.15, r * 0.22, 0, 2 * M_PI);
        setRgb(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        cairo_arc(cr, cx + r * (side + ex * 0.4), cy - r * 0.12, r * 0.1, 0, 2 * M_PI);
        setRgb(cr, hex(0x1A1A1A));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy + r * 0.25, r * 0.3, 0.15 * M_PI, 0.85 * M_PI);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
}

// One panel of the comic: a scene framed in black on a white margin.
void comicPanel(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    const int seed = static_cast<int>(d.param("seed", 0));
    const Look look = lookOf(seed);
    const double m = std::round(std::min(w, h) * 0.03);
    roundRect(cr, 0, 0, w, h, m * 2);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, m, m, w - 2 * m, h - 2 * m);
    cairo_clip(cr);
    cairo_rectangle(cr, m, m, w - 2 * m, h - 2 * m);
    gradientFill(cr, 0, m, 0, h * 0.7, {{0, look.skyTop}, {1, look.skyLow}});
    // A sun or moon, then two ranges of hills.
    const double sx = w * (0.2 + 0.6 * hashNoise(seed, 1, 7)), sy = h * 0.22;
    cairo_arc(cr, sx, sy, h * 0.08, 0, 2 * M_PI);
    setRgb(cr, seed % 6 == 2 ? hex(0xF4F0D8) : hex(0xFFE36A));
    cairo_fill(cr);
    for (int range = 0; range < 2; ++range) {
        const Rgb c = range == 0 ? look.hillFar : look.hill;
        const double base = h * (range == 0 ? 0.6 : 0.72);
        cairo_move_to(cr, 0, h);
        for (int x = 0; x <= int(w); x += 8) {
            const double n = fbm(x / (w * 0.35), range * 3.0 + seed, seed * 11 + range, 3);
            cairo_line_to(cr, x, base - n * h * 0.22);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        setRgb(cr, c);
        cairo_fill(cr);
    }
    // The pieces the story is about, strewn over the ground, and the hero among them.
    const int count = 3 + seed % 3;
    for (int k = 0; k < count; ++k) {
        const double px = w * (0.12 + 0.76 * hashNoise(seed, k + 3, 13));
        const double py = h * (0.68 + 0.2 * hashNoise(seed, k + 9, 17));
        const int colour = 1 + (seed + k) % 6;
        shapePath(cr, pieceShape(colour), px, py, h * 0.055);
        glossyFill(cr, pieceColour(colour), px, py, h * 0.055, h * 0.006);
    }
    hero(cr, w * (seed % 2 == 0 ? 0.32 : 0.66), h * 0.6, h * 0.14, seed % 2 != 0);
    cairo_restore(cr);
    cairo_rectangle(cr, m, m, w - 2 * m, h - 2 * m);
    setRgb(cr, hex(0x1A1A1A));
    cairo_set_line_width(cr, m * 0.8);
    cairo_stroke(cr);
}

// One layer of a board cell, drawn by the routine that draws it for the board (a piece, a layer, a
// rail) into a cell of `cell` px whose top-left corner is (x, y). The routines draw on a 100 px
// cell; a layer smaller than that is centred in it, as the board centres pieces.
void cellLayer(cairo_t* cr, const nlohmann::json& layer, double x, double y, double cell) {
    Entry e;
    e.draw = layer.at("draw").get<std::string>();
    e.name = "encyclopedia layer " + e.draw;
    const auto size = layer.value("size", std::vector<int>{100, 100});
    e.w = size.at(0);
    e.h = size.at(1);
    e.colour = layer.value("colour", 0);
    e.params = layer;
    const auto it = artRegistry().find(e.draw);
    if (it == artRegistry().end())
        throw std::runtime_error("no drawing routine \"" + e.draw + "\" for a page");
    const double k = cell / 100;
    cairo_save(cr);
    cairo_translate(cr, x + (100 - e.w) / 2.0 * k, y + (100 - e.h) / 2.0 * k);
    cairo_scale(cr, k, k);
    cairo_translate(cr, layer.value("dx", 0.0), layer.value("dy", 0.0));
    DrawCtx d{cr, e, e.w, e.h};
    it->second(d);
    cairo_restore(cr);
}

// An encyclopedia picture: a 3 x 3 board lit in the middle, showing the element its page explains.
// "cells" names what stands on the cells that show it ("<row> <column>": layers from the bottom up);
// the other cells hold faded plain pieces.
void encyclopediaPage(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    const nlohmann::json cells = d.e.params.is_object() ? d.e.params.value("cells", nlohmann::json::object())
                                                        : nlohmann::json::object();
    // The faded pieces differ from page to page.
    int seed = 0;
    for (const char ch : d.e.name) seed += static_cast<unsigned char>(ch);
    const double cell = std::min(w * 0.8 / 3, h * 0.9 / 3);
    const double left = (w - 3 * cell) / 2, top = (h - 3 * cell) / 2;
    roundRect(cr, left - 8, top - 8, 3 * cell + 16, 3 * cell + 16, 14);
    setRgb(cr, hex(0x3A2A5A), 0.85);
    cairo_fill(cr);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const double x = left + c * cell, y = top + r * cell;
            roundRect(cr, x + 3, y + 3, cell - 6, cell - 6, 8);
            setRgb(cr, (r + c) % 2 == 0 ? hex(0x6A5A9A) : hex(0x5A4A8A));
            cairo_fill(cr);
            const std::string key = std::to_string(r) + " " + std::to_string(c);
            if (cells.contains(key)) {
                for (const nlohmann::json& layer : cells[key]) cellLayer(cr, layer, x, y, cell);
                continue;
            }
            const int colour = 1 + (seed + r * 3 + c) % 6;
            cairo_push_group(cr);
            shapePath(cr, pieceShape(colour), x + cell / 2, y + cell / 2, cell * 0.36);
            glossyFill(cr, pieceColour(colour), x + cell / 2, y + cell / 2, cell * 0.36, cell * 0.04);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.45);
        }
    // The lit cell: a ring of light and a star on it.
    const double cx = left + 1.5 * cell, cy = top + 1.5 * cell;
    cairo_arc(cr, cx, cy, cell * 0.5, 0, 2 * M_PI);
    setRgb(cr, hex(0xFFF2A0));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    starPath(cr, cx + cell * 0.3, cy - cell * 0.3, cell * 0.14, cell * 0.06, 5);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    // An arrow on either side points to it.
    for (double side : {-1.0, 1.0}) {
        const double ax = cx + side * (1.5 * cell + 4);
        if (ax - 24 < 0 || ax + 24 > w) continue;
        cairo_move_to(cr, ax + side * 20, cy - 14);
        cairo_line_to(cr, ax, cy);
        cairo_line_to(cr, ax + side * 20, cy + 14);
        cairo_close_path(cr);
        setRgb(cr, hex(0xFFD84A));
        cairo_fill(cr);
    }
}

// The book's page buttons: a green plate with an arrow, pointing left ("dir" -1) or right.
void pageButton(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h, dir = d.param("dir", 1) < 0 ? -1 : 1;
    roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    gradientFill(cr, 0, 3, 0, h - 3, {{0, hex(0x9BE15A)}, {1, hex(0x3E9A22)}}, true);
    setRgb(cr, hex(0x24601A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const double cx = w / 2, cy = h / 2, len = w * 0.22, half = h * 0.26;
    cairo_move_to(cr, cx + dir * len, cy);
    cairo_line_to(cr, cx - dir * len * 0.2, cy - half);
    cairo_line_to(cr, cx - dir * len * 0.2, cy - half * 0.45);
    cairo_line_to(cr, cx - dir * len, cy - half * 0.45);
    cairo_line_to(cr, cx - dir * len, cy + half * 0.45);
    cairo_line_to(cr, cx - dir * len * 0.2, cy + half * 0.45);
    cairo_line_to(cr, cx - dir * len * 0.2, cy + half);
    cairo_close_path(cr);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x24601A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

void addComicsArt(ArtRegistry& r) {
    r["comic_panel"] = comicPanel;
    r["encyclopedia_page"] = encyclopediaPage;
    r["page_button"] = pageButton;
}

}  // namespace datagen
