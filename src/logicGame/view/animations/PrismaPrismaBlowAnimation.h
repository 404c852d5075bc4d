#pragma once
#include <functional>

#include "logicGame/view/animations/ISpeckAnimation.h"
#include "platform/core/EventDispatcher.h"

namespace platform {
class MovieClip;
}

// The blast over the whole board when two prisms meet: one clip at the centre of the board's frame,
// once, on the global clock; at its end it goes and calls its callback. Nothing holds it: it stands
// on the board, which ends it with itself (without the callback).
class PrismaPrismaBlowAnimation : public ISpeckAnimation {
  public:
    static constexpr const char* CLIP = "PrismaPrismaBoom";
    static constexpr float SCALE = 3;

    // On the running board. With nothing to show (no board or no clip) the callback comes at once.
    static PrismaPrismaBlowAnimation* start(std::function<void()> callback = {});

    explicit PrismaPrismaBlowAnimation(std::function<void()> callback) : _callback(std::move(callback)) {
        setTouchable(false);
    }
    void init() override;
    platform::MovieClip* mc() const { return _mc; }
    const char* typeName() const override { return "PrismaPrismaBlowAnimation"; }

  protected:
    void onDispose() override;

  private:
    void onComplete();

    std::function<void()> _callback;
    platform::MovieClip* _mc = nullptr;
    platform::Subscription _done;
};
