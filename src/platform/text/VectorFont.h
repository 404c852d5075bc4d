#pragma once
#include <memory>
#include <string>

#include "platform/draw/Bitmap.h"
#include "platform/text/Font.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// A vector face (TrueType or OpenType, through SDL2_ttf), with its bold cut when there is one; a face
// without one is emboldened.
class VectorFont final : public Font {
  public:
    // Null when the regular face cannot be read; a missing bold cut is not an error.
    static std::unique_ptr<VectorFont> fromBytes(std::string name, std::string regular,
                                                 std::string bold = {});
    ~VectorFont() override;

    bool isBitmap() const override { return false; }
    float lineHeight(float size) const override;
    float measure(std::string_view text, float size, bool kerning, bool bold) const override;
    // One line of text in white on transparent, at a size; empty when there is nothing to draw.
    Bitmap renderLine(std::string_view text, float size, bool kerning, bool bold) const;

  private:
    explicit VectorFont(std::string name) : Font(std::move(name)) {}
    TTF_Font* face(float size, bool kerning, bool bold) const;
    std::string _regularBytes, _boldBytes;
    TTF_Font* _regular = nullptr;
    TTF_Font* _bold = nullptr;
};

}  // namespace platform
