#include "logicGame/tutorial/TutorialCursorAnimation.h"

#include "platform/display/Image.h"
#include "platform/tween/Tween.h"

void TutorialCursorAnimation::init() {
    BarrelAnimation::init();
    if (_img) _img->setPosition(_second.x, _second.y);
}

void TutorialCursorAnimation::addTweenMethods(platform::Tween& tween) {
    // The first leg leaves the second cell for the first; _direct then says the hand is on its way back.
    const platform::Point to = _direct ? _second : _first;
    tween.moveTo(to.x, to.y);
    _direct = !_direct;
}
