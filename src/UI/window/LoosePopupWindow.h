#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "UI/window/BaseWindowWithFriends.h"

class LevelWindowTitle;
class LifeNumberIcon;
class SocialConnectPanel;
namespace platform {
class Image;
class TextField;
}  // namespace platform

// The window on the lobby after a lost level: the life it cost, Try again (the level's card once
// more) and Ask for help (the friend picker). Without a social network a sign-in panel stands in
// place of Ask for help until a sign-in through it completes.
//
// Params: `levelData`, the lost level's record (shared).
class LoosePopupWindow : public BaseWindowWithFriends {
  public:
    static constexpr const char* BACKGROUND = "win_bg_1";
    static constexpr const char* AVATAR = "finish_lv_avatar2";
    static constexpr float AVATAR_SCALE = 0.9f;
    static constexpr float AVATAR_SCALE_SIGN_IN = 0.7f;
    static constexpr int TEXT_SIZE = 30;

    void init(WindowParams params) override;

    std::shared_ptr<nlohmann::json> levelData() const;
    LevelWindowTitle* title() const { return _title; }
    LifeNumberIcon* lifeIcon() const { return _life; }
    platform::Image* avatar() const { return _avatar; }
    platform::TextField* text() const { return _text; }
    platform::TextField* orText() const { return _or; }
    BaseButton* askButton() const { return _ask; }
    BaseButton* tryAgainButton() const { return _tryAgain; }
    SocialConnectPanel* signInPanel() const { return _signIn; }

    const char* typeName() const override { return "LoosePopupWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    std::string openSound() const override { return "LvlLoose1"; }
    void handleCloseClick() override;
    void onDispose() override;

  private:
    // Where the text and the picture stand, with the sign-in panel shown or not.
    void layoutBody(bool signInShown);
    void onSignedIn();
    void onTryAgain();
    void onAsk();

    LevelWindowTitle* _title = nullptr;
    LifeNumberIcon* _life = nullptr;
    platform::Image* _avatar = nullptr;
    platform::TextField* _text = nullptr;
    platform::TextField* _or = nullptr;
    BaseButton* _ask = nullptr;
    BaseButton* _tryAgain = nullptr;
    SocialConnectPanel* _signIn = nullptr;
};
