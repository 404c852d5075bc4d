#pragma once
#include "logicGame/view/animations/BarrelAnimation.h"
#include "platform/display/Geometry.h"

// The tutorial's hand: it stands on the second cell of the move to make and glides to the first and
// back, one leg after another, until the step goes. The two points are cell centres in the space of
// the layer that holds it.
class TutorialCursorAnimation : public BarrelAnimation {
  public:
    static constexpr const char* IMG_NAME = "cursor";
    static constexpr double LEG = 1.2;

    TutorialCursorAnimation(platform::Point first, platform::Point second) : _first(first), _second(second) {}

    void init() override;
    const char* typeName() const override { return "TutorialCursorAnimation"; }

  protected:
    std::string imgName() const override { return IMG_NAME; }
    double speed() const override { return LEG; }
    platform::Transition transition() const override { return platform::Transitions::easeInOut; }
    void addTweenMethods(platform::Tween& tween) override;

  private:
    platform::Point _first;
    platform::Point _second;
};
