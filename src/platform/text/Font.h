#pragma once
#include <string>
#include <string_view>

namespace platform {

// A face that text fields lay out with: a bitmap font (drawn from its pages) or a vector face.
class Font {
  public:
    explicit Font(std::string name) : _name(std::move(name)) {}
    virtual ~Font() = default;
    const std::string& name() const { return _name; }
    virtual bool isBitmap() const = 0;
    // The distance from one line's top to the next one's at a size.
    virtual float lineHeight(float size) const = 0;
    // The advance of a run of UTF-8 text at a size.
    virtual float measure(std::string_view text, float size, bool kerning, bool bold) const = 0;

  private:
    std::string _name;
};

// Splits UTF-8 into code points; a broken byte counts as U+FFFD, so no input stops the reader.
std::u32string decodeUtf8(std::string_view s);

}  // namespace platform
