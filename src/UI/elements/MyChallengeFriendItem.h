#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"

class Friend;
class ProportionTextField;
class UserViewWithBoldFrame;
namespace platform {
class Image;
}

// One receiver of the player's challenge: photo, first name and his score on the level, red with a
// down arrow when he lost, green with an up arrow when he won, grey while he has not played.
class MyChallengeFriendItem : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BACKGROUND = "shop_panel_coins_item_bg";
    static constexpr const char* ARROW_DOWN = "red_arrow_down";
    static constexpr const char* ARROW_UP = "green_arrow_up";
    static constexpr uint32_t COLOR_LOOSE = 0xAA0000;
    static constexpr uint32_t COLOR_WIN = 0x00AA00;
    static constexpr uint32_t COLOR_NONE = 0x222222;
    static constexpr int WIDTH = 520;

    // entry: {user_id, uid, winner_score, status}.
    MyChallengeFriendItem(const nlohmann::json& entry, std::shared_ptr<Friend> receiver);

    // The colour and arrow of a receiver's status; arrow empty when it shows none.
    struct Look {
        uint32_t color;
        const char* arrow;
    };
    static Look lookOf(const std::string& status);

    const std::shared_ptr<Friend>& receiver() const { return _receiver; }
    ProportionTextField* scoreText() const { return _score; }
    platform::Image* arrow() const { return _arrow; }

    const char* typeName() const override { return "MyChallengeFriendItem"; }

  protected:
    void onDispose() override;

  private:
    std::shared_ptr<Friend> _receiver;
    UserViewWithBoldFrame* _photo = nullptr;
    ProportionTextField* _score = nullptr;
    platform::Image* _arrow = nullptr;
};
