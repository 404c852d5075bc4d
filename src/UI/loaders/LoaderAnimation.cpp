/*
 * Builds an optional veil and a centred spinner, then keeps the spinner turning by a chain of
 * tweens: start fades it in, and spin starts itself again from each tween's completion. The delay
 * runs on the runtime clock, the tweens on the global juggler. Disposal cancels the pending start
 * and removes the tweens while the child pointers are still set.
 */
#include "UI/loaders/LoaderAnimation.h"

#include <numbers>

#include "Dimansion.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"

namespace {
constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;
}

LoaderAnimation::LoaderAnimation(int width, int height, float veilAlpha, bool delayed) {
    // Without a positive width and height there is no veil, and updateView then leaves the spinner
    // where it was put.
    if (width > 0 && height > 0) {
        auto veil = std::make_unique<platform::Quad>(float(width), float(height), 0x000000);
        veil->setAlpha(veilAlpha);
        _veil = addChild(std::move(veil));
    }
    if (auto spinner = Atlases::getImageFromTexture("loader")) {
        spinner->setPivot(spinner->quadWidth() / 2, spinner->quadHeight() / 2);
        spinner->setPosition(float(width >> 1), float(height >> 1));
        spinner->setAlpha(0);
        _spinner = addChild(std::move(spinner));
    }
    if (delayed)
        _pendingStart = platform::Clocks::runtime().afterMs(DELAY_MS, guard([this] { start(); }));
    else
        spin();
}

void LoaderAnimation::start() {
    _started = true;
    platform::Juggler* clock = platform::Juggler::global();
    if (!_spinner) return;
    // With no juggler the spinner is still shown at full alpha, but stands still.
    if (!clock) return spin();
    _tween = clock->tween(_spinner, FADE_IN_SECONDS);
    // The fade ends at a fifth of a turn, so the first tween of spin covers the other four fifths
    // in its 1 s.
    _tween->fadeTo(1).rotateTo(TWO_PI / 5);
    _tween->onComplete = guard([this] { spin(); });
}

void LoaderAnimation::spin() {
    _started = true;
    if (!_spinner) return;
    _spinner->setAlpha(1);
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) return;
    // Each turn starts from the angle the last one ended on, which has wrapped back to 0.
    _tween = clock->tween(_spinner, TURN_SECONDS);
    _tween->rotateTo(TWO_PI);
    _tween->onComplete = guard([this] { spin(); });
}

void LoaderAnimation::updateView() {
    if (!_veil) return;
    _veil->setQuadSize(float(Dimansion::width()), float(Dimansion::height()));
    if (_spinner) _spinner->setPosition(float(Dimansion::width() >> 1), float(Dimansion::height() >> 1));
}

void LoaderAnimation::onDispose() {
    _pendingStart.cancel();
    if (auto* clock = platform::Juggler::global(); clock && _spinner) clock->removeTweens(_spinner);
    _tween.reset();
    _veil = nullptr;
    _spinner = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
