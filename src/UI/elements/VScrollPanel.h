#pragma once
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Geometry.h"

namespace platform {
class TouchEvent;
}
class ScrollTrackButton;

// A vertical scroller: a window of width x height on a taller content, which scrolls when the content
// is dragged or when the handle at the right edge is dragged; handle and content keep in step in
// steps of 1 %. It sends ON_SCROLL (not bubbling, data {percent}) after every change of position.
//
// Drags follow the finger in the panel's own space, so a panel inside a scaled window moves its
// content as far as the finger went.
class VScrollPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* ON_SCROLL = "onScroll";

    // Takes the content (the panel owns it from now on) and the size of the window onto it.
    void init(std::unique_ptr<platform::DisplayObjectContainer> content, int width, int height);
    // Back to the top after the owner changed the content.
    void update();
    // Held within [window height - content height, 0].
    void scrollTo(int y);
    int currentPosition() const;
    // A drag of the content is under way and has moved it: a tap handler ignores the tap that ends it.
    bool wasDragging() const;
    ScrollTrackButton* btnScrollTrack() const { return _handle; }
    // Ends the panel with its content.
    void destroyScrollPane() { dispose(); }

    platform::DisplayObjectContainer* content() const { return _content; }
    int trackHeight() const { return _trackHeight; }
    // The scrolled share of the range, 0 at the top and 100 at the bottom.
    double percent() const;

    const char* typeName() const override { return "VScrollPanel"; }

  protected:
    void onDispose() override;

  private:
    void onContentTouch(const platform::TouchEvent& e);
    void onHandleMove(platform::Point current, platform::Point previous);
    void placeHandle();
    void sendScroll();
    float contentHeight() const;
    int range() const;

    platform::DisplayObjectContainer* _content = nullptr;
    platform::DisplayObjectContainer* _track = nullptr;
    ScrollTrackButton* _handle = nullptr;
    platform::Subscription _touchSub;
    int _width = 0, _height = 0, _trackHeight = 0;
    bool _dragging = false;
    float _dragStartY = 0;
    float _touchStartY = 0;
};
