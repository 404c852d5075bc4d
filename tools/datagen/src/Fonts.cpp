// Bitmap fonts baked from outline fonts: each glyph gets its fill gradient, outline and glow baked into the
// page, and the page is described in AngelCode BMFont's XML form. The vector faces are copied as they are.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <fstream>
#include <pugixml.hpp>
#include <stdexcept>

#include "Atlas.h"
#include "Generator.h"
#include "Text.h"

namespace datagen {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Owns the FreeType instance. Faces and strokers made from it must be released before it goes,
// which holds because bakeFont ends both itself while writeFonts keeps the instance alive around
// the calls.
struct Library {
    FT_Library lib = nullptr;
    Library() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType failed to start");
    }
    ~Library() { FT_Done_FreeType(lib); }
};

// Style colours are hexadecimal text such as "FF8C1A". The key is tested first because operator[]
// on a const json must not be given a missing key.
Rgb colourOf(const json& style, const char* key, uint32_t fallback) {
    return hex(style.contains(key) ? std::stoul(style[key].get<std::string>(), nullptr, 16) : fallback);
}

// An A8 surface of a FreeType bitmap, or none for an empty glyph.
Surface alphaSurface(const FT_Bitmap& bm) {
    if (bm.width == 0 || bm.rows == 0) return nullptr;
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_A8, bm.width, bm.rows));
    // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards.
    // Rows are copied pixel by pixel because the stride of the surface and the pitch of the bitmap
    // may differ.
    cairo_surface_flush(s.get());
    auto* dst = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x) dst[y * stride + x] = bm.buffer[y * bm.pitch + x];
    cairo_surface_mark_dirty(s.get());
    return s;
}

// A finished glyph picture with its placing: xoffset counts from the pen, yoffset from the top of
// the line down to the picture's top edge, and xadvance moves the pen on.
struct Glyph {
    uint32_t cp;
    Surface pixels;  // may be a 1 × 1 blank for spaces
    int xoffset, yoffset, xadvance;
};

