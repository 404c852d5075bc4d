// The lobby's own pictures: the lives tab, the round buttons' pictures, the maps list with its
// episode previews and their lock.
#include <algorithm>
#include <cmath>
#include <map>

#include "Art.h"

namespace datagen {
namespace {

// Draws another routine into the box (x, y, w, h) of this picture.
void drawInBox(DrawCtx& d, const char* routine, double x, double y, int w, int h) {
    // The routine sees a picture of its own, w by h with its origin at 0, so it needs no knowledge
    // of the larger one. Nothing clips it to the box, and it reads the outer picture's entry d.e,
    // so its params are the caller's.
    cairo_save(d.cr);
    cairo_translate(d.cr, x, y);
    DrawCtx inner{d.cr, d.e, w, h, d.frame, d.frames, d.fonts};
    artRegistry().at(routine)(inner);
    cairo_restore(d.cr);
}

// The coins tab's plate with a heart at its left end, on which the count stands.
void livesTab(DrawCtx& d) {
    // The plate goes down first because the heart lies on top of it. With h = 60 the heart is 50
    // square and runs from y = 5 to 55, an equal margin above and below.
    artRegistry().at("coins_tab")(d);
    const int side = d.h - 10;
    drawInBox(d, "heart", 8, 5, side, side);
}

void outlined(cairo_t* cr, Rgb fill, Rgb line, double width) {
    // The fill keeps the path so that the same shape can be stroked; the stroke then uses it up,
    // leaving no path for the next shape. Half the line's width covers the edge of the fill.
    setRgb(cr, fill);
    cairo_fill_preserve(cr);
    setRgb(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// An open comic book: two pages of panels.
void comicsPicture(cairo_t* cr, double w, double h) {
    const double top = h * 0.2, bottom = h * 0.82, mid = w / 2;
    cairo_move_to(cr, w * 0.06, top);
    // The outline runs clockwise, and both edges dip by 0.03h at the middle, where the spine drawn
    // last joins them.
    cairo_curve_to(cr, w * 0.25, top - h * 0.06, w * 0.4, top - h * 0.04, mid, top + h * 0.03);
    cairo_curve_to(cr, w * 0.6, top - h * 0.04, w * 0.75, top - h * 0.06, w * 0.94, top);
    cairo_line_to(cr, w * 0.94, bottom);
    cairo_curve_to(cr, w * 0.75, bottom - h * 0.06, w * 0.6, bottom - h * 0.04, mid, bottom + h * 0.03);
    cairo_curve_to(cr, w * 0.4, bottom - h * 0.04, w * 0.25, bottom - h * 0.06, w * 0.06, bottom);
    cairo_close_path(cr);
    outlined(cr, hex(0xFFF6DE), hex(0x6A3A12), 2.5);
    const Rgb panels[] = {hex(0x6EC6F0), hex(0xF0A04A), hex(0x8BD160), hex(0xF06A7A)};
    for (int page = 0; page < 2; ++page)
        for (int row = 0; row < 2; ++row) {
            // Panels span 0.12w to 0.44w on the left page and 0.55w to 0.87w on the right. Rows
            // start at 0.28h and 0.55h, which leaves 0.05h between them.
            const double x = (page == 0 ? w * 0.12 : mid + w * 0.05), y = top + h * 0.08 + row * h * 0.27;
            cairo_rectangle(cr, x, y, w * 0.32, h * 0.22);
            outlined(cr, panels[page * 2 + row], hex(0x3A2A1A), 1.5);
        }
    cairo_move_to(cr, mid, top + h * 0.03);
    cairo_line_to(cr, mid, bottom + h * 0.03);
    setRgb(cr, hex(0x6A3A12));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A gift box with a heart: gifts and help between friends.
void viralPicture(cairo_t* cr, double w, double h) {
    roundRect(cr, w * 0.14, h * 0.4, w * 0.72, h * 0.48, 5);
    outlined(cr, hex(0xE8443A), hex(0x7A1410), 2.5);
    // The lid overlaps the box by 0.04h and hides its top edge, so it must come after it; the
    // ribbon then crosses both.
    roundRect(cr, w * 0.08, h * 0.28, w * 0.84, h * 0.16, 4);
    outlined(cr, hex(0xF26A5A), hex(0x7A1410), 2.5);
    cairo_rectangle(cr, w * 0.44, h * 0.28, w * 0.12, h * 0.6);
    outlined(cr, hex(0xFFD84A), hex(0x8A6010), 1.5);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, w / 2, h * 0.28);
        cairo_curve_to(cr, w / 2 + s * w * 0.34, h * 0.02, w / 2 + s * w * 0.36, h * 0.3, w / 2, h * 0.28);
        outlined(cr, hex(0xFFD84A), hex(0x8A6010), 1.5);
    }
}

// Two crossed swords: a challenge between friends.
void challengePicture(cairo_t* cr, double w, double h) {
    for (int s = -1; s <= 1; s += 2) {
        // Each sword is drawn upright around the origin and turned 45 degrees one way or the
        // other. Without the save and restore the second would start from the first one's shift
        // and turn.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.52);
        cairo_rotate(cr, s * M_PI / 4);
        cairo_move_to(cr, -w * 0.05, h * 0.18);
        cairo_line_to(cr, -w * 0.05, -h * 0.36);
        cairo_line_to(cr, 0, -h * 0.44);
        cairo_line_to(cr, w * 0.05, -h * 0.36);
        cairo_line_to(cr, w * 0.05, h * 0.18);
        cairo_close_path(cr);
        outlined(cr, hex(0xDCE6F0), hex(0x3A4656), 2);
        roundRect(cr, -w * 0.16, h * 0.16, w * 0.32, h * 0.07, 3);
        outlined(cr, hex(0xE8B44A), hex(0x6A4410), 1.5);
        roundRect(cr, -w * 0.04, h * 0.23, w * 0.08, h * 0.16, 2);
        outlined(cr, hex(0x8A4A20), hex(0x3A1A08), 1.5);
        cairo_restore(cr);
    }
}

void lobbyPicture(DrawCtx& d) {
    // A missing or unknown kind ends in the last branch and gives the swords.
    const std::string kind = d.e.params.value("kind", "");
    if (kind == "comics")
        comicsPicture(d.cr, d.w, d.h);
    else if (kind == "viral")
        viralPicture(d.cr, d.w, d.h);
    else
        challengePicture(d.cr, d.w, d.h);
}

// The maps list's plate: warm wood with an inner groove around the previews.
void mapsListBg(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    roundRect(cr, 3, 3, w - 6, h - 6, 18);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    stop(g, 0, hex(0x7A4A22));
    stop(g, 0.5, hex(0x9A6232));
    stop(g, 1, hex(0x7A4A22));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0xE8B44A));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, 12, 32, w - 24, h - 48, 10);
    setRgb(cr, hex(0x3A200C), 0.55);
    cairo_fill(cr);
}

