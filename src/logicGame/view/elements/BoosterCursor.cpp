/*
 * Creates the single aiming cursor on the main view, moves it with hover touches, and ends it with
 * a flight, a wobble and a callback. show keeps the cursor in _instance and starts following the
 * pointer; moveToAndAnimate then chains two tweens on the global clock, through onMoveComplete to
 * onAnimationComplete. Both hide and the end of the animation clear _instance before
 * destroyAnimation, so a new cursor can be shown from then on.
 */
#include "logicGame/view/elements/BoosterCursor.h"

#include <string>
#include <utility>

#include "AppLog.h"
#include "UI/MainView.h"
#include "logicGame/StaticData.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "platform/input/TouchEvent.h"
#include "platform/tween/Juggler.h"

void BoosterCursor::show(int boosterId, std::optional<platform::Point> startAt) {
    if (_instance || boosterId == StaticData::BOOSTER_ID_OLDMAN) return;
    MainView* main = MainView::instance();
    if (!main) {
        AppLog::tr("[BoosterCursor] show :: no main view for booster", boosterId);
        return;
    }
    auto* cursor = main->addChild(std::make_unique<BoosterCursor>(boosterId));
    _instance = cursor;
    if (startAt) {
        const platform::Point at = main->globalToLocal(*startAt);
        // The position is that of the picture's top-left corner, so half its size is taken off: a
        // picture 80 wide aimed at x 200 starts at x 160.
        const platform::Rect picture = cursor->bounds(cursor);
        cursor->setPosition(at.x - picture.width / 2, at.y - picture.height / 2);
    }
    cursor->followPointer(*main);
}

void BoosterCursor::hide() {
    BoosterCursor* cursor = _instance.get();
    _instance.reset();
    if (!cursor) return;
    // Emptied before the teardown, so that no step of it can reach the callback of a cancelled
    // aim.
    cursor->_callback = nullptr;
    cursor->destroyAnimation();
}

BoosterCursor::BoosterCursor(int boosterId) : _boosterId(boosterId) {
    setTouchable(false);
    if (auto img = Atlases::getImageFromTexture("booster_" + std::to_string(boosterId)))
        addChild(std::move(img));
}

void BoosterCursor::followPointer(platform::DisplayObject& over) {
    _follow = platform::TouchEvent::listen(over, [this](const platform::TouchEvent& e) {
        // Only a pointer that hovers moves the cursor: on a touch screen it waits where it is.
        for (const platform::Touch& t : e.touches()) {
            if (t.phase != platform::TouchPhase::Hover) continue;
            const platform::Point at = parent() ? parent()->globalToLocal({t.globalX, t.globalY})
                                                : platform::Point{t.globalX, t.globalY};
            setPosition(at.x, at.y);
            return;
        }
    });
}

void BoosterCursor::removeListeners() {
    _follow.reset();
}

void BoosterCursor::moveToAndAnimate(platform::Point stagePoint, std::function<void()> callback) {
    _callback = std::move(callback);
    // An earlier flight is removed before the new one starts; otherwise both tweens would move the
    // cursor and the old one would still report its end.
    stopTween();
    const platform::Point to = parent() ? parent()->globalToLocal(stagePoint) : stagePoint;
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) {
        // No display clock runs: the cursor lands at once.
        setPosition(to.x, to.y);
        return onAnimationComplete();
    }
    _tw = clock->tween(this, FLIGHT_TIME, platform::Transitions::easeIn);
    _tw->moveTo(to.x, to.y);
    _tw->onComplete = [this] { onMoveComplete(); };
}

void BoosterCursor::onMoveComplete() {
    platform::Juggler* clock = platform::Juggler::global();
    // Without a clock the wobble is skipped, but the callback still has to run.
    if (!clock) return onAnimationComplete();
    _tw = clock->tween(this, WOBBLE_TIME, platform::Transitions::linear);
    _tw->rotateTo(WOBBLE_ROTATION).scaleTo(WOBBLE_SCALE);
    _tw->onComplete = [this] { onAnimationComplete(); };
}

void BoosterCursor::onAnimationComplete() {
    // The cursor is gone before the booster acts, so that whatever the callback starts finds no
    // cursor of this aim any more.
    auto callback = std::exchange(_callback, nullptr);
    // Clears the shared entry only while it names this cursor, so a newer one would keep its
    // place.
    if (_instance.get() == this) _instance.reset();
    destroyAnimation();
    // The callback is held in a local by now, so calling it needs no member of the disposed
    // cursor.
    if (callback) callback();
}

void BoosterCursor::stopTween() {
    if (auto tw = std::exchange(_tw, nullptr))
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(tw.get());
}

void BoosterCursor::destroyAnimation() {
    removeListeners();
    stopTween();
    disposeChildren();
    dispose();
}
