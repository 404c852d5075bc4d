/*
 * Covers the screen with a dark loading view and takes it away again. show() puts a loader on the
 * overlay root, remembers it in _registered, fades it in, and then starts the stars and runs the
 * callback. hide() forgets the loader at once and lets it fade and dispose of itself, so an old
 * loader may still be on the root while a new one appears. reset() removes them all without a
 * fade. Timing comes from the global Juggler; without one, showing and hiding happen immediately.
 */
#include "UI/loaders/InGameLoaderAnimation.h"

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/OverlayRoot.h"
#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"

namespace {
// Marks the stars among the children, so that starCount() can tell them from the cover, picture
// and text.
constexpr const char* STAR_NAME = "loader_star";
constexpr platform::Point STAR_OFFSETS[] = {{-32, 8}, {-2, 13}, {32, 8}};
}  // namespace

void InGameLoaderAnimation::show(std::function<void()> callback) {
    // A loader is already up, so the callback runs at once, even if that loader is still fading
    // in.
    if (registered()) {
        if (callback) callback();
        return;
    }
    platform::DisplayObjectContainer* root = OverlayRoot::get();
    if (!root) {
        // Nothing to cover: the work that waits for the cover must still go on.
        AppLog::tr("[InGameLoaderAnimation] show :: no root to cover");
        if (callback) callback();
        return;
    }
    auto* loader = root->addChild(std::make_unique<InGameLoaderAnimation>());
    // Registered before the fade starts, so a second show() during it finds this loader and adds
    // no other.
    _registered = loader;
    auto shown = [loader, callback = std::move(callback)] {
        loader->burst();
        if (callback) callback();
    };
    platform::Juggler* clock = platform::Juggler::global();
    // Without a clock nothing would raise the alpha from the constructor's 0, so the loader is
    // made opaque directly.
    if (!clock) {
        loader->setAlpha(1);
        return shown();
    }
    auto tween = clock->tween(loader, FADE_IN_SECONDS);
    tween->fadeTo(1);
    tween->onComplete = loader->guard(std::move(shown));
}

// The handle is cleared although the loader is still visible; a show() during the fade-out
// therefore builds a fresh loader.
void InGameLoaderAnimation::hide() {
    if (InGameLoaderAnimation* loader = registered()) loader->release();
    _registered.reset();
}

void InGameLoaderAnimation::updateViewStatic() {
    if (InGameLoaderAnimation* loader = registered()) loader->updateView();
}

// The registered loader goes first, then the loop finds those that hide() has already let go. It
// runs backwards so that a loader leaving the root does not shift the ones still to be checked.
void InGameLoaderAnimation::reset() {
    if (InGameLoaderAnimation* loader = registered()) loader->dispose();
    _registered.reset();
    // Released loaders still fading are children of the root.
    if (platform::DisplayObjectContainer* root = OverlayRoot::get())
        for (int i = root->numChildren() - 1; i >= 0; --i)
            if (auto* l = dynamic_cast<InGameLoaderAnimation*>(root->childAt(i))) l->dispose();
}

// Starts invisible, for show() to fade in. The cover is added first so that it lies beneath the
// picture and the text, and updateView() comes last because it places them.
InGameLoaderAnimation::InGameLoaderAnimation() {
    setAlpha(0);
    _cover = addChild(
        std::make_unique<platform::Quad>(float(Dimansion::width()), float(Dimansion::height()), 0x000000));
    _cover->setAlpha(COVER_ALPHA);
    if (auto picture = Atlases::getImageFromTexture("finish_lv_star_chest")) {
        picture->setPivot(picture->quadWidth() / 2, picture->quadHeight() / 2);
        _picture = addChild(std::move(picture));
    }
    auto text = std::make_unique<ProportionTextField>(500, 80, Language::getString("loading"),
                                                      Fonts::getbookmanFont(1), 60, 0xffffff);
    text->setPivot(text->boxWidth() / 2, text->boxHeight() / 2);
    _text = addChild(std::move(text));
    updateView();
}

void InGameLoaderAnimation::updateView() {
    const int w = Dimansion::width(), h = Dimansion::height();
    _cover->setQuadSize(float(w), float(h));
    // On a screen of 800 by 600 the picture's centre is at (400, 250) and the text's at (400,
    // 370).
    const platform::Point at{float(w >> 1), float((h >> 1) - 50)};
    if (_picture) _picture->setPosition(at.x, at.y);
    if (_text) _text->setPosition(at.x, at.y + 120);
}

int InGameLoaderAnimation::starCount() const {
    int n = 0;
    for (int i = 0; i < numChildren(); ++i) n += childAt(i)->name() == STAR_NAME ? 1 : 0;
    return n;
}

// Lets three stars grow and shrink around the picture, then books the next burst, so one call
// keeps the stars going until disposal. Without a clock it adds none.
void InGameLoaderAnimation::burst() {
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) return;
    // Without a picture the stars use the same point that updateView() would give it.
    const platform::Point at =
        _picture ? platform::Point{_picture->x(), _picture->y()}
                 : platform::Point{float(Dimansion::width() >> 1), float((Dimansion::height() >> 1) - 50)};
    for (const platform::Point& offset : STAR_OFFSETS) {
        auto star = Atlases::getImageFromTexture("star_lightning_2");
        if (!star) break;
        star->setName(STAR_NAME);
        star->setPivot(star->quadWidth() / 2, star->quadHeight() / 2);
        star->setScale(0);
        star->setPosition(at.x + offset.x, at.y + offset.y);
        star->setTouchable(false);
        platform::Image* s = addChild(std::move(star));
        auto grow = clock->tween(s, STAR_STEP_SECONDS);
        grow->rotateTo(1).scaleTo(0.35f);
        // The second tween starts when the first ends: the star grows to 0.35, shrinks to 0, and
        // then disposes of itself, so finished stars do not pile up as children.
        grow->nextTween = std::make_shared<platform::Tween>(s, STAR_STEP_SECONDS);
        grow->nextTween->rotateTo(2).scaleTo(0);
        grow->nextTween->onComplete = s->guard([s] { s->dispose(); });
    }
    // The handle is kept so that onDispose() can cancel the pending burst.
    _nextBurst = clock->delayedCall(BURST_INTERVAL_SECONDS, guard([this] { burst(); }));
}

// Waits for the delay, fades out, then disposes. The bursts are not stopped here and go on during
// the fade.
void InGameLoaderAnimation::release() {
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) return dispose();
    _fadeOut = clock->delayedCall(HIDE_DELAY_SECONDS, guard([this, clock] {
                                      auto tween = clock->tween(this, FADE_OUT_SECONDS);
                                      tween->fadeTo(0);
                                      tween->onComplete = guard([this] { dispose(); });
                                  }));
}

// The pending calls and the tweens of the loader and its children are removed while the children
// still exist, because the tweens work on those objects directly.
void InGameLoaderAnimation::onDispose() {
    _nextBurst.cancel();
    _fadeOut.cancel();
    if (platform::Juggler* clock = platform::Juggler::global()) {
        clock->removeTweens(this);
        for (int i = 0; i < numChildren(); ++i) clock->removeTweens(childAt(i));
    }
    _cover = nullptr;
    _picture = nullptr;
    _text = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
