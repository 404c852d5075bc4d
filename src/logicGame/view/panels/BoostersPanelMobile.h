#pragma once
#include "logicGame/view/panels/BoostersPanel.h"

// The phone form: a column right of the board in landscape, a row below it in portrait.
class BoostersPanelMobile : public BoostersPanel {
  public:
    // The share of its band that a button may take along the band's short side.
    static constexpr float BAND_SHARE = 0.9f;

    void updateView() override;

    const char* typeName() const override { return "BoostersPanelMobile"; }
};
