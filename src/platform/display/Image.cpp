/*
 * Draws the texture stretched to the quad's size, tinted by its color.
 */
#include "platform/display/Image.h"

#include "platform/display/Painter.h"

namespace platform {

void Image::render(Painter& painter) const {
    painter.drawTexture(_texture, quadWidth(), quadHeight(), color());
}

}  // namespace platform
