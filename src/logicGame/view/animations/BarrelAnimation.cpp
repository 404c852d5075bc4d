/*
 * Runs an endless pulse as a chain of single tweens on the global clock: init loads and centres
 * the picture, animate starts one step, addTweenMethods sets its goals and flips the direction,
 * and the step's completion calls animate again until disposal.
 */
#include "logicGame/view/animations/BarrelAnimation.h"

#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

BarrelAnimation::~BarrelAnimation() {
    dispose();
}

void BarrelAnimation::init() {
    if (auto img = Atlases::getImageFromTexture(imgName())) {
        img->setPivot(img->texture().width() / 2, img->texture().height() / 2);
        _img = addChild(std::move(img));
    }
    animate();
}

platform::DisplayObject* BarrelAnimation::animObj() {
    return _img;
}

void BarrelAnimation::animate() {
    platform::Juggler* clock = platform::Juggler::global();
    platform::DisplayObject* target = animObj();
    if (_tw && clock) clock->remove(_tw.get());
    _tw.reset();
    if (!clock || !target || disposed()) return;
    _tw = std::make_shared<platform::Tween>(target, speed(), transition());
    _tw->onComplete = [this] { animate(); };
    addTweenMethods(*_tw);
    clock->add(_tw);
}

void BarrelAnimation::addTweenMethods(platform::Tween& tween) {
    tween.rotateTo(SPIN);
    // Two steps make one pulse: at the default speed, 0.2 s down to scale 0.9 and alpha 0.8, then
    // 0.2 s back to 1.
    if (_direct)
        tween.scaleTo(1).fadeTo(1);
    else
        tween.scaleTo(SMALL_SCALE).fadeTo(DIM_ALPHA);
    _direct = !_direct;
}

void BarrelAnimation::destroyAnimation() {
    dispose();
}

// The tween's callback holds a bare this, so the tween must leave the clock before the object
// goes.
void BarrelAnimation::onDispose() {
    if (_tw)
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_tw.get());
    _tw.reset();
    _img = nullptr;
    ISpeckAnimation::onDispose();
}
