/*
 * Turns UTF-8 text into cairo outlines and measures its width with FreeType. Both public text
 * functions run the same layout loop, which decodes the string, loads each glyph from a cached
 * face and advances a pen; measuring passes no cairo context, so widths match what is drawn. Glyph
 * outlines reach cairo through four callbacks that share a PathSink. Faces stay open in a static
 * cache and their pixel size is set on each call, so calls must not run at the same time.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <map>
#include <stdexcept>

namespace datagen {

std::vector<uint32_t> utf8Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length, and 0 marks a byte that cannot start a
        // character. The two bytes D0 9F give length 2, then 0x10 << 6 | 0x1F = U+041F.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) throw std::runtime_error("bad UTF-8 in \"" + s + "\"");
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

namespace {

FT_Face faceOf(const std::string& file) {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) throw std::runtime_error("FreeType failed to start");
        return l;
    }();
    static std::map<std::string, FT_Face> faces;
    auto it = faces.find(file);
    if (it != faces.end()) return it->second;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &f)) throw std::runtime_error("cannot open font " + file);
    // Stored only after a successful open, so a failed font leaves no null face in the cache.
    return faces[file] = f;
}

struct PathSink {
    cairo_t* cr;
    double x, y;
    // The current point, kept by the callbacks because conicTo needs the start of its curve.
    double lastX = 0, lastY = 0;
};

double px(const FT_Vector* v, const PathSink* s) {
    // FreeType gives outline coordinates in 1/64 pixel.
    return s->x + v->x / 64.0;
}
double py(const FT_Vector* v, const PathSink* s) {
    // Subtracts because font outlines grow upwards and cairo's y grows downwards.
    return s->y - v->y / 64.0;
}

int moveTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<PathSink*>(user);
    // FreeType reports where a contour starts but not where it ends, so the previous one is closed
    // here and the last one in layout.
    cairo_close_path(s->cr);
    cairo_move_to(s->cr, px(to, s), py(to, s));
    s->lastX = px(to, s);
    s->lastY = py(to, s);
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<PathSink*>(user);
    cairo_line_to(s->cr, px(to, s), py(to, s));
    s->lastX = px(to, s);
    s->lastY = py(to, s);
    return 0;
}
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* s = static_cast<PathSink*>(user);
    const double cx = px(c, s), cy = py(c, s), tx = px(to, s), ty = py(to, s);
    // Cairo has only cubic curves. Moving each end two thirds towards the quadratic's control
    // point gives the same curve: ends 0 and 6 with control 3 yield 2 and 4.
    cairo_curve_to(s->cr, s->lastX + 2.0 / 3 * (cx - s->lastX), s->lastY + 2.0 / 3 * (cy - s->lastY),
                   tx + 2.0 / 3 * (cx - tx), ty + 2.0 / 3 * (cy - ty), tx, ty);
    s->lastX = tx;
    s->lastY = ty;
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<PathSink*>(user);
    cairo_curve_to(s->cr, px(c1, s), py(c1, s), px(c2, s), py(c2, s), px(to, s), py(to, s));
    s->lastX = px(to, s);
    s->lastY = py(to, s);
    return 0;
}

double layout(cairo_t* cr, const std::string& file, const std::string& text, double x, double y,
              double size) {
    FT_Face face = faceOf(file);
    // The size is cut to whole pixels, so 32.7 lays out as 32.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    double pen = x;
    for (uint32_t cp : utf8Decode(text)) {
        // Without hinting, shapes and advances are not snapped to the pixel grid. A character that
        // fails to load is skipped and adds no width.
        if (FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) continue;
        if (cr && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            PathSink sink{cr, pen, y};
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
            cairo_close_path(cr);
        }
        // Advances for glyphs without an outline too, such as spaces. No kerning is applied.
        pen += face->glyph->advance.x / 64.0;
    }
    return pen - x;
}

}  // namespace

double textPath(cairo_t* cr, const std::string& fontFile, const std::string& text, double x, double y,
                double pixelSize) {
    return layout(cr, fontFile, text, x, y, pixelSize);
}

double textWidth(const std::string& fontFile, const std::string& text, double pixelSize) {
    return layout(nullptr, fontFile, text, 0, 0, pixelSize);
}

}  // namespace datagen
