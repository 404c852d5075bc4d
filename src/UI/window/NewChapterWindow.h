#pragma once
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "UI/window/BaseWindow.h"
#include "managers/StoreBuys.h"

class BuyForCoinsMiddleButton;
class NewChapterFriendItem;
class ProportionTextField;
class SocialConnectPanel;
class WndSimpleTitle;
namespace platform {
class Image;
}

// The window that opens the next chapter: three places for the friends who sent help to open it,
// and either "open" once enough of them have, or the chapter bought for coins. Signed in to no
// network, a sign-in panel stands in for the friends' places; a sign-in through it closes the window.
// Opening (by either button) closes the window first; when the server has opened the chapter, the
// map of the player's new episode is loaded behind the transition loader.
//
// Params: `friends`, the records of the friends who sent help ({user_id, ...}, json); `afterComplete`,
// opened at the end of the after-win sequence.
class NewChapterWindow : public BaseWindow {
  public:
    static constexpr const char* BACKGROUND = "win_bg_1";
    static constexpr const char* PLATE = "start_lv_element_1";
    static constexpr const char* UNLOCK_SOUND = "ContentUnlocked1";
    static constexpr int TITLE_SIZE = 30;
    // The places for friends who sent help, and the helpers it takes to open the chapter for free.
    static constexpr int COUNT_HELPERS = 3;

    // Opens the window, unless the player's chapter is the last one; the window, or nullptr.
    static NewChapterWindow* show(bool afterComplete = false);
    // The chapter's price: the store's first good of the episodes kind, if it sells one.
    static std::optional<StoreBuys::Product> product();

    void init(WindowParams params) override;

    WndSimpleTitle* title() const { return _title; }
    const std::array<NewChapterFriendItem*, COUNT_HELPERS>& slots() const { return _slots; }
    SocialConnectPanel* signInPanel() const { return _signIn; }
    // "open" when enough friends helped, else nullptr.
    BaseButton* openButton() const { return _open; }
    // The buy button when fewer friends helped (and the store sells the chapter), else nullptr.
    BuyForCoinsMiddleButton* buyButton() const { return _buy; }

    const char* typeName() const override { return "NewChapterWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    void handleCloseClick() override;
    void onDispose() override;

  private:
    // The helpers' records as given; an absent or broken list counts as none.
    const nlohmann::json& helpers() const;
    void addFriendSlots();
    void addOffer(int top);
    void centreSignInOffer();
    void onOpen();
    void onBuy();
    // Closes the window, then buys the chapter: at the helpers' price, or for the player's coins.
    void buy(bool byHelpers);
    // Once the server has opened the chapter: the new episode's map behind the transition loader.
    static void enterNextChapter();

    WndSimpleTitle* _title = nullptr;
    ProportionTextField* _text = nullptr;
    platform::Image* _plate = nullptr;
    std::array<NewChapterFriendItem*, COUNT_HELPERS> _slots{};
    SocialConnectPanel* _signIn = nullptr;
    ProportionTextField* _buyText = nullptr;
    BaseButton* _open = nullptr;
    BuyForCoinsMiddleButton* _buy = nullptr;
    std::optional<StoreBuys::Product> _product;
};
