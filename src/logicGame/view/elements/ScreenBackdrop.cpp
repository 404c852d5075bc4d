/*
 * Composes a picture over the stage's colour into a texture of the screen's size, which render
 * then shows. The image starts with no texture, so layout has to run before there is a composed
 * picture to draw, and again for each new size. The software path draws _picture directly, using
 * the same scale and position.
 */
#include "logicGame/view/elements/ScreenBackdrop.h"

#include <algorithm>

#include "Dimansion.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureData.h"

ScreenBackdrop::ScreenBackdrop(platform::Texture picture) : Image({}), _picture(std::move(picture)) {}

void ScreenBackdrop::layout(int width, int height, float scale) {
    // The floor of 1 keeps an empty picture from dividing by zero.
    _picture.setScaleX(float(Dimansion::MAP_HD_WIDTH) / std::max(1.f, _picture.quadWidth()) * scale);
    _picture.setScaleY(float(Dimansion::MAP_HD_HEIGHT) / std::max(1.f, _picture.quadHeight()) * scale);
    // Cut to a whole pixel: a picture 1001 wide on a screen of 800 stands at -100, not -100.5.
    _picture.setPosition(float(int((float(width) - _picture.width()) / 2)), 0);
    platform::Texture old = texture();
    old.dispose();
    platform::Texture screen = platform::Texture::target(std::max(1, width), std::max(1, height));
    screen.setSmoothing(false);
    screen.data()->opaque = true;
    // Runs when the screen's picture is first drawn and again after a loss of the GPU context.
    screen.setRestore([this](platform::Texture& base) {
        platform::Painter* painter = platform::Painter::current();
        const platform::Stage* on = stage();
        const uint32_t rgb = on ? on->color() : 0;
        if (painter)
            painter->drawInto(*base.data(), &_picture, _picture.transformationMatrix(), true,
                              rgb << 8 | 0xff);
    });
    setTexture(std::move(screen));
}

void ScreenBackdrop::render(platform::Painter& painter) const {
    if (painter.software())
        painter.draw(_picture);
    else
        Image::render(painter);
}

// Both textures are released here, so the one given to the constructor must not be used elsewhere
// afterwards.
void ScreenBackdrop::onDispose() {
    platform::Texture screen = texture();
    screen.dispose();
    platform::Texture picture = _picture.texture();
    picture.dispose();
    Image::onDispose();
}
