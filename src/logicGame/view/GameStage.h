#pragma once
#include "platform/display/DisplayObjectContainer.h"

class BoostersPanel;
class FieldPanelMobile;
class GameData;
class LeftPanel;

// The view root of the level screen: the board, the side panel beside it and the boosters panel on
// its other side, bottom to top. The board lays itself out first; the other two fill the bands it
// leaves.
class GameStage : public platform::DisplayObjectContainer {
  public:
    explicit GameStage(GameData& model);

    void updateView();
    void relocaleView();
    // Destroys the side panel and the boosters panel.
    void clearView();
    // clearView, then the board; then the view root leaves its parent and is disposed.
    void destroyGame();

    FieldPanelMobile* fieldPanel() const { return _fieldPanel; }
    LeftPanel* leftPanel() const { return _leftPanel; }
    BoostersPanel* boostersPanel() const { return _boostersPanel; }

    const char* typeName() const override { return "GameStage"; }

  protected:
    void onDispose() override;

  private:
    FieldPanelMobile* _fieldPanel = nullptr;
    LeftPanel* _leftPanel = nullptr;
    BoostersPanel* _boostersPanel = nullptr;
};
