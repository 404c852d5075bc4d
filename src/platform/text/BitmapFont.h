#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/Texture.h"
#include "platform/text/Font.h"

namespace platform {

// A bitmap font in the AngelCode BMFont XML form: glyph regions on page pictures, with offsets,
// advances and kerning pairs, all in the font's own size.
class BitmapFont final : public Font {
  public:
    struct Glyph {
        Texture texture;  // the glyph's region of its page; empty for blank glyphs such as space
        Rect region;      // on the page
        int page = 0;
        float xOffset = 0, yOffset = 0, xAdvance = 0;
    };
    // The page picture of a file name given in the description; an empty texture when missing.
    using PageLoader = std::function<Texture(const std::string& file)>;

    // Null, with the reason in *error, when the text is no font description or a page is missing.
    static std::unique_ptr<BitmapFont> parse(std::string_view xml, const PageLoader& loadPage,
                                             const std::string& fallbackName, std::string* error);

    bool isBitmap() const override { return true; }
    float lineHeight(float size) const override { return _lineHeight * size / _size; }
    float measure(std::string_view text, float size, bool kerning, bool bold) const override;

    float nativeSize() const { return _size; }
    float baseline() const { return _base; }
    const Glyph* glyph(char32_t c) const;
    float kerning(char32_t first, char32_t second) const;
    const Texture& page(int i) const { return _pages.at(static_cast<size_t>(i)); }
    int pageCount() const { return static_cast<int>(_pages.size()); }
    // How far a bold run draws its glyphs a second time to the right.
    static float boldOffset(float size) { return size < 24 ? 1 : size / 24; }

  private:
    explicit BitmapFont(std::string name) : Font(std::move(name)) {}
    float _size = 1, _lineHeight = 1, _base = 0;
    std::vector<Texture> _pages;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<uint64_t, float> _kernings;
};

}  // namespace platform
