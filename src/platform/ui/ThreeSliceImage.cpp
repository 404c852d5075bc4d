/*
 * Cuts a texture into three images along one direction and, on each setSize, scales and places
 * them end to end. The constructor fixes the natural slice lengths, which always add up to the
 * texture's length. setSize works from those and not from the last size, so repeated calls don't
 * add up errors.
 */
#include "platform/ui/ThreeSliceImage.h"

#include <algorithm>

namespace platform {

ThreeSliceImage::ThreeSliceImage(const Texture& texture, float firstRegion, float secondRegion,
                                 Direction direction)
    : _dir(direction), _w(texture.width()), _h(texture.height()) {
    const bool across = _dir == Direction::Horizontal;
    const float along = across ? _w : _h;
    // Regions too long for the texture are cut down in order: 20 and 20 on a length of 30 leave
    // 20, 10 and 0.
    _first = std::clamp(firstRegion, 0.f, along);
    _middle = std::clamp(secondRegion, 0.f, along - _first);
    _last = along - _first - _middle;
    const float cuts[4] = {0, _first, _first + _middle, along};
    for (int i = 0; i < 3; ++i) {
        const Rect r = across ? Rect{cuts[i], 0, cuts[i + 1] - cuts[i], _h}
                              : Rect{0, cuts[i], _w, cuts[i + 1] - cuts[i]};
        _parts[i] = addChild(std::make_unique<Image>(texture ? Texture::sub(texture, r) : Texture{}));
        _parts[i]->setQuadSize(r.width, r.height);
    }
    setSize(_w, _h);
}

void ThreeSliceImage::setSize(float width, float height) {
    _w = std::max(0.f, width), _h = std::max(0.f, height);
    const bool across = _dir == Direction::Horizontal;
    const float length = across ? _w : _h, thickness = across ? _h : _w;
    // The unscaled thickness, as given to setQuadSize. A texture 10 thick drawn 20 thick gives k =
    // 2, and the ends double in length too.
    const float natural = across ? _parts[0]->quadHeight() : _parts[0]->quadWidth();
    // The ends keep their shape: they scale with the thickness.
    const float k = natural > 0 ? thickness / natural : 1;
    float first = _first * k, last = _last * k;
    if (first + last > length) {
        // Ends of 10 and 30 in a length of 20 are halved to 5 and 15, which leaves 0 for the
        // middle.
        const float fit = first + last > 0 ? length / (first + last) : 0;
        first *= fit, last *= fit;
    }
    const float lengths[3] = {first, length - first - last, last};
    const float naturals[3] = {_first, _middle, _last};
    float at = 0;
    for (int i = 0; i < 3; ++i) {
        Image* part = _parts[i];
        // Each slice has its own scale along the direction; one with no natural length gets 0
        // instead of a division by zero.
        const float along = naturals[i] > 0 ? lengths[i] / naturals[i] : 0;
        part->setVisible(lengths[i] > 0);
        if (across) {
            part->setScaleX(along), part->setScaleY(k), part->setPosition(at, 0);
        } else {
            part->setScaleX(k), part->setScaleY(along), part->setPosition(0, at);
        }
        at += lengths[i];
    }
}

}  // namespace platform
