/*
 * Builds a door button with a turning light behind it and, once isFinished holds, adds the pointer
 * and the open button through showFinished. The pointer bobs through a chain of tweens, each
 * starting the next when it completes, until onDispose stops the chain.
 */
#include "UI/mapElements/MapDor.h"

#include <algorithm>
#include <numbers>

#include "Dimansion.h"
#include "Match3.h"
#include "UI/window/NewChapterWindow.h"
#include "managers/Atlases.h"
#include "managers/Episodes.h"
#include "managers/Language.h"
#include "managers/Levels.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"

MapDor::MapDor(int episode)
    : BaseButton("", {}, Skin{"door_" + std::to_string(episode)}, Language::getString("door_hint")),
      _episode(episode) {
    setName("map_door");
    setScale(float(std::max(Dimansion::scaleMap(), 1.0)));
    _light.addTo(*this, _upTexture.width() / 2, _upTexture.height() / 2);
    if (isFinished()) showFinished();
}

bool MapDor::isFinished() {
    const int level = Match3::user().level();
    return Episodes::isLastEpisodeLevel(level) && Levels::isComplete(level);
}

void MapDor::showFinished() {
    // Each part is built only while its field is null, so repeated taps add no duplicates, and a
    // pointer whose picture was missing is tried again.
    if (!_pointer) {
        if (auto pointer = Atlases::getImageFromTexture(POINTER_TEXTURE)) {
            // With the pivot in the middle, the half turn below spins the picture in place.
            pointer->setPivot(pointer->quadWidth() / 2, pointer->quadHeight() / 2);
            pointer->setRotation(std::numbers::pi_v<float>);
            pointer->setPosition(POINTER_FROM.x, POINTER_FROM.y);
            pointer->setTouchable(false);
            _pointer = addChild(std::move(pointer));
            bobPointer(true);
        }
    }
    if (!_open) {
        // No action of its own: its click reaches the door.
        auto open = std::make_unique<BaseButton>(Language::getString("open"), std::function<void()>{},
                                                 SKIN_GREEN_SMALL);
        open->setName("map_door_open");
        open->setScale(OPEN_SCALE);
        _open = addChild(std::move(open));
        // Width and height are read after setScale, so the smaller button is centred and sits just
        // above the door's top edge.
        _open->setPosition(float(int((_upTexture.width() - _open->width()) / 2)), -_open->height());
    }
}

void MapDor::bobPointer(bool out) {
    platform::Juggler* clock = platform::Juggler::global();
    if (!_pointer || !clock) return;
    const platform::Point to = out ? POINTER_TO : POINTER_FROM;
    _pointerTween = clock->tween(_pointer, POINTER_SECONDS,
                                 out ? platform::Transitions::easeIn : platform::Transitions::easeOut);
    _pointerTween->moveTo(to.x, to.y);
    // A tween whose pointer is gone ends without calling back.
    _pointerTween->onComplete = [this, out] { bobPointer(!out); };
}

void MapDor::stopPointer() {
    if (!_pointerTween) return;
    // The tween's callback holds a bare this, so the juggler must let go of it before the door is
    // gone.
    if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_pointerTween.get());
    _pointerTween.reset();
}

void MapDor::onCallback() {
    if (!isFinished()) return;
    showFinished();
    NewChapterWindow::show();
}

void MapDor::onDispose() {
    _light.stop();
    stopPointer();
    _pointer = nullptr;
    _open = nullptr;
    BaseButton::onDispose();
}
