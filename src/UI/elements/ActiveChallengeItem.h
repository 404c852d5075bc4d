#pragma once
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"

class BaseButton;
class Friend;
class ProportionTextField;
class UserViewWithBoldFrame;

// One friend's challenge to the player: who sent it, the score to beat, the level, the stake, and
// Start while the player may try a challenge (else a disabled wait button, read when the row is made).
// Start hands the row to the panel, which plays it.
class ActiveChallengeItem : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BACKGROUND = "shop_panel_coins_item_bg";
    static constexpr const char* COIN = "coins_icon_1";

    using OnPlay = std::function<void(ActiveChallengeItem&)>;

    ActiveChallengeItem(nlohmann::json challenge, std::shared_ptr<Friend> sender, OnPlay onPlay);

    const nlohmann::json& challenge() const { return _challenge; }
    const std::shared_ptr<Friend>& sender() const { return _sender; }
    BaseButton* playButton() const { return _play; }
    ProportionTextField* scoreText() const { return _score; }
    ProportionTextField* stakeText() const { return _stake; }

    void destroyItem() { dispose(); }

    const char* typeName() const override { return "ActiveChallengeItem"; }

  protected:
    void onDispose() override;

  private:
    nlohmann::json _challenge;
    std::shared_ptr<Friend> _sender;
    OnPlay _onPlay;
    UserViewWithBoldFrame* _photo = nullptr;
    ProportionTextField* _score = nullptr;
    ProportionTextField* _stake = nullptr;
    BaseButton* _play = nullptr;
};
