#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "UI/window/StandInWindow.h"

// A level's card, in its minimal form until the full card comes: the level's number and "play",
// which starts the level. It opens from a level button of the map.
//
// Params: `levelData`, the level record (shared); `afterComplete`, opened at the end of the
// after-win sequence.
class LevelInfoWindow : public StandInWindow {
  public:
    static constexpr const char* CMD_LEVEL_START = "level/start";

    // With a life left, opens the card while the lobby is the current screen (elsewhere nothing
    // opens); with none, the no-lives window on any screen.
    static void show(std::shared_ptr<nlohmann::json> levelData, bool afterComplete = false);

    BaseButton* playButton() const { return _play; }
    std::shared_ptr<nlohmann::json> levelData() const;

    const char* typeName() const override { return "LevelInfoWindow"; }

  protected:
    std::string titleText() const override;
    void createStandInContent() override;

  private:
    void onPlay();

    BaseButton* _play = nullptr;
};
