/*
 * Turns touch events into drag reports. A press on the handle starts the drag, moves are passed to
 * the callback while it lasts, and the end of the touch stops it. The base button's click handling
 * is dropped first, so the listener set up here drives the look and the drag.
 */
#include "UI/elements/ScrollTrackButton.h"

#include "platform/display/Stage.h"
#include "platform/input/TouchEvent.h"

ScrollTrackButton::ScrollTrackButton(MoveCallback onMove)
    : BaseButton("", {}, SKIN_SCROLL_BTN), _onMove(std::move(onMove)) {
    dropClickHandling();
    _touchSub =
        platform::TouchEvent::listen(*this, [this](const platform::TouchEvent& e) { onHandleTouch(e); });
}

void ScrollTrackButton::onHandleTouch(const platform::TouchEvent& e) {
    platform::Stage* stage = this->stage();
    const platform::Touch* anywhere = stage ? e.getTouch(stage) : nullptr;
    // The handle's own touch decides when the drag starts and ends; the stage's touch supplies the
    // positions.
    const platform::Touch* own = e.getTouch(this);
    if (!anywhere || !own) {
        setState(State::Up);
        return;
    }
    if (own->phase == platform::TouchPhase::Began && state() != State::Down) {
        setState(State::Down);
        _dragging = true;
    } else if (own->phase == platform::TouchPhase::Ended) {
        setState(State::Up);
        _dragging = false;
    }
    if (_dragging && anywhere->phase == platform::TouchPhase::Moved && _onMove) {
        // The callback may dispose this button, which empties _onMove; the copy keeps the running
        // function alive.
        auto fn = _onMove;
        fn({anywhere->globalX, anywhere->globalY}, {anywhere->previousGlobalX, anywhere->previousGlobalY});
    }
}

void ScrollTrackButton::onDispose() {
    _touchSub.reset();
    _dragging = false;
    _onMove = nullptr;
    BaseButton::onDispose();
}
