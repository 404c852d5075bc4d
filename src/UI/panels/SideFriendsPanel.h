#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"

class BaseButton;
class BottomSideFriendPanel;
class ProportionTextField;
namespace platform {
class Image;
}

// The ranking of the player's friends on a level beside a level window: a tray with the title, the
// list (to the right of the window in landscape, under it in portrait) and the invite button.
class SideFriendsPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BACKGROUND = "friends_side_bg";
    static constexpr float PORTRAIT_STRETCH = 1.5f;
    static constexpr int TITLE_SIZE = 16;
    static constexpr int TITLE_X = 56, TITLE_Y = 5, TITLE_HEIGHT = 26;
    static constexpr int LIST_GAP = 10, LIST_SHORTER = 50, PORTRAIT_LIST_HEIGHT = 120;
    static constexpr float TITLE_PORTRAIT_AT = 0.6f;

    // The level record; its `id` is read.
    explicit SideFriendsPanel(std::shared_ptr<nlohmann::json> level);

    // Builds the panel anew for the current orientation and fills the list.
    void updateView();
    void destroyPanel() { dispose(); }

    static bool landscape();
    platform::Image* background() const { return _bg; }
    ProportionTextField* title() const { return _title; }
    BottomSideFriendPanel* list() const { return _list; }
    BaseButton* inviteButton() const { return _invite; }

    const char* typeName() const override { return "SideFriendsPanel"; }

  protected:
    void onDispose() override;

  private:
    void clear();

    std::shared_ptr<nlohmann::json> _level;
    platform::Image* _bg = nullptr;
    ProportionTextField* _title = nullptr;
    BottomSideFriendPanel* _list = nullptr;
    BaseButton* _invite = nullptr;
};
