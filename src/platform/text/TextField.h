#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextLayout.h"

namespace platform {

class Font;

// A text in a box, in a bitmap font or a vector face found by name (an unknown name shows in the
// default face). It aligns its lines in the box, wraps words to the box's width, and either keeps
// the box (shrinking the size to fit it with autoScale) or lets the box follow the text (autoSize).
// The whole box is its bounds and takes touches.
class TextField : public DisplayObjectContainer {
  public:
    struct Glow {
        uint32_t color = 0xffffff;
        float blur = 2;
        float strength = 1;
    };

    TextField(float width, float height, std::string text = {}, std::string fontName = {},
              float fontSize = 12, uint32_t color = 0xffffff);

    const std::string& text() const { return _text; }
    void setText(std::string t) { set(_text, std::move(t)); }
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string n) { set(_fontName, std::move(n)); }
    float fontSize() const { return _style.size; }
    void setFontSize(float s) { set(_style.size, s); }
    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb) { set(_color, rgb); }
    bool bold() const { return _style.bold; }
    void setBold(bool b) { set(_style.bold, b); }
    bool kerning() const { return _style.kerning; }
    void setKerning(bool k) { set(_style.kerning, k); }
    bool wordWrap() const { return _style.wordWrap; }
    void setWordWrap(bool w) { set(_style.wordWrap, w); }
    HAlign hAlign() const { return _style.hAlign; }
    void setHAlign(HAlign a) { set(_style.hAlign, a); }
    VAlign vAlign() const { return _style.vAlign; }
    void setVAlign(VAlign a) { set(_style.vAlign, a); }
    bool autoScale() const { return _style.autoScale; }
    void setAutoScale(bool a) { set(_style.autoScale, a); }
    AutoSize autoSize() const { return _style.autoSize; }
    void setAutoSize(AutoSize a) { set(_style.autoSize, a); }
    const std::optional<Glow>& glow() const { return _glow; }
    void setGlow(std::optional<Glow> g);

    // The box as laid out (autoSize makes it follow the text).
    float boxWidth() const { return layout().boxWidth; }
    float boxHeight() const { return layout().boxHeight; }
    void setBoxSize(float width, float height);
    const TextLayout& layout() const;
    // The size the text shows in: the font size, or less after autoScale.
    float usedFontSize() const { return layout().size; }
    // Where the text's lines stand inside the box, in the field's own space.
    Rect textBounds() const;

    Rect bounds(const DisplayObject* space) const override;
    DisplayObject* hitTest(Point local) override;
    const char* typeName() const override { return "TextField"; }
    void render(Painter& painter) const override;

  private:
    template <class T, class V>
    void set(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        _layout.reset();
        _drawn = false;
    }
    void redraw();
    void drawBitmapText(const Font& font);
    void drawVectorText(const Font& font);

    float _width, _height;
    std::string _text, _fontName;
    uint32_t _color;
    TextStyle _style;
    std::optional<Glow> _glow;
    mutable std::optional<TextLayout> _layout;
    bool _drawn = false;
};

}  // namespace platform
