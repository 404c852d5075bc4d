/*
 * Shows progress by sliding a full-size fill picture under a clip instead of resizing it. The
 * constructor parks the fill just before the clip's start; showProgress replaces the star, works
 * out the target and sends the fill there, and placeStar reads the fill's current place to carry
 * the star along. Without a global clock both jump to their end at once.
 */
#include "UI/elements/ChallengeScoreProgress.h"

#include <numbers>

#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"

namespace {
constexpr float END_INSET = 3;
}  // namespace

ChallengeScoreProgress::ChallengeScoreProgress() {
    setTouchable(false);
    auto frame = Atlases::getImageFromTexture(FRAME);
    auto fill = Atlases::getImageFromTexture(FILL);
    _fillWidth = fill ? fill->width() : frame ? frame->width() : 0;
    _height = fill ? fill->height() : frame ? frame->height() : 0;
    // The sizes are taken here because the frame is moved into the tree on the next step, which
    // leaves this pointer empty.
    const float frameW = frame ? frame->width() : _fillWidth, frameH = frame ? frame->height() : _height;
    if (frame) addChild(std::move(frame));
    _clip = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _clip->setPosition((frameW - _fillWidth) / 2, (frameH - _height) / 2);
    _clip->setClipRect(platform::Rect{0, 0, _fillWidth, _height});
    _clip->addChild(std::make_unique<platform::Quad>(_fillWidth, _height, TROUGH_COLOR));
    if (fill) {
        // Anchored at its right end, which starts at the bar's start: wholly outside the clip.
        fill->setX(-_fillWidth);
        _fill = _clip->addChild(std::move(fill));
    }
}

float ChallengeScoreProgress::fillEnd() const {
    // The fill's x runs from minus its width up towards 0: at a width of 205, an x of -205 gives 0
    // and -68 gives 137.
    return _fill ? _fill->x() + _fillWidth : 0;
}

void ChallengeScoreProgress::showProgress(int tenths, bool emptyStar) {
    _tenths = tenths;
    if (_star) _star->dispose();
    _star = nullptr;
    const char* name = emptyStar ? STAR_EMPTY : STAR_FILLED;
    if (auto star = Atlases::getImageFromTexture(name)) {
        star->setName(name);
        // With the pivot in its middle the star turns in place, and its position means its centre.
        star->setPivot(star->width() / 2, star->height() / 2);
        star->setRotation(float(std::numbers::pi / 2));
        star->setPosition(_clip->x() + STAR_START, _clip->y() + _height / 2);
        _star = addChild(std::move(star));
    }
    if (tenths <= 0 || !_fill) return;
    // A tenth is cut to whole pixels: a width of 205 and 7 tenths give 20 * 7 - 3 = 137, so the
    // fill's x goes to -68.
    _target = float(int(_fillWidth / 10) * tenths) - END_INSET;
    const float to = _target - _fillWidth;
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) {
        _fill->setX(to);
        placeStar();
        return;
    }
    // An earlier slide still running would pull the same x towards its old target.
    clock->removeTweens(_fill);
    auto tween = clock->tween(_fill, FILL_SECONDS);
    tween->animate(platform::Tween::Property::X, to);
    tween->onUpdate = guard([this] { placeStar(); });
    tween->onComplete = guard([this] { placeStar(); });
}

void ChallengeScoreProgress::placeStar() {
    if (!_star) return;
    const float end = fillEnd();
    if (end > STAR_START) _star->setX(_clip->x() + end + STAR_BEYOND);
}

void ChallengeScoreProgress::onDispose() {
    // The tween sits on the global clock, not in this bar, so it is removed while _fill still
    // points to its target.
    if (platform::Juggler* clock = platform::Juggler::global(); clock && _fill) clock->removeTweens(_fill);
    _clip = nullptr;
    _fill = nullptr;
    _star = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
