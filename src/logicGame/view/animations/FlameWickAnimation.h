#pragma once
#include "logicGame/view/animations/ISpeckAnimation.h"

namespace platform {
class MovieClip;
}

// The burning wick of a bomb or a strip: a looping clip on the global clock, at a place within the
// piece view, until the piece ends it.
class FlameWickAnimation : public ISpeckAnimation {
  public:
    static constexpr const char* CLIP = "BombPulseAnim";
    static constexpr float SCALE = 1.5f;

    FlameWickAnimation(int x, int y);
    platform::MovieClip* mc() const { return _mc; }
    void destroyAnimation() override;
    const char* typeName() const override { return "FlameWickAnimation"; }

  protected:
    void onDispose() override;

  private:
    platform::MovieClip* _mc = nullptr;
};
