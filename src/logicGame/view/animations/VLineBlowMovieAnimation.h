#pragma once
#include "logicGame/view/animations/HLineBlowMovieAnimation.h"

// A strip's blast along its column: the same as a row blast, with the beams down and up.
class VLineBlowMovieAnimation : public HLineBlowMovieAnimation {
  public:
    VLineBlowMovieAnimation(platform::DisplayObject& source, int i, int j, bool trio)
        : HLineBlowMovieAnimation(source, i, j, trio, false) {}
    int rowKey() const override;
    const char* typeName() const override { return "VLineBlowMovieAnimation"; }

  protected:
    void addRightArrows() override;
    void addLeftArrows() override;
};
