/*
 * Turns a text and its style into child images, which the container then draws. Setters only mark
 * earlier results as stale: layout() arranges the lines again when next asked, and render()
 * rebuilds the children through redraw() before drawing. Both drawing paths take their lines from
 * that one layout, a bitmap face giving images for each glyph and a vector face one picture of the
 * whole text.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/TextureData.h"
#include "platform/draw/Blur.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/VectorFont.h"

namespace platform {
namespace {

// Copies the alpha of a texture's region onto a bitmap at (x, y), scaled, nearest pixel; used to
// give bitmap text the outline its glow is blurred from.
void stampAlpha(Bitmap& into, const BitmapFont& font, const BitmapFont::Glyph& g, float x, float y,
                float scale) {
    TextureData* page = font.page(g.page).data();
    // A page is decoded when it is first needed, for drawing or for this.
    const std::vector<uint8_t>* pixels = page ? Texture::pixelsOf(*page) : nullptr;
    if (!pixels) return;
    // Converting a non-finite or out-of-range number to int is undefined, hence this check and the
    // clamping in double below.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(scale)) return;
    // Only the part that falls on the bitmap is visited: the rest may be any size.
    const double left = std::round(x), top = std::round(y);
    const double glyphW = std::ceil(double(g.region.width) * scale),
                 glyphH = std::ceil(double(g.region.height) * scale);
    // For a glyph 10 wide at left = -3 on a bitmap 100 wide, i0 is 3 and i1 is min(10, 103, 100) =
    // 10, so columns 3 to 9 land on 0 to 6.
    const int i0 = static_cast<int>(std::min(std::max(0.0, -left), double(into.width)));
    const int j0 = static_cast<int>(std::min(std::max(0.0, -top), double(into.height)));
    const int i1 = static_cast<int>(std::max(0.0, std::min({glyphW, into.width - left, double(into.width)})));
    const int j1 =
        static_cast<int>(std::max(0.0, std::min({glyphH, into.height - top, double(into.height)})));
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const int tx = static_cast<int>(left + i), ty = static_cast<int>(top + j);
            // At scale 0.5, column 3 reads 6 pixels into the region; the min keeps a region that
            // overruns the page from reading past its edge.
            const int sx = std::min(static_cast<int>(g.region.x + i / scale), page->width - 1);
            const int sy = std::min(static_cast<int>(g.region.y + j / scale), page->height - 1);
            const uint8_t a = (*pixels)[(static_cast<size_t>(sy) * page->width + sx) * 4 + 3];
            uint8_t* d = into.pixel(tx, ty);
            d[3] = std::max(d[3], a);
        }
}

// The glow of a text is blurred from a bitmap of the text's size; no text on a screen needs more
// than this many pixels a side, whatever a font's metrics claim.
constexpr float MAX_GLOW_SIDE = 2048;

// An extent of 100.2 gives 102, a negative one 1, and one past the limit 2049; the spare pixel
// leaves room for glyph positions being rounded.
int glowSide(float extent) {
    return std::isfinite(extent) ? static_cast<int>(std::clamp(std::ceil(extent), 0.0f, MAX_GLOW_SIDE)) + 1
                                 : 0;
}

std::unique_ptr<Image> imageOf(const Bitmap& b) {
    return std::make_unique<Image>(Texture::fromPixels(b.width, b.height, b.rgba.data()));
}

}  // namespace

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize,
                     uint32_t color)
    : _width(width), _height(height), _text(std::move(text)), _fontName(std::move(fontName)), _color(color) {
    _style.size = fontSize;
}

// The layout is kept, since a glow does not enter into it; only the images are rebuilt.
void TextField::setGlow(std::optional<Glow> g) {
    _glow = g;
    _drawn = false;
}

void TextField::setBoxSize(float width, float height) {
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    _layout.reset();
    _drawn = false;
}

const TextLayout& TextField::layout() const {
    // Filled at the first request after a change, from const methods too, as _layout is mutable. A
    // returned reference holds only until a setter resets it.
    if (!_layout)
        _layout = TextLayout::arrange(FontRegistry::resolve(_fontName), _text, _width, _height, _style);
    return *_layout;
}

Rect TextField::textBounds() const {
    const auto& l = layout();
    if (l.lines.empty()) return {};
    float left = l.lines[0].x, right = left;
    for (const auto& line : l.lines)
        left = std::min(left, line.x), right = std::max(right, line.x + line.width);
    return {left, l.lines[0].y, right - left, l.textHeight};
}

Rect TextField::bounds(const DisplayObject* space) const {
    // Goes by the box alone, so a glow or text that spills over it is not counted.
    return transformationMatrixTo(space).transformRect({0, 0, boxWidth(), boxHeight()});
}

DisplayObject* TextField::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    return Rect{0, 0, boxWidth(), boxHeight()}.contains(local) ? this : nullptr;
}

void TextField::render(Painter& painter) const {
    // Drawing builds the glyphs once per change; the field is not otherwise altered.
    if (!_drawn) const_cast<TextField*>(this)->redraw();
    DisplayObjectContainer::render(painter);
}

void TextField::redraw() {
    _drawn = true;
    disposeChildren();
    const Font& font = FontRegistry::resolve(_fontName);
    if (font.isBitmap()) {
        // The registry's fallback without glyphs also calls itself a bitmap font; the cast is null
        // for it and no text is drawn.
        if (auto* bf = dynamic_cast<const BitmapFont*>(&font)) drawBitmapText(*bf);
    } else {
        drawVectorText(font);
    }
}

void TextField::drawBitmapText(const Font& f) {
    const auto& font = static_cast<const BitmapFont&>(f);
    const auto& l = layout();
    // Uses the laid-out size, which autoScale may have lowered: a font made at 32 and shown at 16
    // is scaled by 0.5.
    const float scale = l.size / font.nativeSize();
    const float boldShift = BitmapFont::boldOffset(l.size);
    const int margin = _glow ? static_cast<int>(std::ceil(_glow->blur * 2)) : 0;
    const Rect tb = textBounds();
    Bitmap outline;
    if (_glow) outline = Bitmap(glowSide(tb.width + boldShift), glowSide(tb.height));
    // Held back until the glow is added, because children added later are drawn on top.
    std::vector<std::unique_ptr<Image>> glyphs;
    for (const auto& line : l.lines) {
        float x = line.x;
        char32_t prev = 0;
        for (char32_t c : decodeUtf8(line.text)) {
            const BitmapFont::Glyph* g = font.glyph(c);
            // A character the font lacks takes no room, and prev stays, so its neighbours are
            // kerned as a pair.
            if (!g) continue;
            if (_style.kerning && prev) x += font.kerning(prev, c) * scale;
            prev = c;
            if (g->texture) {
                const float gx = x + g->xOffset * scale, gy = line.y + g->yOffset * scale;
                for (int copy = 0; copy < (_style.bold ? 2 : 1); ++copy) {
                    auto img = std::make_unique<Image>(g->texture);
                    img->setPosition(gx + copy * boldShift, gy);
                    img->setScale(scale);
                    img->setColor(_color);
                    glyphs.push_back(std::move(img));
                    if (_glow) stampAlpha(outline, font, *g, gx + copy * boldShift - tb.x, gy - tb.y, scale);
                }
            }
            x += g->xAdvance * scale;
        }
    }
    if (_glow && !outline.empty()) {
        auto glowImage = imageOf(alphaShadow(outline, _glow->blur, _glow->color, _glow->strength, margin));
        glowImage->setPosition(tb.x - static_cast<float>(margin), tb.y - static_cast<float>(margin));
        addChild(std::move(glowImage));
    }
    for (auto& g : glyphs) addChild(std::move(g));
}

void TextField::drawVectorText(const Font& f) {
    const auto& font = static_cast<const VectorFont&>(f);
    const auto& l = layout();
    const Rect tb = textBounds();
    if (tb.empty()) return;
    std::vector<std::pair<Bitmap, const TextLayout::Line*>> lines;
    int right = 0, bottom = 0;
    for (const auto& line : l.lines) {
        Bitmap b = font.renderLine(line.text, l.size, _style.kerning, _style.bold);
        if (b.empty()) continue;
        // Sized by the rendered bitmaps, not the measured widths. The offsets must be rounded just
        // as in the copy loop below, or pixels would fall outside the picture.
        right = std::max(right, static_cast<int>(std::lround(line.x - tb.x)) + b.width);
        bottom = std::max(bottom, static_cast<int>(std::lround(line.y - tb.y)) + b.height);
        lines.emplace_back(std::move(b), &line);
    }
    if (lines.empty()) return;
    // One picture of all lines, white, tinted by the field's colour when drawn.
    Bitmap text(right, bottom);
    for (const auto& [b, line] : lines) {
        const int ox = static_cast<int>(std::lround(line->x - tb.x)),
                  oy = static_cast<int>(std::lround(line->y - tb.y));
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const uint8_t* s = b.pixel(x, y);
                uint8_t* d = text.pixel(ox + x, oy + y);
                // Where line bitmaps overlap, the denser pixel wins whole, so a transparent row
                // does not wipe out letters already copied.
                if (s[3] > d[3]) std::copy_n(s, 4, d);
            }
    }
    if (_glow) {
        const int margin = static_cast<int>(std::ceil(_glow->blur * 2));
        auto glowImage = imageOf(alphaShadow(text, _glow->blur, _glow->color, _glow->strength, margin));
        // The shadow has the margin on every side: with blur 2 it is 4, so text at x 10 has its
        // glow start at 6.
        glowImage->setPosition(tb.x - static_cast<float>(margin), tb.y - static_cast<float>(margin));
        addChild(std::move(glowImage));
    }
    auto image = imageOf(text);
    image->setPosition(std::round(tb.x), std::round(tb.y));
    image->setColor(_color);
    addChild(std::move(image));
}

}  // namespace platform
