#pragma once
#include <functional>
#include <memory>

#include "platform/core/Calls.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class Quad;
}  // namespace platform
class ProportionTextField;

// The transition loader: a dark cover with a chest, twinkling stars and "loading", faded in before a
// change of screen. The work that needs it runs once it covers the screen. One loader is registered
// at a time; a loader released by hide stays 1.2 s and fades out on its own, so a new one may come up
// over it meanwhile.
class InGameLoaderAnimation : public platform::DisplayObjectContainer {
  public:
    static constexpr double FADE_IN_SECONDS = 0.2;
    static constexpr double HIDE_DELAY_SECONDS = 1.2;
    static constexpr double FADE_OUT_SECONDS = 0.4;
    static constexpr double BURST_INTERVAL_SECONDS = 3;
    static constexpr double STAR_STEP_SECONDS = 0.6;
    static constexpr float COVER_ALPHA = 0.8f;

    // Calls back (when given) once the loader is fully shown, or at once when one is registered.
    static void show(std::function<void()> callback = {});
    static void hide();
    static void updateViewStatic();
    // The registered loader, or nullptr.
    static InGameLoaderAnimation* registered() { return _registered.get(); }
    static void reset();  // destroys every loader; for tests

    InGameLoaderAnimation();
    void updateView();

    platform::Quad* cover() const { return _cover; }
    platform::Image* picture() const { return _picture; }
    ProportionTextField* text() const { return _text; }
    // Stars of the bursts still on screen.
    int starCount() const;

    const char* typeName() const override { return "InGameLoaderAnimation"; }

  protected:
    void onDispose() override;

  private:
    void burst();
    void release();

    platform::Quad* _cover = nullptr;
    platform::Image* _picture = nullptr;
    ProportionTextField* _text = nullptr;
    platform::CallHandle _nextBurst;
    platform::CallHandle _fadeOut;

    static inline platform::Borrowed<InGameLoaderAnimation> _registered;
};
