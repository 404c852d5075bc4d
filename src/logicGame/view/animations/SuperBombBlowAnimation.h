/*
 * Supplies ConvertAnimation with the "SuperSquareBoom" clip, the default frame rate and a scale of
 * 3, while start passes the target and this type to the inherited addToBoard.
 */
#pragma once
#include "logicGame/view/animations/ConvertAnimation.h"

// The blast of two bombs swapped together, over their piece.
class SuperBombBlowAnimation : public ConvertAnimation {
  public:
    static constexpr float SCALE = 3;

    static SuperBombBlowAnimation* start(platform::DisplayObject* target) {
        return addToBoard<SuperBombBlowAnimation>(target);
    }

    explicit SuperBombBlowAnimation(platform::DisplayObject* target)
        : ConvertAnimation("SuperSquareBoom", target, DEFAULT_FPS, SCALE) {}
    const char* typeName() const override { return "SuperBombBlowAnimation"; }
};
