#include "UI/elements/PlayNowButton.h"

#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

PlayNowButton::PlayNowButton(std::function<void()> onClick, float width)
    : BaseButton("", std::move(onClick), Skin{TEXTURE}, "", CLICK_SOUND) {
    setName("playNow");
    const float tw = _upTexture.width(), th = _upTexture.height();
    setPivot(tw / 2, th / 2);
    if (width > 0 && tw > 0) _baseScale = width / tw;
    setScale(_baseScale);
    if (platform::Juggler* clock = platform::Juggler::global()) clock->add(pulseTween(true));
}

std::shared_ptr<platform::Tween> PlayNowButton::pulseTween(bool shrinking) {
    auto tween = std::make_shared<platform::Tween>(this, PULSE_SECONDS);
    tween->scaleTo(_baseScale + (shrinking ? -PULSE_AMPLITUDE : PULSE_AMPLITUDE));
    // A slow swell moves a pixel in several steps: the menu need not be drawn for each of them.
    tween->setAmbient(true);
    // The next half is made when this one starts, so the juggler chains it on the exact step.
    tween->onStart = [this, shrinking, self = std::weak_ptr<platform::Tween>(tween)] {
        if (auto t = self.lock()) t->nextTween = pulseTween(!shrinking);
    };
    return tween;
}

void PlayNowButton::onDispose() {
    if (platform::Juggler* clock = platform::Juggler::global()) clock->removeTweens(this);
    BaseButton::onDispose();
}
