#pragma once
#include <memory>

#include "platform/core/Calls.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class Quad;
class Tween;
}  // namespace platform

// The busy spinner: a picture that turns once a second over an optional black veil. The veil takes
// every touch, even when it cannot be seen. A delayed spinner waits 1.5 s on the runtime clock before
// it fades in, so a short wait blocks the screen without showing anything.
class LoaderAnimation : public platform::DisplayObjectContainer {
  public:
    static constexpr int DELAY_MS = 1500;
    static constexpr double FADE_IN_SECONDS = 0.2;
    static constexpr double TURN_SECONDS = 1;

    LoaderAnimation(int width, int height, float veilAlpha = 0, bool delayed = false);

    void destroyAnimation() { dispose(); }
    // A screen-sized loader follows the screen: the veil takes its size, the spinner its centre.
    void updateView();

    platform::Quad* veil() const { return _veil; }
    platform::Image* spinner() const { return _spinner; }
    // The spinner has begun to show (its delay, if any, has passed).
    bool started() const { return _started; }

    const char* typeName() const override { return "LoaderAnimation"; }

  protected:
    void onDispose() override;

  private:
    void start();
    void spin();

    platform::Quad* _veil = nullptr;
    platform::Image* _spinner = nullptr;
    platform::CallHandle _pendingStart;
    std::shared_ptr<platform::Tween> _tween;
    bool _started = false;
};
