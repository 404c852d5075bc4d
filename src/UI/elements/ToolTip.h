#pragma once
#include <memory>
#include <string>

#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class TextField;
class TouchEvent;
}  // namespace platform

// The pointer tool-tip: one bubble beside a hovering mouse pointer with the hint of the view under it
// (or of its nearest hinted ancestor). It opens to the left when it would leave the screen on the
// right, and hides 4 s after it first showed. Touch screens never hover, so there it shows nothing.
class ToolTip : public platform::DisplayObjectContainer {
  public:
    static constexpr int HIDE_AFTER_MS = 4000;
    static constexpr float TEXT_SIZE = 12;

    // Listens to every touch event that reaches the overlay root; the root calls it once.
    static void init();
    // Shows the view's hint with the bubble's tip beside (x, y) of the stage.
    static void show(platform::DisplayObject* view, float x, float y);
    static void hide();
    static ToolTip* current() { return _current.get(); }
    static void reset();  // stops listening and destroys the tool-tip; for tests

    explicit ToolTip(const std::string& text);

    // The view whose hint shows, or nullptr once it is gone.
    platform::DisplayObject* hintObj() const { return _hintObj.get(); }
    void showScale();
    void showNormal();
    void destroyToolTip() { dispose(); }
    bool mirrored() const { return _mirrored; }
    platform::Image* bubble() const { return _bubble; }
    platform::TextField* text() const { return _text; }

    const char* typeName() const override { return "ToolTip"; }

  protected:
    void onDispose() override;

  private:
    static void onTouch(const platform::TouchEvent& e);
    void place(float x, float y);

    platform::Image* _bubble = nullptr;
    platform::TextField* _text = nullptr;
    platform::Borrowed<platform::DisplayObject> _hintObj;
    platform::CallHandle _timer;
    bool _mirrored = false;

    static inline platform::Borrowed<ToolTip> _current;
    static inline platform::Subscription _rootSub;
};
