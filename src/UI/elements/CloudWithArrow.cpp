/*
 * Turns a size and a side name into a drawn bubble with a content layer over its body. The static
 * geometry works out the body and arrow alone, the constructor hands them to HintBubble as a shape
 * without shadow, and the content layer is then moved to where the body starts.
 */
#include "UI/elements/CloudWithArrow.h"

#include "Dimansion.h"
#include "UI/elements/HintBubble.h"
#include "UI/optimized/OptimizedImage.h"
#include "platform/display/Quad.h"

CloudWithArrow::Geometry CloudWithArrow::geometry(const Params& params) {
    const float w = float(params.w), h = float(params.h);
    const float half = float(Dimansion::propValue(10)), length = float(Dimansion::propValue(30));
    const float m = float(int(h / 2));
    const std::string& p = params.p;
    const bool left = p == POSITION_LEFT || p == POSITION_LEFTUP || p == POSITION_LEFTDOWN;
    const bool right = p == POSITION_RIGHT || p == POSITION_RIGHTUP || p == POSITION_RIGHTDOWN;
    // A left arrow pushes the body right by its own length, so the tip lands at x 0 and no part of
    // the shape has a negative x.
    Geometry g{.body = {left ? length : 0, 0, w, h}, .arrow = std::nullopt};
    if (left) {
        // The up and down variants level the tip with one end of the base: with m 50 and half 10
        // the base runs from 40 to 60 and the tip sits at 40, 50 or 60.
        const float tipY = p == POSITION_LEFTUP ? m - half : p == POSITION_LEFTDOWN ? m + half : m;
        g.arrow = {{platform::Point{length, m - half}, {0, tipY}, {length, m + half}}};
    } else if (right) {
        const float tipY = p == POSITION_RIGHTUP ? m - half : p == POSITION_RIGHTDOWN ? m + half : h / 2;
        g.arrow = {{platform::Point{w, m - half}, {w + length, tipY}, {w, m + half}}};
    }
    return g;
}

CloudWithArrow::CloudWithArrow(const Params& params) {
    const Geometry g = geometry(params);
    const HintBubble::Shape shape{
        .body = g.body, .radius = CORNER_RADIUS, .pointer = g.arrow, .shadow = false};
    _picture = addChild(std::make_unique<OptimizedImage>(HintBubble::draw(shape)));
    _content = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _content->setPosition(g.body.x, 0);
    // A fully transparent quad of the body's size goes in first, so later content lies over it.
    auto area = std::make_unique<platform::Quad>(g.body.width, g.body.height, 0x000000);
    area->setAlpha(0);
    _content->addChild(std::move(area));
}

void CloudWithArrow::addContentChild(std::unique_ptr<platform::DisplayObject> child) {
    // After disposal there is no content layer, and the child handed in is destroyed on return.
    if (_content) _content->addChild(std::move(child));
}

void CloudWithArrow::onDispose() {
    _picture = nullptr;
    _content = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
