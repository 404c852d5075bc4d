#pragma once
#include "logicGame/view/animations/ConvertAnimation.h"

// A bomb's blast over its piece: "SquareBoom1" when the bomb goes off the first time and becomes a
// dynamite, "SquareBoom2" when the dynamite goes.
class BombBlowAnimation : public ConvertAnimation {
  public:
    static constexpr float SCALE = 3;

    static BombBlowAnimation* start(platform::DisplayObject* target, int idx) {
        return addToBoard<BombBlowAnimation>(target, idx);
    }

    BombBlowAnimation(platform::DisplayObject* target, int idx);
    int idx() const { return _idx; }
    const char* typeName() const override { return "BombBlowAnimation"; }

  protected:
    void placeOver(platform::DisplayObject& target) override;

  private:
    int _idx;
};
