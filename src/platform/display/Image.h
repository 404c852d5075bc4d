#pragma once
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace platform {

// A texture drawn at its own size (a quad tinted by color, white by default, leaves the picture as it
// is). A new texture brings its own size with it.
class Image : public Quad {
  public:
    explicit Image(Texture texture) : Quad(texture.width(), texture.height()), _texture(std::move(texture)) {}

    const Texture& texture() const { return _texture; }
    void setTexture(Texture texture) {
        _texture = std::move(texture);
        readjustSize();
    }
    // Back to the texture's size.
    void readjustSize() { setQuadSize(_texture.width(), _texture.height()); }

    const char* typeName() const override { return "Image"; }
    void render(Painter& painter) const override;

  private:
    Texture _texture;
};

}  // namespace platform