// The episode's map drawn once at its full size, kept for the colour and the grey preview.
const Surface& fullMap(const DrawCtx& d, int episode) {
    // The key is the episode alone, so whatever else the entry holds is taken from the first
    // preview that asks. References into a std::map stay valid as others are added, so the
    // returned surface can be held.
    static std::map<int, Surface> cache;
    auto& s = cache[episode];
    if (s) return s;
    constexpr int MAP_W = 750, MAP_H = 1000;
    s = makeSurface(MAP_W, MAP_H);
    Context cr(cairo_create(s.get()));
    // A copy, since the caller's entry must keep its own episode. It has to outlive the drawing
    // call below.
    Entry e = d.e;
    e.episode = episode;
    DrawCtx inner{cr.get(), e, MAP_W, MAP_H};
    artRegistry().at("map")(inner);
    cr.reset();
    cairo_surface_flush(s.get());
    return s;
}

// An episode's map at preview size in a gilt frame; "grey" for an episode not reached yet.
void mapPreview(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const int episode = d.e.params.value("episode", 1);
    const bool grey = d.e.params.value("grey", false);
    const double w = d.w, h = d.h, border = 5;
    const Surface& map = fullMap(d, episode);
    roundRect(cr, border, border, w - 2 * border, h - 2 * border, 8);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_translate(cr, border, border);
    // The two axes scale separately: a preview 160 by 210 gives 150 / 750 and 200 / 1000, both
    // 0.2, while other proportions stretch the map.
    cairo_scale(cr, (w - 2 * border) / cairo_image_surface_get_width(map.get()),
                (h - 2 * border) / cairo_image_surface_get_height(map.get()));
    cairo_set_source_surface(cr, map.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Restoring the state does not bring back or clear the path, so the clip's outline would
    // otherwise linger into the frame's stroke.
    cairo_new_path(cr);
    if (grey) {
        cairo_surface_t* s = cairo_get_target(cr);
        // Cairo must finish its drawing before the pixels are touched directly, and be told
        // afterwards that they changed.
        cairo_surface_flush(s);
        auto* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        // These are raw surface pixels counted from its corner, whatever the current translation,
        // so the picture must start at the surface's origin and have 32-bit pixels.
        for (int y = 0; y < d.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < d.w; ++x) {
                const uint32_t p = row[x];
                const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Dimmed a little as well, so that the grey ones read as out of reach.
                const uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
                // The weights add up to 256, so l never exceeds the largest channel and the result
                // stays valid for premultiplied alpha. For 200, 100, 50 l is 124 and v is 105.
                const uint32_t v = l * 85 / 100;
                row[x] = (a << 24) | (v << 16) | (v << 8) | v;
            }
        }
        cairo_surface_mark_dirty(s);
    }
    // Inset by half the line's width, the stroke covers exactly the border left around the map. It
    // comes after the greying, so its colour is not dimmed.
    roundRect(cr, border / 2, border / 2, w - border, h - border, 9);
    setRgb(cr, grey ? hex(0x9A9A9A) : hex(0xE8B44A));
    cairo_set_line_width(cr, border);
    cairo_stroke(cr);
}

