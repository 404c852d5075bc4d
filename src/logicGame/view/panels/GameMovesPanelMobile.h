#pragma once
#include "logicGame/view/panels/GameMovesPanel.h"
#include "platform/display/Geometry.h"

// The moves counter of the side panel: its title ("moves", or "times" on a timed level) over the
// count, at the head of the central plate.
class GameMovesPanelMobile : public GameMovesPanel {
  public:
    static constexpr int TITLE_WIDTH = 110;
    static constexpr int TITLE_HEIGHT = 30;
    static constexpr int TITLE_SIZE = 22;

    explicit GameMovesPanelMobile(const LevelInfoData& level);

    // Places title and count against the side panel's plate (in the parent's space, at the plate's
    // scale), the plate lying flat or turned upright.
    void updateView(const platform::Rect& plate, float scale, bool upright);
    void relocaleView() override;

    ProportionTextField* titleField() const { return _title; }

    const char* typeName() const override { return "GameMovesPanelMobile"; }

  protected:
    void onDispose() override;

  private:
    bool _timed = false;
    ProportionTextField* _title = nullptr;
};
