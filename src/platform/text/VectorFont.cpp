#include "platform/text/VectorFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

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
    const std::string s(text);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(face(size, kerning, bold), s.c_str(), SDL_Color{255, 255, 255, 255});
    Bitmap out = bitmapOfSurface(surface);
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace platform
