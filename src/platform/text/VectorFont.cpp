#include "platform/text/VectorFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/assets/ImageDecoder.h"

namespace platform {
namespace {
TTF_Font* open(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? TTF_OpenFontRW(rw, 1, 12) : nullptr;
}
int pixels(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}
}  // namespace

std::unique_ptr<VectorFont> VectorFont::fromBytes(std::string name, std::string regular, std::string bold) {
    std::unique_ptr<VectorFont> f(new VectorFont(std::move(name)));
    // The faces read from these bytes for as long as they are open.
    f->_regularBytes = std::move(regular);
    f->_boldBytes = std::move(bold);
    f->_regular = open(f->_regularBytes);
    if (!f->_regular) return nullptr;
    f->_bold = open(f->_boldBytes);
    return f;
}

VectorFont::~VectorFont() {
    if (_regular) TTF_CloseFont(_regular);
    if (_bold) TTF_CloseFont(_bold);
}

TTF_Font* VectorFont::face(float size, bool kerning, bool bold) const {
    TTF_Font* f = bold && _bold ? _bold : _regular;
    TTF_SetFontSize(f, pixels(size));
    TTF_SetFontKerning(f, kerning ? 1 : 0);
    TTF_SetFontStyle(f, bold && !_bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    return f;
}

float VectorFont::lineHeight(float size) const {
    return static_cast<float>(TTF_FontLineSkip(face(size, true, false)));
}

float VectorFont::measure(std::string_view text, float size, bool kerning, bool bold) const {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    const std::string s(text);
    if (TTF_SizeUTF8(face(size, kerning, bold), s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

Bitmap VectorFont::renderLine(std::string_view text, float size, bool kerning, bool bold) const {
    if (text.empty()) return {};
    TTF_Font* f = face(size, kerning, bold);
    const std::string s(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    Bitmap drawn = bitmapOfSurface(surface);
    SDL_FreeSurface(surface);
    if (drawn.empty()) return drawn;
    // SDL_ttf lowers a whole line by as far as its tallest letter climbs over the face's ascent, so
    // a line with an "Й" would stand lower than one without. Some faces also give their ascent as
    // the capitals' height and keep the room for accents in the line gap; that room belongs above
    // the letters, or every line sits high in its box. The baseline is put back where the face says.
    const int ascent = TTF_FontAscent(f);
    int rise = 0;
    for (char32_t c : decodeUtf8(text)) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance) == 0)
            rise = std::max(rise, maxY - ascent);
    }
    const int shift = std::max(0, TTF_FontLineSkip(f) - TTF_FontHeight(f)) - rise;
    if (shift == 0) return drawn;
    // A letter that climbs higher than the gap loses its topmost rows to the line above.
    Bitmap out(drawn.width, std::max(1, drawn.height + shift));
    for (int y = std::max(0, shift); y < out.height; ++y)
        std::copy_n(drawn.pixel(0, y - shift), static_cast<size_t>(drawn.width) * 4, out.pixel(0, y));
    return out;
}

}  // namespace platform
