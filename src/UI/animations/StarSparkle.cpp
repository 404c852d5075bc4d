/*
 * Plays a flare as two chained tweens on one star image; the end of the second either disposes the
 * sparkle or schedules the next flare. A repeating sparkle's cycle takes 1 + 1 + 2 = 4 seconds.
 * Construction alone starts nothing: playOn attaches the sparkle to its parent and then sets it
 * going.
 */
#include "UI/animations/StarSparkle.h"

#include <numbers>

#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

StarSparkle::StarSparkle(bool repeat) : _repeat(repeat) {
    setTouchable(false);
    if (auto star = Atlases::getImageFromTexture(TEXTURE)) {
        star->setPivot(star->width() / 2, star->height() / 2);
        star->setScale(0);
        _star = addChild(std::move(star));
    }
}

StarSparkle* StarSparkle::playOn(platform::DisplayObjectContainer* parent, platform::Point centre,
                                 bool repeat) {
    if (!parent) return nullptr;
    auto sparkle = std::make_unique<StarSparkle>(repeat);
    if (!sparkle->_star) return nullptr;
    sparkle->setPosition(centre.x, centre.y);
    auto* shown = parent->addChild(std::move(sparkle));
    shown->flare();
    return shown;
}

void StarSparkle::flare() {
    platform::Juggler* clock = platform::Juggler::global();
    if (!_star || !clock) return;
    constexpr float HALF_TURN = std::numbers::pi_v<float>;
    _star->setScale(0);
    // The previous flare ended at a full turn; without this reset the next one would turn
    // backwards from there to the half turn.
    _star->setRotation(0);
    auto grow = clock->tween(_star, HALF_SECONDS);
    grow->scaleTo(PEAK_SCALE).rotateTo(HALF_TURN);
    auto shrink = std::make_shared<platform::Tween>(_star, HALF_SECONDS);
    shrink->scaleTo(0).rotateTo(2 * HALF_TURN);
    // The tweens end without a call once the star is gone, so these never outlive it.
    shrink->onComplete = [this] {
        if (!_repeat) return dispose();
        _rest = platform::Clocks::global().delayedCall(REST_SECONDS, guard([this] { flare(); }));
    };
    grow->nextTween = std::move(shrink);
}

void StarSparkle::onDispose() {
    // Cancels the pause between flares, so no further flare is started for a disposed sparkle.
    _rest.cancel();
    _star = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
