/*
 * Measures a shape, paints it into a canvas of that size and wraps the result as a texture that
 * can be repainted.
 */
#include "UI/elements/HintBubble.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Canvas.h"

namespace {

// Only the right and bottom edges count, as the picture starts at (0, 0): a body ending at x 130
// with a pointer tip at 160 gives a width of 164 with the margin.
platform::Point extent(const HintBubble::Shape& s) {
    platform::Point e{s.body.right(), s.body.bottom()};
    if (s.pointer)
        for (const platform::Point& p : *s.pointer) e.x = std::max(e.x, p.x), e.y = std::max(e.y, p.y);
    return e;
}

platform::Bitmap paint(const HintBubble::Shape& s) {
    platform::Canvas c(HintBubble::pictureWidth(s), HintBubble::pictureHeight(s));
    c.fillRoundedRect(s.body, s.radius, HintBubble::BUBBLE_COLOR);
    if (s.pointer)
        c.fillTriangle((*s.pointer)[0], (*s.pointer)[1], (*s.pointer)[2], HintBubble::BUBBLE_COLOR);
    if (s.shadow) c.applyDropShadow({.distance = 4, .angle = 90, .color = 0x000000, .alpha = 0.5f});
    return c.toBitmap();
}

}  // namespace

int HintBubble::pictureWidth(const Shape& s) {
    return int(std::ceil(extent(s).x)) + MARGIN;
}

int HintBubble::pictureHeight(const Shape& s) {
    return int(std::ceil(extent(s).y)) + MARGIN;
}

platform::Texture HintBubble::draw(const Shape& s) {
    // The shape is captured by value because the repaint can run long after the caller's shape is
    // gone.
    return platform::textureOf(paint(s), [s] { return paint(s); });
}
