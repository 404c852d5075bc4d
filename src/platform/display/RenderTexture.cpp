/*
 * Both calls end in Painter::drawInto on one target base: draw paints without clearing, clear
 * fills without an object.
 */
#include "platform/display/RenderTexture.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"
#include "platform/display/TextureData.h"

namespace platform {

RenderTexture::RenderTexture(int width, int height) {
    // A size of zero or less gives an empty texture, and then draw and clear both return false.
    _texture = Texture::target(width, height);
}

bool RenderTexture::draw(const DisplayObject& obj, std::optional<Matrix> matrix, Painter* painter) {
    if (!painter) painter = Painter::current();
    if (!painter || !_texture) return false;
    return painter->drawInto(*_texture.data(), &obj, matrix ? *matrix : obj.transformationMatrix(), false, 0);
}

bool RenderTexture::clear(uint32_t rgba, Painter* painter) {
    if (!painter) painter = Painter::current();
    if (!painter || !_texture) return false;
    return painter->drawInto(*_texture.data(), nullptr, {}, true, rgba);
}

}  // namespace platform
