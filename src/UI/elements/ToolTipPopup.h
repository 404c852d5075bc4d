#pragma once
#include <memory>
#include <string>

#include "platform/core/Calls.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
}
class ProportionTextField;

// A hint put just below a view for 1.5 s, then faded out, such as "nothing to act on" under a
// booster. One shows at a time: a popup asked for while one is up (fading included) is dropped.
class ToolTipPopup : public platform::DisplayObjectContainer {
  public:
    static constexpr int SHOW_MS = 1500;
    static constexpr double FADE_SECONDS = 0.3;

    static void show(platform::DisplayObject* target, const std::string& text);
    static ToolTipPopup* current() { return _current.get(); }

    explicit ToolTipPopup(const std::string& text);

    // Fades out and then destroys itself.
    void hide();
    void destroyToolTip() { dispose(); }
    platform::Image* bubble() const { return _bubble; }
    ProportionTextField* text() const { return _text; }

    const char* typeName() const override { return "ToolTipPopup"; }

  protected:
    void onDispose() override;

  private:
    platform::Image* _bubble = nullptr;
    ProportionTextField* _text = nullptr;
    platform::CallHandle _timeout;

    static inline platform::Borrowed<ToolTipPopup> _current;
};