// Works in three passes: render each code point into its own picture, pack the pictures on one
// page, then describe them in XML. The glyphs, sprites and regions are matched by index alone, so
// none of the lists may be reordered or filtered on the way.
void bakeFont(FT_Library lib, const FontSpec& spec, const std::vector<uint32_t>& codes, const fs::path& dir) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, spec.file.c_str(), 0, &face))
        throw std::runtime_error("cannot open font " + spec.file);
    FT_Set_Pixel_Sizes(face, 0, spec.size);
    const json& st = spec.style;
    const double outline = st.value("outline", 0.0);
    const double glow = st.value("glow", 0.0);
    const Rgb top = colourOf(st, "top", 0xFFFFFF), bottom = colourOf(st, "bottom", 0xFFFFFF);
    const Rgb outlineColour = colourOf(st, "outline_colour", 0x000000);
    const Rgb glowColour = colourOf(st, "glow_colour", 0xFFFFFF);
    // Room on each side for the glow, on top of the outline already inside the stroked bitmap.
    // Outline 2 and glow 3 give ceil(2 + 6) + 1 = 9 pixels.
    const int pad = static_cast<int>(std::ceil(outline + glow * 2)) + 1;
    FT_Stroker stroker = nullptr;
    FT_Stroker_New(lib, &stroker);
    // FreeType gives these metrics in 1/64 pixel; the shift by 6 turns them into whole pixels.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6) + pad;

    std::vector<Glyph> glyphs;
    for (uint32_t cp : codes) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        // Index 0 is FreeType's answer for a character the face lacks. Failing here stops the run
        // instead of baking the face's placeholder glyph.
        if (index == 0)
            throw std::runtime_error(spec.name + ": the font has no glyph U+" + std::to_string(cp));
        // Embedded bitmaps are refused because the stroker can only work on outlines.
        FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP);
        FT_Glyph fill = nullptr;
        FT_Get_Glyph(face->glyph, &fill);
        // The outline width is added so that outlined letters do not crowd each other: an advance
        // of 640 / 64 = 10 with outline 1.5 gives 11.5, rounded to 12.
        const int advance = static_cast<int>(std::lround(face->glyph->advance.x / 64.0 + outline));
        FT_Glyph stroked = nullptr;
        // Stroking and rendering replace the glyph they are given, so the outline needs its own
        // copy. Without an outline the copy stays equal to the fill.
        FT_Glyph_Copy(fill, &stroked);
        if (outline > 0) {
            // The radius is in 1/64 pixel as well, so outline 2 is passed as 128.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline * 64), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // Takes the outer border only, which gives a grown silhouette of the letter. The last
            // argument frees the glyph that was passed in.
            FT_Glyph_StrokeBorder(&stroked, stroker, 0, 1);
        }
        // Both calls free the outline glyph and put a bitmap glyph in its place, which is what
        // makes the casts below valid.
        FT_Glyph_To_Bitmap(&fill, FT_RENDER_MODE_NORMAL, nullptr, 1);
        FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, 1);
        auto* fb = reinterpret_cast<FT_BitmapGlyph>(fill);
        auto* sb = reinterpret_cast<FT_BitmapGlyph>(stroked);
        Surface fillMask = alphaSurface(fb->bitmap), outerMask = alphaSurface(sb->bitmap);
        Glyph g{cp, nullptr, 0, 0, advance};
        // A space has nothing to draw, but still needs a picture to pack and an entry that carries
        // its advance.
        if (!outerMask) {
            g.pixels = makeSurface(1, 1);
            g.xoffset = 0;
            g.yoffset = 0;
        } else {
            const int w = sb->bitmap.width + 2 * pad, h = sb->bitmap.rows + 2 * pad;
            (void)h;
            g.pixels = makeSurface(w, h);
            Context cr(cairo_create(g.pixels.get()));
            const double ox = pad, oy = pad;  // the stroked bitmap's corner in the glyph picture
            if (glow > 0) {
                // A soft glow: the outline's mask drawn several times, spread round.
                for (int k = 0; k < 12; ++k) {
                    // Twelve directions 30 degrees apart at two radii make 24 faint layers. Where
                    // all of them overlap, the opacity is 1 - 0.88^24 ≈ 0.95, and it fades towards
                    // the rim.
                    const double a = k * M_PI / 6;
                    for (double r : {glow * 0.5, glow}) {
                        setRgb(cr.get(), glowColour, 0.12);
                        cairo_mask_surface(cr.get(), outerMask.get(), ox + std::cos(a) * r,
                                           oy + std::sin(a) * r);
                    }
                }
            }
            if (outline > 0) {
                setRgb(cr.get(), outlineColour);
                cairo_mask_surface(cr.get(), outerMask.get(), ox, oy);
            }
            if (fillMask) {
                // left and top are the bitmap's offsets from the pen, with top measured upwards,
                // hence the swapped order in y. If the fill has left 1 and top 10 and the stroked
                // one has -1 and 12, the fill lands 2 pixels right of and below the outline's
                // corner.
                const double fx = ox + (fb->left - sb->left), fy = oy + (sb->top - fb->top);
                // The gradient runs from the ascender to the baseline: the same on every glyph of a line.
                const double capTop = oy + sb->top - ascender, base = oy + sb->top;
                cairo_pattern_t* grad = cairo_pattern_create_linear(0, capTop, 0, base);
                stop(grad, 0, top);
                stop(grad, 1, bottom);
                cairo_set_source(cr.get(), grad);
                cairo_mask_surface(cr.get(), fillMask.get(), fx, fy);
                cairo_pattern_destroy(grad);
            }
            g.xoffset = sb->left - pad;
            // Turns a height above the baseline into a distance below the line's top: ascender 30,
            // top 22 and pad 9 give -1, so the padding may start above the line.
            g.yoffset = ascender - sb->top - pad;
        }
        glyphs.push_back(std::move(g));
        FT_Done_Glyph(fill);
        FT_Done_Glyph(stroked);
    }
    FT_Stroker_Done(stroker);
    FT_Done_Face(face);

    std::vector<Sprite> sprites;
    for (auto& g : glyphs) {
        Surface copy = makeSurface(cairo_image_surface_get_width(g.pixels.get()),
                                   cairo_image_surface_get_height(g.pixels.get()));
        Context cr(cairo_create(copy.get()));
        cairo_set_source_surface(cr.get(), g.pixels.get(), 0, 0);
        cairo_paint(cr.get());
        sprites.push_back({std::to_string(g.cp), std::move(copy)});
    }
    int pw = 0, ph = 0;
    // The gap of 2 agrees with the spacing written to the XML below. The format could name several
    // pages, but everything here has to fit on one.
    const auto regions = pack(sprites, 2048, 2, pw, ph);
    Surface page = makeSurface(pw, ph);
    {
        Context cr(cairo_create(page.get()));
        for (size_t i = 0; i < sprites.size(); ++i) {
            cairo_set_source_surface(cr.get(), sprites[i].pixels.get(), regions[i].x, regions[i].y);
            cairo_paint(cr.get());
        }
    }
    fs::create_directories(dir);
    const std::string pageFile = spec.name + ".png";
    if (cairo_surface_write_to_png(page.get(), (dir / pageFile).c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + pageFile);

    pugi::xml_document doc;
    auto font = doc.append_child("font");
    auto info = font.append_child("info");
    info.append_attribute("face") = spec.name.c_str();
    info.append_attribute("size") = spec.size;
    info.append_attribute("bold") = 1;
    info.append_attribute("italic") = 0;
    info.append_attribute("charset") = "";
    info.append_attribute("unicode") = 1;
    info.append_attribute("stretchH") = 100;
    info.append_attribute("smooth") = 1;
    info.append_attribute("aa") = 1;
    info.append_attribute("padding") = "0,0,0,0";
    info.append_attribute("spacing") = "2,2";
    info.append_attribute("outline") = static_cast<int>(outline);
    auto common = font.append_child("common");
    common.append_attribute("lineHeight") = lineHeight;
    // The baseline lies one ascender below the line's top, the same origin that yoffset uses.
    common.append_attribute("base") = ascender;
    common.append_attribute("scaleW") = pw;
    common.append_attribute("scaleH") = ph;
    common.append_attribute("pages") = 1;
    common.append_attribute("packed") = 0;
    auto page0 = font.append_child("pages").append_child("page");
    page0.append_attribute("id") = 0;
    // A bare file name, because the picture is saved in the same directory as the .fnt file.
    page0.append_attribute("file") = pageFile.c_str();
    auto chars = font.append_child("chars");
    chars.append_attribute("count") = static_cast<int>(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        auto c = chars.append_child("char");
        c.append_attribute("id") = glyphs[i].cp;
        c.append_attribute("x") = regions[i].x;
        c.append_attribute("y") = regions[i].y;
        c.append_attribute("width") = regions[i].w;
        c.append_attribute("height") = regions[i].h;
        c.append_attribute("xoffset") = glyphs[i].xoffset;
        c.append_attribute("yoffset") = glyphs[i].yoffset;
        c.append_attribute("xadvance") = glyphs[i].xadvance;
        c.append_attribute("page") = 0;
        // 15 sets all four channel bits: the glyph uses the page's full colour and alpha.
        c.append_attribute("chnl") = 15;
    }
    const auto fnt = dir / (spec.name + ".fnt");
    if (!doc.save_file(fnt.c_str(), "  ")) throw std::runtime_error("cannot write " + fnt.string());
}

// Overwriting lets the generator run again over an existing application directory.
void copyFile(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

void writeFonts(const Manifest& m, const Options& o) {
    Library ft;
    // Decoded once and used for every bitmap font, so each of those faces must contain every
    // listed character.
    const auto codes = utf8Decode(m.glyphs);
    for (const auto& f : m.fonts) bakeFont(ft.lib, f, codes, o.appDir / "fnt");
    // The vector faces travel with the program; an index names their files.
    json index = json::object();
    for (const auto& face : m.faces) {
        const fs::path reg = face.regular, bold = face.bold;
        // Copies are named after the face but keep the source's extension: a face "Sans" from .ttf
        // files becomes Sans.ttf and Sans-Bold.ttf, and the index records these names.
        const std::string regName = face.name + reg.extension().string();
        const std::string boldName = face.name + "-Bold" + bold.extension().string();
        copyFile(reg, o.appDir / "embedded" / "fonts" / regName);
        copyFile(bold, o.appDir / "embedded" / "fonts" / boldName);
        index[face.name] = {{"regular", regName}, {"bold", boldName}};
    }
    std::ofstream(o.appDir / "embedded" / "fonts" / "fonts.json") << index.dump(2) << "\n";
}

}  // namespace datagen
