#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "UI/window/BaseWindow.h"

class Friend;
class ScoreBeatenUser;
class WndSimpleTitle;
namespace platform {
class Image;
class TextField;
}  // namespace platform

// The notice that the player's new best score on a level has overtaken a friend's: both cards with
// their scores, and Tease, a wall post about it.
//
// Params: `user`, the friend (Friend, shared); `levelData`, the level's record (shared); `onClose`,
// run when the window starts closing.
class ScoreBeatenWindow : public BaseWindow {
  public:
    static constexpr const char* BACKGROUND = "win_bg_3";
    static constexpr const char* PLATE = "passed_element_1";
    static constexpr const char* AVATAR = "finish_lv_avatar3";
    static constexpr float AVATAR_SCALE = 0.9f;
    static constexpr int TITLE_SIZE = 28;

    void init(WindowParams params) override;

    std::shared_ptr<Friend> user() const;
    std::shared_ptr<nlohmann::json> levelData() const;
    WndSimpleTitle* title() const { return _title; }
    platform::TextField* description() const { return _text; }
    ScoreBeatenUser* playerCard() const { return _player; }
    ScoreBeatenUser* friendCard() const { return _friend; }
    BaseButton* teaseButton() const { return _tease; }

    const char* typeName() const override { return "ScoreBeatenWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    std::string openSound() const override { return "ScoreBeatenPopUp1"; }
    void handleClose() override;
    void onDispose() override;

    // What the variants change: the text, whether the cards show scores (else levels), the post.
    virtual std::string descriptionKey() const { return "score_passed_descr_1"; }
    virtual bool withoutScore() const { return false; }
    virtual std::string postingTextKey() const { return "score_beaten_posting_text"; }
    virtual std::string postingPicture() const { return "320_320_point"; }

  private:
    void onTease();

    WndSimpleTitle* _title = nullptr;
    platform::TextField* _text = nullptr;
    ScoreBeatenUser* _player = nullptr;
    ScoreBeatenUser* _friend = nullptr;
    BaseButton* _tease = nullptr;
};
