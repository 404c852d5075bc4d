/*
 * Scrolls by moving the content's y between 0 at the top and window height minus content height at
 * the bottom. Content drags go through scrollTo(), which then places the handle; handle drags go
 * the other way and set the content from the handle. Both paths end in sendScroll(), which reports
 * the percentage computed from the content's y. init() has to run before the panel can scroll,
 * since it creates the content, track and handle.
 */
#include "UI/elements/VScrollPanel.h"

#include <algorithm>
#include <cmath>

#include "UI/elements/ScrollTrackButton.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchEvent.h"

// May be called again: the old content and track are disposed and replaced, after the touch
// subscription on the old content is dropped. Null content becomes an empty container, so the
// other methods still have something to measure.
void VScrollPanel::init(std::unique_ptr<platform::DisplayObjectContainer> content, int width, int height) {
    if (_content) {
        _touchSub.reset();
        _content->dispose();
        _track->dispose();
    }
    _width = width, _height = height;
    _content = addChild(content ? std::move(content) : std::make_unique<platform::DisplayObjectContainer>());
    _touchSub =
        platform::TouchEvent::listen(*_content, [this](const platform::TouchEvent& e) { onContentTouch(e); });

    auto handle = std::make_unique<ScrollTrackButton>(
        [this](platform::Point current, platform::Point previous) { onHandleMove(current, previous); });
    const float handleWidth = handle->width();
    // The distance the handle's top can travel, not the window's height: a window of 300 with a
    // handle of 40 leaves 260.
    _trackHeight = std::max(0, height - int(handle->height()));
    _track = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _track->setX(float(width) - handleWidth);
    auto rect = std::make_unique<platform::Quad>(handleWidth, float(_trackHeight), 0x000000);
    rect->setAlpha(0);
    _track->addChild(std::move(rect));
    _handle = _track->addChild(std::move(handle));

    setClipRect(platform::Rect{0, 0, float(width), float(height)});
    placeHandle();
    sendScroll();
}

void VScrollPanel::update() {
    if (!_content) return;
    _content->setY(0);
    placeHandle();
    sendScroll();
}

void VScrollPanel::scrollTo(int y) {
    if (!_content) return;
    // Window 200 and content 500 give -300, the y at which the content's bottom meets the
    // window's.
    const float lowest = float(_height) - contentHeight();
    // Already at the bottom and asked to go further: nothing moves, so no event is sent.
    if (_content->y() == lowest && float(y) <= lowest) return;
    float to = float(y);
    // The order of the two limits matters for short content: 150 in a window of 200 makes lowest
    // 50, which the second limit brings back to 0.
    if (to < lowest) to = lowest;
    if (to > 0) to = 0;  // a content shorter than the window stays at the top
    _content->setY(to);
    placeHandle();
    sendScroll();
}

int VScrollPanel::currentPosition() const {
    return _content ? int(_content->y()) : 0;
}

bool VScrollPanel::wasDragging() const {
    return _dragging && _content && _content->y() != _dragStartY;
}

float VScrollPanel::contentHeight() const {
    return _content ? _content->height() : 0;
}

int VScrollPanel::range() const {
    return int(contentHeight() - float(_height));
}

double VScrollPanel::percent() const {
    // With content 500 in a window of 200 the room is 300, so y = -150 gives 50; content that fits
    // gives 0.
    const float room = contentHeight() - float(_height);
    return room > 0 && _content ? -_content->y() * 100.0 / room : 0;
}

void VScrollPanel::placeHandle() {
    const int r = range();
    // Cut to a whole percent: range 300 and y = -100 give 33, which puts the handle at 85 on a
    // track of 260.
    const int p = r > 0 ? int(int(std::fabs(_content->y())) * 100.0 / r) : 0;
    _handle->setY(float(int(_trackHeight * p / 100.0)));
    _handle->setTouchable(contentHeight() > float(_height));
}

void VScrollPanel::sendScroll() {
    dispatch(ON_SCROLL, false, {{"percent", percent()}});
}

void VScrollPanel::onContentTouch(const platform::TouchEvent& e) {
    platform::Stage* s = stage();
    const platform::Touch* anywhere = s ? e.getTouch(s) : nullptr;
    const platform::Touch* own = e.getTouch(_content);
    // Off the stage, or when the touch is not on the content, there is nothing to follow.
    if (!anywhere || !own) return;
    if (own->phase == platform::TouchPhase::Began) {
        _dragStartY = _content->y();
        // Read in the panel's space, because the content moves under the finger during the drag
        // and its own coordinates would shift along.
        _touchStartY = anywhere->location(this).y;
        _dragging = true;
    } else if (own->phase == platform::TouchPhase::Ended) {
        _dragging = false;
    } else if (_dragging && anywhere->phase == platform::TouchPhase::Moved) {
        // Measured from where the touch began: on a scaled pane the small moves of a slow finger
        // are fractions of a pixel, which summed one by one would round away.
        scrollTo(int(std::lround(_dragStartY + anywhere->location(this).y - _touchStartY)));
    }
}

void VScrollPanel::onHandleMove(platform::Point current, platform::Point previous) {
    // Subtracting two converted points cancels the track's offset and leaves the move in the
    // track's own scale.
    const float move = _track->globalToLocal(current).y - _track->globalToLocal(previous).y;
    const float y = std::clamp(_handle->y() + std::trunc(move), 0.f, float(_trackHeight));
    _handle->setY(y);
    // The content follows in steps of 1 %; the handle stays where it was dragged.
    const int p = _trackHeight > 0 ? int(y * 100.0 / _trackHeight) : 0;
    // With range 300 and track 260, a handle at 100 gives 38 % and y = -114. This relies on
    // placeHandle() making the handle untouchable when the content fits, as a negative range would
    // push the content down.
    _content->setY(-float(int(range() * p / 100.0)));
    sendScroll();
}

void VScrollPanel::onDispose() {
    _touchSub.reset();
    _content = nullptr;
    _track = nullptr;
    _handle = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
