#pragma once
#include <functional>
#include <string>
#include <vector>

#include "UI/elements/BoosterInFrame.h"
#include "UI/elements/TutorKeys.h"

// One booster's button beside the board: its picture, grey while the player's episode has not opened
// it, and on its plate the player's count of it, or a plus when none is left. The tutorial finds it
// by the key "31_0_<id>".
class BoosterItem : public BoosterInFrame, public TutorKeys {
  public:
    // The count plate, at the frame's lower right corner, large enough to read beside the board.
    static constexpr float PLATE_X = 62;
    static constexpr float PLATE_Y = 82;
    static constexpr float PLATE_SCALE = 1;

    // The opened flag is the player record's at the moment the button is built.
    BoosterItem(int boosterId, std::function<void()> onClick);

    // The count again, or the plus when it is 0.
    void updateBooster();

    // Its size at unit scale, for the layout.
    float originalWidth() const { return _originalWidth; }
    float originalHeight() const { return _originalHeight; }
    // The top left corner of its bounds at unit scale, which the plate may push out of the frame.
    platform::Point origin() const { return _origin; }

    const char* typeName() const override { return "BoosterItem"; }

  private:
    float _originalWidth = 0;
    float _originalHeight = 0;
    platform::Point _origin;
};
