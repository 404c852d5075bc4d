#pragma once
#include <cstdint>
#include <optional>

#include "platform/display/Geometry.h"
#include "platform/display/Texture.h"

namespace platform {

class DisplayObject;
class Painter;

// A texture drawn into at run time: display objects are painted onto it with the painter's renderer,
// and images show it like any other texture. Its content lives only on the GPU, so a loss of the
// context clears it; a restore routine (set on texture()) may draw it again.
//
// On OpenGL the content is kept premultiplied, so half-transparent edges blend exactly; the software
// renderer has no such blend mode and darkens half-transparent pixels of the content slightly.
class RenderTexture {
  public:
    RenderTexture(int width, int height);

    const Texture& texture() const { return _texture; }
    int width() const { return _texture.nativeWidth(); }
    int height() const { return _texture.nativeHeight(); }

    // Paints the object with its own transform (or the given one) over what the texture holds.
    // Without a painter the application's current painter is used; with none nothing is drawn.
    bool draw(const DisplayObject& obj, std::optional<Matrix> matrix = std::nullopt,
              Painter* painter = nullptr);
    // Fills the texture with one colour (0xRRGGBBAA, transparent by default).
    bool clear(uint32_t rgba = 0, Painter* painter = nullptr);

  private:
    Texture _texture;
};

}  // namespace platform
