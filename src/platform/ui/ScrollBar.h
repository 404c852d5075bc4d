#pragma once
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class TouchEvent;

// A vertical scroll bar: a thumb that slides along one track, inset by the padding. The whole bar
// takes touches (a press on the track pages towards it). It sends CHANGE when the player moves it:
// while the thumb is dragged with liveDragging, else when the thumb is let go. A bar without range
// hides its thumb and takes no touches.
class ScrollBar : public DisplayObjectContainer {
  public:
    static constexpr const char* CHANGE = "change";

    // The track, when given, is stretched along the bar; without one the track is bare.
    explicit ScrollBar(std::unique_ptr<Button> thumb, std::unique_ptr<DisplayObject> track = nullptr);

    float minimum() const { return _min; }
    float maximum() const { return _max; }
    float value() const { return _value; }
    float page() const { return _page; }
    void setRange(float minimum, float maximum);
    // Held within the range; no CHANGE (the owner moved it).
    void setValue(float value);
    // What a press on the track pages by; 0 moves the value to the point pressed.
    void setPage(float page) { _page = page; }

    float length() const { return _length; }
    void setLength(float length);
    float paddingLeft() const { return _padLeft; }
    void setPadding(float top, float left, float bottom);
    // The room the bar takes beside the list: the left inset and the thumb.
    float barWidth() const;

    bool liveDragging = true;
    Button* thumb() const { return _thumb; }
    bool isDraggingThumb() const { return _dragging; }

    DisplayObject* hitTest(Point local) override;
    const char* typeName() const override { return "ScrollBar"; }

  private:
    void onThumbTouch(const TouchEvent& e);
    void onTrackTouch(const TouchEvent& e);
    void layoutParts();
    float travel() const;
    float valueAt(float thumbY) const;
    void changeTo(float value);

    Button* _thumb;
    DisplayObject* _track = nullptr;
    Subscription _thumbSub, _trackSub;
    float _min = 0, _max = 0, _value = 0, _page = 0;
    float _length = 100, _padTop = 0, _padLeft = 0, _padBottom = 0;
    bool _dragging = false;
    float _grabOffset = 0, _valueAtGrab = 0;
};

}  // namespace platform
