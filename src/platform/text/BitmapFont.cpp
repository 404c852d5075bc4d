/*
 * Reads a bitmap font description in XML into pages, glyphs and kerning pairs, and measures text
 * with them. parse() checks the general measures first, then loads the pages, because glyphs cut
 * their textures from them, and gives up the whole font on a measure out of range. measure()
 * decodes UTF-8 into code points, which are the keys for glyph() and kerning(), and scales the sum
 * from the font's own size to the one asked for.
 */
#include "platform/text/BitmapFont.h"

#include <pugixml.hpp>

#include <cmath>

namespace platform {

namespace {

// No face the game draws comes near this many pixels in any measure; a value past it (or one that is
// no number at all) is a broken or hostile file, and drawing it would overflow the pixel arithmetic.
constexpr float MAX_METRIC = 4096;

// The finite test turns away NaN and infinities, which a float attribute can yield.
bool sane(float v, float lowest = -MAX_METRIC) {
    return std::isfinite(v) && v >= lowest && v <= MAX_METRIC;
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length, 0 meaning that it cannot start a
        // character. For C3 A9 the length is 2 and c starts as 3; the second byte adds its low six
        // bits, 3 * 64 + 0x29 = 0xE9.
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? b & 0x1f : len == 3 ? b & 0x0f : b & 0x07;
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (cb >> 6) == 2;
            c = (c << 6) | (cb & 0x3f);
        }
        out.push_back(ok ? c : U'\uFFFD');
        // After a bad sequence only one byte is skipped, so a good character right behind it is
        // still found. A text cut after E2 82 therefore ends in two replacement characters.
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

std::unique_ptr<BitmapFont> BitmapFont::parse(std::string_view xml, const PageLoader& loadPage,
                                              const std::string& fallbackName, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<BitmapFont> {
        if (error) *error = why;
        return nullptr;
    };
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) return fail(std::string("not XML: ") + parsed.description());
    const auto root = doc.child("font");
    if (!root) return fail("no <font> element");
    const auto info = root.child("info");
    const auto common = root.child("common");
    std::string face = info.attribute("face").as_string();
    std::unique_ptr<BitmapFont> font(new BitmapFont(face.empty() ? fallbackName : face));
    // The sign is dropped, so a size of -32 counts as 32. A missing attribute gives 0 and is
    // refused below.
    font->_size = std::abs(info.attribute("size").as_float(0));
    font->_lineHeight = common.attribute("lineHeight").as_float(0);
    font->_base = common.attribute("base").as_float(0);
    if (font->_size <= 0 || font->_lineHeight <= 0) return fail("no size or line height");
    // This also catches NaN, which passes the comparisons above. The lower limit of 1 for the size
    // matters to measure(), which divides by it.
    if (!sane(font->_size, 1) || !sane(font->_lineHeight, 0) || !sane(font->_base))
        return fail("size, line height or base out of range");

    for (const auto& p : root.child("pages").children("page")) {
        const size_t id = p.attribute("id").as_uint();
        // Checked before the resize, so that a huge id cannot ask for a huge list.
        if (id > 64) return fail("page id out of range");
        if (font->_pages.size() <= id) font->_pages.resize(id + 1);
        font->_pages[id] = loadPage(p.attribute("file").as_string());
        if (!font->_pages[id]) return fail(std::string("missing page ") + p.attribute("file").as_string());
    }
    for (const auto& c : root.child("chars").children("char")) {
        Glyph g;
        g.page = c.attribute("page").as_int();
        g.region = {c.attribute("x").as_float(), c.attribute("y").as_float(), c.attribute("width").as_float(),
                    c.attribute("height").as_float()};
        g.xOffset = c.attribute("xoffset").as_float();
        g.yOffset = c.attribute("yoffset").as_float();
        g.xAdvance = c.attribute("xadvance").as_float();
        if (!sane(g.region.x) || !sane(g.region.y) || !sane(g.region.width) || !sane(g.region.height) ||
            !sane(g.xOffset) || !sane(g.yOffset) || !sane(g.xAdvance))
            return fail("the metrics of glyph " + std::string(c.attribute("id").as_string()) +
                        " are out of range");
        // A glyph on a page that was not declared is left out, and glyph() then returns null for
        // it; the rest of the font stays usable.
        if (g.page < 0 || g.page >= font->pageCount()) continue;
        const Texture& page = font->_pages[static_cast<size_t>(g.page)];
        const bool inside = g.region.x >= 0 && g.region.y >= 0 && g.region.right() <= page.width() &&
                            g.region.bottom() <= page.height();
        // A glyph with an empty region, as a space may have, or one reaching beyond its page gets
        // no texture but is still stored, so its advance counts in measure().
        if (!g.region.empty() && inside) g.texture = Texture::sub(page, g.region);
        font->_glyphs[static_cast<char32_t>(c.attribute("id").as_uint())] = std::move(g);
    }
    for (const auto& k : root.child("kernings").children("kerning")) {
        // The first character fills the upper 32 bits and the second the lower: 65 and 86 give 65
        // * 2^32 + 86. kerning() must build its key the same way, and the order of the pair
        // matters.
        const uint64_t key =
            (uint64_t{k.attribute("first").as_uint()} << 32) | k.attribute("second").as_uint();
        const float amount = k.attribute("amount").as_float();
        if (!sane(amount)) return fail("a kerning amount is out of range");
        font->_kernings[key] = amount;
    }
    return font;
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t c) const {
    auto it = _glyphs.find(c);
    return it == _glyphs.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = _kernings.find((uint64_t{first} << 32) | second);
    return it == _kernings.end() ? 0 : it->second;
}

float BitmapFont::measure(std::string_view text, float size, bool kern, bool bold) const {
    float w = 0;
    char32_t prev = 0;
    for (char32_t c : decodeUtf8(text)) {
        // A character without a glyph adds no width but still becomes prev, so its neighbours are
        // not kerned as a pair across it. The 0 in prev marks the start of the text.
        if (const Glyph* g = glyph(c)) w += g->xAdvance + (kern && prev ? kerning(prev, c) : 0);
        prev = c;
    }
    // With _size 20, advances of 10 and 12 and a kerning of -2 sum to 20, which at size 40 gives
    // 40. The bold offset is added once for the whole text, and not to an empty width.
    return w * size / _size + (bold && w > 0 ? boldOffset(size) : 0);
}

}  // namespace platform
