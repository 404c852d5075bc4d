/*
 * Sends the unscaled size; the painter's current transform carries the scale.
 */
#include "platform/display/Quad.h"

#include "platform/display/Painter.h"

namespace platform {

void Quad::render(Painter& painter) const {
    painter.drawQuad(quadWidth(), quadHeight(), color());
}

}  // namespace platform
