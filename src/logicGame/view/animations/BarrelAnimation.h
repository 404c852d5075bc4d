#pragma once
#include <memory>
#include <string>

#include "logicGame/view/animations/ISpeckAnimation.h"
#include "platform/tween/Transitions.h"

namespace platform {
class Image;
class Tween;
}  // namespace platform

// The spark over a barrel's fuse: one picture that flickers (turned to a new angle every frame),
// shrinks and dims, then grows and brightens again, step after step on the global clock until its
// piece ends it. Other pulsing pictures (the tutorial's hand) derive from it and answer its hooks;
// build one through make<>(), so the hooks answer as the derived class's.
class BarrelAnimation : public ISpeckAnimation {
  public:
    static constexpr const char* IMG_NAME = "bochka_lightnigh";
    static constexpr double SPEED = 0.2;
    // Radians, not degrees: some 57 turns a step, so every frame shows another angle.
    static constexpr float SPIN = 360;
    static constexpr float SMALL_SCALE = 0.9f;
    static constexpr float DIM_ALPHA = 0.8f;

    BarrelAnimation() { setTouchable(false); }
    ~BarrelAnimation() override;

    void init() override;
    void destroyAnimation() override;
    const platform::Tween* tween() const { return _tw.get(); }
    const char* typeName() const override { return "BarrelAnimation"; }

  protected:
    virtual std::string imgName() const { return IMG_NAME; }
    virtual double speed() const { return SPEED; }
    virtual platform::Transition transition() const { return platform::Transitions::easeIn; }
    virtual platform::DisplayObject* animObj();
    // One step, then the next from its end.
    virtual void animate();
    virtual void addTweenMethods(platform::Tween& tween);
    void onDispose() override;

    platform::Image* _img = nullptr;
    std::shared_ptr<platform::Tween> _tw;
    // Which half of the pulse comes next: false shrinks and dims, true restores.
    bool _direct = false;
};
