#include "UI/mapElements/MapLight.h"

#include <numbers>

#include "managers/Atlases.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"

void MapLight::addTo(platform::DisplayObjectContainer& parent, float x, float y) {
    stop();
    auto light = Atlases::getImageFromTexture(TEXTURE);
    if (!light) return;
    light->setPivot(light->quadWidth() / 2, light->quadHeight() / 2);
    light->setScale(SCALE);
    light->setPosition(x, y);
    light->setTouchable(false);
    _image = parent.addChildAt(std::move(light), 0);
    turn();
}

void MapLight::turn() {
    platform::Juggler* clock = platform::Juggler::global();
    if (!_image || !clock) return;
    // Each turn starts from the angle the last one ended on, which has wrapped back to 0. A tween
    // whose light is gone ends without calling back, so the chain needs no guard of its own.
    _tween = clock->tween(_image, TURN_SECONDS);
    _tween->rotateTo(2 * std::numbers::pi_v<float>);
    _tween->onComplete = [this] { turn(); };
}

void MapLight::stop() {
    if (_tween) {
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_tween.get());
        _tween.reset();
    }
    if (_image) _image->dispose();
    _image = nullptr;
}
