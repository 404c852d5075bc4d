#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/window/BaseWindowWithFriends.h"
#include "platform/core/Calls.h"

class LevelInfoData;
class LevelWindowTitle;
class SocialConnectPanel;
class WndSimpleTitle;
namespace platform {
class Image;
class TextField;
class Tween;
}  // namespace platform

// "Well Done!" after a won level: the best score, the stars of the best run appearing one by one
// over their empty places, then the chest opening and this run's prizes flying out of it; a wall
// post and a challenge to friends; the friends' ranking beside it. Without a social network a
// sign-in panel stands in place of the message and both buttons until a sign-in through it
// completes.
//
// Params: `curScore`, this run's score; `levelData`, the won level's wrapper (LevelInfoData, shared);
// `chestWins`, this run's prizes (a list of {id, booster_id}); `onClose`, run when the window starts
// closing.
class WinPopupWindow : public BaseWindowWithFriends {
  public:
    static constexpr const char* BACKGROUND = "win_bg_1";
    static constexpr const char* AVATAR = "finish_lv_avatar";
    static constexpr const char* PLATE = "finish_lv_element_1";
    static constexpr const char* WALL_PICTURE = "320_320_level";
    static constexpr int TITLE_SIZE = 40;
    static constexpr double FIRST_STAR_SECONDS = 2;
    static constexpr double NEXT_STAR_SECONDS = 0.8;
    static constexpr double CHEST_SECONDS = 0.8;
    static constexpr double PRIZE_FLY_SECONDS = 1;
    static constexpr double PRIZE_STAGGER_SECONDS = 0.2;
    // An earned star stands this far up and left of its empty place.
    static constexpr int STAR_SHIFT = 3;
    static constexpr int PRIZE_GAP = 5;

    struct AwardText {
        std::string text;
        std::string img;
        float scale = 1;
    };
    // The amount and picture a chest prize shows; none for a prize the table does not know.
    static std::optional<AwardText> getAwardText(const nlohmann::json& prize);

    void init(WindowParams params) override;
    void destroyWindow() override;

    std::shared_ptr<LevelInfoData> levelData() const;
    LevelWindowTitle* title() const { return _title; }
    platform::Image* avatar() const { return _avatar; }
    // The empty star places, in order.
    const std::vector<platform::Image*>& emptyStars() const { return _empty; }
    WndSimpleTitle* wellDone() const { return _wellDone; }
    platform::TextField* scoreLine() const { return _score; }
    BaseButton* shareButton() const { return _share; }
    BaseButton* challengeButton() const { return _challenge; }
    SocialConnectPanel* signInPanel() const { return _signIn; }
    // The earned stars shown so far, in order.
    const std::vector<platform::Image*>& earnedStars() const { return _earned; }
    platform::Image* openChest() const { return _openChest; }
    // The prizes' items, in the order of chestWins (unknown prizes left out).
    const std::vector<platform::DisplayObjectContainer*>& prizes() const { return _prizes; }
    // The star count the window shows: the best run's, within the three places.
    int starCount() const { return _starCount; }

    const char* typeName() const override { return "WinPopupWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    int offsetX() const override;
    std::string openSound() const override { return "PopUpWin3"; }
    void handleClose() override;
    void onShowComplete() override;
    void onDispose() override;

  private:
    void buildContent(const LevelInfoData* level, int best);
    void layoutBody(bool signInShown);
    void onSignedIn();
    void onShare();
    void onChallenge();
    void setChallengeSent();
    void showStar(int index);
    void openChestAndPrizes();
    void stopTimers();

    LevelWindowTitle* _title = nullptr;
    platform::Image* _avatar = nullptr;
    std::vector<platform::Image*> _empty;
    std::vector<platform::Image*> _earned;
    platform::Image* _closedChest = nullptr;
    platform::Image* _openChest = nullptr;
    WndSimpleTitle* _wellDone = nullptr;
    platform::TextField* _score = nullptr;
    platform::Image* _plate = nullptr;
    platform::TextField* _message = nullptr;
    BaseButton* _share = nullptr;
    BaseButton* _challenge = nullptr;
    SocialConnectPanel* _signIn = nullptr;
    std::vector<platform::DisplayObjectContainer*> _prizes;
    std::vector<std::shared_ptr<platform::Tween>> _prizeTweens;
    platform::CallHandle _timer;
    int _starCount = 0;
};
