#pragma once
#include <array>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/window/BaseWindowWithFriends.h"

class ImageContainer;
class LevelWindowTitle;
class TasksPanel;
namespace platform {
class TextField;
}

// A level's card: its number, the stars earned and those still to earn with the score each needs,
// whether the level holds a chest, its targets, the best score, the friends' ranking beside it, and
// Start, which has the server take a life and builds the level screen.
//
// Params: `levelData`, the level record (shared); `afterComplete`, opened at the end of the
// after-win sequence.
class LevelInfoWindow : public BaseWindowWithFriends {
  public:
    static constexpr const char* CMD_LEVEL_START = "level/start";
    static constexpr const char* BACKGROUND = "win_bg_1";
    static constexpr const char* AVATAR = "start_lv_avatar";
    static constexpr const char* STAR_EARNED = "finish_lv_star";
    static constexpr const char* STAR_NEEDED = "start_lv_star_need";
    static constexpr const char* CHEST = "finish_lv_star_chest";
    static constexpr const char* NO_CHEST = "start_lv_star_chest";
    static constexpr int OFFSET_X = 20;

    struct StarPlace {
        int x, y;
        float scale;
    };
    // Shared with the win window, so that stars earned there land on these places.
    static constexpr std::array<StarPlace, 3> STARS_COORDS{
        {{140, 70, 0.86f}, {162, 135, 0.92f}, {220, 70, 1}}};
    static constexpr int CHEST_COORDS_X = 300, CHEST_COORDS_Y = 70;

    // With a life left, opens the card while the lobby is the current screen (elsewhere nothing
    // opens); with none, the no-lives window on any screen.
    static void show(std::shared_ptr<nlohmann::json> levelData, bool afterComplete = false);
    // The level can put a chest on the board: it has prizes and a secondary target to unlock them.
    static bool holdsChest(const nlohmann::json& level);
    // The stars of the record's best run, held to the three places.
    static int earnedStars(const nlohmann::json& level);

    void init(WindowParams params) override;

    BaseButton* playButton() const { return _play; }
    LevelWindowTitle* title() const { return _title; }
    const std::vector<ImageContainer*>& stars() const { return _stars; }
    ImageContainer* chest() const { return _chest; }
    TasksPanel* tasksPanel() const { return _tasksPanel; }
    platform::TextField* bestScore() const { return _bestScore; }
    std::shared_ptr<nlohmann::json> levelData() const;

    const char* typeName() const override { return "LevelInfoWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    int offsetX() const override { return OFFSET_X; }
    std::string openSound() const override { return "LvlInfoOpen"; }
    void handleCloseClick() override;
    void onDispose() override;

  private:
    void buildContent(const std::shared_ptr<nlohmann::json>& level);
    void addStars(const nlohmann::json& level);
    void onPlay();

    LevelWindowTitle* _title = nullptr;
    std::vector<ImageContainer*> _stars;
    ImageContainer* _chest = nullptr;
    TasksPanel* _tasksPanel = nullptr;
    platform::TextField* _bestScore = nullptr;
    BaseButton* _play = nullptr;
};
