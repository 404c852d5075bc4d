/*
 * Paints a one-colour triangle on a canvas and wraps the bitmap as an image that takes no touches.
 */
#include "UI/mapElements/MapArrow.h"

#include <cstdint>

#include "platform/display/Image.h"
#include "platform/draw/Canvas.h"

namespace MapArrow {
namespace {
platform::Bitmap draw(int width, int height, Points points) {
    platform::Canvas canvas(width, height);
    const float w = float(width), h = float(height);
    if (points == Points::Down)
        canvas.fillTriangle({0, 0}, {w, 0}, {w / 2, h}, COLOR);
    else
        canvas.fillTriangle({0, h}, {w, h}, {w / 2, 0}, COLOR);
    return canvas.toBitmap();
}
}  // namespace

std::unique_ptr<platform::Image> make(int width, int height, Points points) {
    // The lambda copies the size and direction, because it may run long after make has returned
    // and must then paint the same picture.
    const platform::Texture texture =
        platform::textureOf(draw(width, height, points), [=] { return draw(width, height, points); });
    auto image = std::make_unique<platform::Image>(texture);
    image->setTouchable(false);
    return image;
}
}  // namespace MapArrow
