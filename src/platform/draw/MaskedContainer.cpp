/*
 * Draws a subtree into an offscreen software surface, multiplies its alpha by a mask bitmap and
 * shows the outcome as a single texture. The surface, its renderer and its painter are made on the
 * first drawn frame and kept until the mask changes or the object ends. Measuring passes skip that
 * work and only gather what identifies the picture. The mask's size also sets the bounds and the
 * touchable area.
 */
#include "platform/draw/MaskedContainer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/display/Painter.h"

namespace platform {

MaskedContainer::MaskedContainer(std::shared_ptr<const Bitmap> mask) : _mask(std::move(mask)) {
    _content = addChild(std::make_unique<DisplayObjectContainer>());
}

MaskedContainer::~MaskedContainer() {
    releaseOffscreen();
}

void MaskedContainer::onDispose() {
    releaseOffscreen();
    _shown = {};
    DisplayObjectContainer::onDispose();
}

// The order matters: the painter works on the renderer, and the renderer draws into the surface,
// so each goes before what it depends on. Cleared pointers make a second call harmless.
void MaskedContainer::releaseOffscreen() const {
    _painter.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
}

// A new mask may have another size, so the surface and the texture are dropped and made again by
// the next drawn frame.
void MaskedContainer::setMask(std::shared_ptr<const Bitmap> mask) {
    _mask = std::move(mask);
    releaseOffscreen();
    _shown = {};
}

Rect MaskedContainer::bounds(const DisplayObject* space) const {
    const float w = _mask ? static_cast<float>(_mask->width) : 0,
                h = _mask ? static_cast<float>(_mask->height) : 0;
    return transformationMatrixTo(space).transformRect({0, 0, w, h});
}

DisplayObject* MaskedContainer::hitTest(Point local) {
    // The range test comes before the mask lookup, which does no bounds check of its own.
    if (!visible() || !touchable() || !_mask || local.x < 0 || local.y < 0 || local.x >= _mask->width ||
        local.y >= _mask->height)
        return nullptr;
    // A touch counts only where the mask shows something.
    if (_mask->pixel(static_cast<int>(local.x), static_cast<int>(local.y))[3] == 0) return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(local);
    // Where the mask shows something but no child is hit, the container itself takes the touch.
    return hit ? hit : this;
}

void MaskedContainer::compose() const {
    const int w = _mask->width, h = _mask->height;
    if (!_surface) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        _renderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
        // After a failure nothing is half built, and the next drawn frame tries again.
        if (!_renderer) return releaseOffscreen();
        _painter = std::make_unique<Painter>(_renderer);
    }
    _painter->renderTree(*_content, 0x00000000);
    // SDL may batch drawing commands; they must have reached the surface before its pixels are
    // read.
    SDL_RenderFlush(_renderer);
    _pixels.resize(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(_surface);
    for (int y = 0; y < h; ++y) {
        const auto* src =
            static_cast<const uint8_t*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch;
        uint8_t* dst = _pixels.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, src += 4, dst += 4) {
            // Blending onto transparent leaves colours multiplied by their alpha: take that out, then
            // let the mask's alpha through.
            const uint32_t a = src[3];
            // Colour 64 at alpha 128 becomes (16320 + 64) / 128 = 128.
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, (src[c] * 255u + a / 2) / a) : 0);
            // Alpha 128 under a mask alpha of 128 gives (16384 + 127) / 255 = 64.
            dst[3] = static_cast<uint8_t>((a * _mask->pixel(x, y)[3] + 127) / 255);
        }
    }
    SDL_UnlockSurface(_surface);
    // A texture of the right size is refilled, so a new one is not created for each frame.
    if (!_shown || _shown.nativeWidth() != w || _shown.nativeHeight() != h)
        _shown = Texture::fromPixels(w, h, _pixels.data());
    else
        _shown.uploadPixels(_pixels.data());
}

void MaskedContainer::render(Painter& painter) const {
    if (!_mask || _mask->empty()) return;
    if (painter.measuring()) {
        // The composition is made only for frames that are drawn; its parts tell what it shows.
        painter.addToSignature(uintptr_t(_mask.get()));
        DisplayObjectContainer::render(painter);
        return;
    }
    compose();
    if (_shown)
        painter.drawTexture(_shown, static_cast<float>(_mask->width), static_cast<float>(_mask->height),
                            0xffffff);
}

}  // namespace platform