// A padlock: an episode not reached yet.
void previewLock(DrawCtx& d) {
    cairo_t* cr = d.cr;
    const double w = d.w, h = d.h;
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h * 0.4, w * 0.26, M_PI, 2 * M_PI);
    setRgb(cr, hex(0x4A4A52));
    cairo_set_line_width(cr, w * 0.12);
    cairo_stroke(cr);
    // The legs continue the arc's ends, 0.5w less and plus 0.26w, and reach below the body's top
    // at 0.46h, so the body drawn next hides their ends.
    cairo_move_to(cr, w * 0.24, h * 0.4);
    cairo_line_to(cr, w * 0.24, h * 0.48);
    cairo_move_to(cr, w * 0.76, h * 0.4);
    cairo_line_to(cr, w * 0.76, h * 0.48);
    cairo_stroke(cr);
    roundRect(cr, w * 0.1, h * 0.46, w * 0.8, h * 0.5, w * 0.1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.46, 0, h * 0.96);
    stop(g, 0, hex(0xFFD84A));
    stop(g, 1, hex(0xC08A18));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgb(cr, hex(0x6A4410));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, w / 2, h * 0.66, w * 0.08, 0, 2 * M_PI);
    setRgb(cr, hex(0x4A2A08));
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.47, h * 0.68, w * 0.06, h * 0.16);
    cairo_fill(cr);
}

}  // namespace

// Other routines, such as "heart" and "map", are looked up by name only when a picture is drawn,
// so they must be registered by then but not before this call.
void addLobbyArt(ArtRegistry& r) {
    r["lives_tab"] = livesTab;
    r["lobby_picture"] = lobbyPicture;
    r["maps_list_bg"] = mapsListBg;
    r["map_preview"] = mapPreview;
    r["preview_lock"] = previewLock;
}

}  // namespace datagen
