#include "logicGame/view/animations/BombBlowAnimation.h"

#include <string>

BombBlowAnimation::BombBlowAnimation(platform::DisplayObject* target, int idx)
    : ConvertAnimation("SquareBoom" + std::to_string(idx), target, DEFAULT_FPS, SCALE), _idx(idx) {}

void BombBlowAnimation::placeOver(platform::DisplayObject& target) {
    ConvertAnimation::placeOver(target);
    // The two blasts are drawn off centre differently; these bring each onto the piece.
    if (_idx == 1)
        setPosition(x() - 1, y() + 5);
    else
        setPosition(x() + 1, y() - 6);
}
