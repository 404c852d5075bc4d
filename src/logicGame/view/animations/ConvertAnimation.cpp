/*
 * Plays a clip once above a target and then fades it away. init builds and places the clip, play
 * puts it on the level clock, its COMPLETE event leads to onMcComplete, and that prepares a fade
 * which a short timer starts and whose end calls destroyAnimation. onDispose can cut in at any of
 * these stages, so it undoes the timer, the subscription and both clock entries.
 */
#include "logicGame/view/animations/ConvertAnimation.h"

#include "logicGame/view/ILevelHost.h"
#include "managers/Atlases.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

ConvertAnimation::ConvertAnimation(std::string clipName, platform::DisplayObject* target, float fps,
                                   float scale)
    : _clipName(std::move(clipName)), _target(target), _fps(fps), _scale(scale) {
    setTouchable(false);
}

ConvertAnimation::~ConvertAnimation() {
    dispose();
}

void ConvertAnimation::init() {
    auto clip = Atlases::getClip(_clipName, _fps);
    platform::DisplayObject* target = _target.get();
    // The parent is needed as well, because placeOver converts into its coordinates: the effect
    // must be on the board before init runs.
    if (!clip || !target || !parent() || !ILevelHost::currentClock()) {
        dispose();
        return;
    }
    clip->setPivot(clip->texture().width() / 2, clip->texture().height() / 2);
    clip->setScale(_scale);
    clip->setLoop(false);
    _mcConvert = addChild(std::move(clip));
    placeOver(*target);
    _mcDone = _mcConvert->on(platform::Event::COMPLETE, [this](const platform::Event&) { onMcComplete(); });
    play();
}

void ConvertAnimation::play() {
    platform::Juggler* clock = ILevelHost::currentClock();
    if (!_mcConvert || disposed() || !clock) return;
    clock->add(*_mcConvert);
    _mcConvert->play();
}

void ConvertAnimation::placeOver(platform::DisplayObject& target) {
    const platform::Point at = parent()->globalToLocal(target.localToGlobal({0, 0}));
    setPosition(at.x, at.y);
}

void ConvertAnimation::onMcComplete() {
    _mcDone.reset();
    // Off the clock the clip stays on its last frame; the fade ends about 0.35 s later, 50 ms of
    // waiting plus 0.3 s of tween.
    if (platform::Juggler* clock = ILevelHost::currentClock()) clock->remove(_mcConvert);
    _twConvert = std::make_shared<platform::Tween>(_mcConvert, FADE_TIME, platform::Transitions::linear);
    _twConvert->fadeTo(0);
    _twConvert->onComplete = [this] { destroyAnimation(); };
    _convertTimeOut =
        platform::Clocks::runtime().afterMs(FADE_DELAY_MS, guard([this] {
                                                if (platform::Juggler* clock = ILevelHost::currentClock())
                                                    clock->add(_twConvert);
                                            }));
}

void ConvertAnimation::onDispose() {
    _convertTimeOut.cancel();
    _mcDone.reset();
    // Both go off the clock before the pointers are cleared, as the fade's callback uses this.
    if (platform::Juggler* clock = ILevelHost::currentClock()) {
        if (_twConvert) clock->remove(_twConvert.get());
        if (_mcConvert) clock->remove(_mcConvert);
    }
    _twConvert.reset();
    _mcConvert = nullptr;
    ISpeckAnimation::onDispose();
}
