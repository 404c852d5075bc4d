/*
 * Starts a looping clip in the constructor and lets it run on the global clock until disposal
 * stops it and takes it off.
 */
#include "logicGame/view/animations/FlameWickAnimation.h"

#include "managers/Atlases.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"

FlameWickAnimation::FlameWickAnimation(int x, int y) {
    setPosition(float(x), float(y));
    setScale(SCALE);
    setTouchable(false);
    // With no clip the object stays empty and _mc null, which onDispose allows for.
    if (auto clip = Atlases::getClip(CLIP, Atlases::DEFAULT_CLIP_FPS)) {
        clip->setLoop(true);
        _mc = addChild(std::move(clip));
        if (platform::Juggler* clock = platform::Juggler::global()) clock->add(*_mc);
        _mc->play();
    }
}

void FlameWickAnimation::destroyAnimation() {
    dispose();
}

void FlameWickAnimation::onDispose() {
    if (_mc) {
        _mc->stop();
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_mc);
    }
    _mc = nullptr;
    ISpeckAnimation::onDispose();
}
