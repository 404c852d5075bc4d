#pragma once
#include <memory>
#include <string>

#include "logicGame/view/animations/ISpeckAnimation.h"
#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"

namespace platform {
class MovieClip;
class Tween;
}  // namespace platform

// A one-shot clip over a piece (a conversion, a blast, a box or stone coming off, a barrel going up):
// it stands on the board above its layers, plays once on the level clock, holds its last frame,
// then fades out in 0.3 s and ends itself. The fade starts 50 ms after the clip's end, on a runtime
// timer, so that the last frame shows a moment.
class ConvertAnimation : public ISpeckAnimation {
  public:
    static constexpr double FADE_TIME = 0.3;
    static constexpr int FADE_DELAY_MS = 50;

    // On the board over the target's origin; null with no board, level clock or clip.
    static ConvertAnimation* start(std::string clipName, platform::DisplayObject* target,
                                   float fps = DEFAULT_FPS, float scale = 1) {
        return addToBoard<ConvertAnimation>(std::move(clipName), target, fps, scale);
    }

    ConvertAnimation(std::string clipName, platform::DisplayObject* target, float fps = DEFAULT_FPS,
                     float scale = 1);
    ~ConvertAnimation() override;

    void init() override;
    // Puts the clip on the level clock.
    void play();
    platform::MovieClip* mc() const { return _mcConvert; }
    // The fade, made at the clip's end; null before.
    const platform::Tween* fade() const { return _twConvert.get(); }
    const char* typeName() const override { return "ConvertAnimation"; }

    static constexpr float DEFAULT_FPS = 24;

  protected:
    virtual void onMcComplete();
    // Places the effect over its target's origin, in the board's coordinates.
    virtual void placeOver(platform::DisplayObject& target);
    void onDispose() override;

  private:
    std::shared_ptr<platform::Tween> _twConvert;
    platform::MovieClip* _mcConvert = nullptr;
    platform::CallHandle _convertTimeOut;
    platform::Subscription _mcDone;
    std::string _clipName;
    platform::Borrowed<platform::DisplayObject> _target;
    float _fps, _scale;
};
