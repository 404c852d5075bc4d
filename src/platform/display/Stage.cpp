/*
 * Announces size changes and settles which object a point hits.
 */
#include "platform/display/Stage.h"

namespace platform {

void Stage::setSize(int width, int height) {
    // Setting the same size again sends no event; listeners to a real change already read the new
    // size.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    dispatch(Event::RESIZE, false, {{"width", width}, {"height", height}});
}

DisplayObject* Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
    return Rect{0, 0, float(_width), float(_height)}.contains(local) ? this : nullptr;
}

}  // namespace platform
