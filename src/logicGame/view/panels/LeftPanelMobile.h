#pragma once
#include "logicGame/view/panels/LeftPanel.h"
#include "platform/display/Geometry.h"

class GameMovesPanelMobile;
class GameScorePanelMobile;
class LobbyMoneyPanel;
class SettingsPanel;
namespace platform {
class ThreeSliceImage;
}

// The side panel beside the board: a column left of it in landscape, a band above it in portrait.
// The coins and the settings take its corners, the central plate carries the moves counter and the
// score panel, and the two task panels take what is left on either side of the plate.
class LeftPanelMobile : public LeftPanel {
  public:
    static constexpr const char* PLATE_TEXTURE = "game_panel_main_bg_center";
    // The plate's ends keep their shape; its middle stretches to the length of the orientation.
    static constexpr float PLATE_ENDS = 20;
    static constexpr float PLATE_LENGTH_FLAT = 440;
    static constexpr float PLATE_LENGTH_UPRIGHT = 410;
    static constexpr float MARGIN = 8;

    void updateView() override;
    void relocaleView() override;

    // Where the task panels go, in the side panel's space, after the last layout.
    const platform::Rect& nencyArea() const { return _nencyArea; }
    const platform::Rect& richieArea() const { return _richieArea; }
    platform::ThreeSliceImage* plate() const { return _plateImage; }
    GameScorePanelMobile* scorePanelMobile() const;
    GameMovesPanelMobile* movesPanelMobile() const;

    const char* typeName() const override { return "LeftPanelMobile"; }

  protected:
    std::unique_ptr<platform::DisplayObjectContainer> makeCoinsPanel() override;
    std::unique_ptr<platform::DisplayObjectContainer> makeSettingsPanel(const LevelInfoData& level) override;
    std::unique_ptr<platform::DisplayObject> makePlate() override;
    std::unique_ptr<GameScorePanel> makeScorePanel(const LevelInfoData& level) override;
    std::unique_ptr<GameMovesPanel> makeMovesPanel(const LevelInfoData& level) override;
    void onDispose() override;

  private:
    void layoutLandscape(float scale);
    void layoutPortrait(float scale);
    void placeTasks();

    platform::ThreeSliceImage* _plateImage = nullptr;
    platform::Rect _nencyArea, _richieArea;
};
