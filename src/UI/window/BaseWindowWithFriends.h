#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "UI/window/BaseWindow.h"
#include "platform/core/Calls.h"

class SideFriendsPanel;

// The level windows that show, beside their body, the ranking of the player's friends on the level.
// The panel hides behind the body while it drops in and then slides out: to the right in landscape,
// downwards in portrait. The body is centred by its background alone, so the panel that sticks out
// does not push it aside.
class BaseWindowWithFriends : public BaseWindow {
  public:
    static constexpr double PANEL_SLIDE_SECONDS = 0.4;
    // Of the panel, the share that stays behind the body in landscape and in portrait.
    static constexpr float BEHIND_LANDSCAPE = 0.1f;
    static constexpr float BEHIND_PORTRAIT = 0.6f;
    static constexpr int HIDDEN_PORTRAIT_GAP = 10;

    // With a social network, puts a new panel for the level at its shown place behind everything
    // else of the body (any panel there was goes); without one, nothing.
    void addFriendsPanel(std::shared_ptr<nlohmann::json> level);
    // Stops the panel's slide and destroys the panel.
    void destroyFriendPanel();
    void destroyWindow() override;
    // The panel is rebuilt for the orientation at its shown place, then the body is centred.
    void updateView() override;

    SideFriendsPanel* friendsPanel() const { return _friendsPanel; }
    // Where the panel stands when out and when behind the body, in the body's units.
    platform::Point shownPlace() const;
    platform::Point hiddenPlace() const;

    const char* typeName() const override { return "BaseWindowWithFriends"; }

  protected:
    int centerPosX() const override;
    int centerPosY() const override;
    void show() override;
    void onShowComplete() override;
    void onDispose() override;

  private:
    void stopPanelSlide();
    platform::Point panelSize() const;

    SideFriendsPanel* _friendsPanel = nullptr;
    std::shared_ptr<platform::Tween> _panelTween;
};
