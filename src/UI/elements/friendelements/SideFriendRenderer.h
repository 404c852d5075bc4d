#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ItemRenderer.h"

class BaseButton;
class Friend;
class ProportionTextField;
class UserViewWithBoldFrame;

// A row of the friends' ranking on a level: the place, the photo, the first name, the score and the
// coin button that sends that friend a coin. The player's own row is orange and has no coin button.
// The coin button's state is worked out from the row's friend every time the row is given an item,
// and again when a request the row sent is answered, so a reused row never keeps another's state.
//
// Item: {`ind`: the place from 1, `levelId`, `userId`: the friend's network id}; the friend comes
// from the ranking the row was made with.
class SideFriendRenderer : public platform::ItemRenderer {
  public:
    using Ranking = std::shared_ptr<const std::vector<std::shared_ptr<Friend>>>;
    struct Sizes {
        int width, height, place, text, fontSize;
        // The place, photo and texts as far right as the coin button allows.
        bool flushRight;
    };
    static constexpr Sizes WIDE{320, 50, 35, 170, 16, false};
    static constexpr const char* COIN = "coin_icon";
    static constexpr const char* COIN_DISABLED = "coin_icon_disable";
    static constexpr float COIN_SCALE = 0.8f;
    static constexpr float PHOTO_SCALE = 0.9f;
    // Between the place and the photo's frame, and between the frame and the texts.
    static constexpr int PLACE_GAP = 3;
    static constexpr uint32_t OWN_COLOR = 0xFF9A1A;
    static constexpr uint32_t OTHER_COLOR = 0xFFF1A8;

    explicit SideFriendRenderer(Ranking ranking, Sizes sizes = WIDE);

    std::shared_ptr<Friend> user() const { return _friend; }
    bool isOwn() const;
    BaseButton* coinButton() const { return _coin; }
    ProportionTextField* placeField() const { return _place; }
    ProportionTextField* nameField() const { return _name; }
    ProportionTextField* scoreField() const { return _score; }
    UserViewWithBoldFrame* photo() const { return _photo; }

    const char* typeName() const override { return "SideFriendRenderer"; }

  protected:
    void commitData() override;
    void onDispose() override;

  private:
    void refreshCoinButton();
    void setCoinEnabled(bool enabled);
    void onCoinClick();

    Ranking _ranking;
    Sizes _sizes;
    std::shared_ptr<Friend> _friend;
    UserViewWithBoldFrame* _photo = nullptr;
    ProportionTextField* _place = nullptr;
    ProportionTextField* _name = nullptr;
    ProportionTextField* _score = nullptr;
    BaseButton* _coin = nullptr;
    // The receivers of the last coin request the row sent.
    std::vector<std::string> _requestIds;
};
