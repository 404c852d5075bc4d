#pragma once
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "UI/window/BaseWindow.h"

class ChallengeScoreProgress;
class Friend;
class LevelInfoData;
class ProportionTextField;
class User;

// The result of a won challenge: the player's score beside the challenger's, each with a bar that
// rises, once the window has slid in, to its share of the higher score, a filled star on the higher
// (both when equal), and the stake. The challenge shown is the first to the player on the level;
// should it be gone (the list reloaded during the play) or its sender unknown, the challenger's side
// stays empty. Closing it, by OK, the close button or the back key, always runs `onClose`, which
// hands the lobby back to the player.
//
// Params: `curScore`, the run's score; `levelData`, the won level's wrapper (LevelInfoData, shared);
// `onClose`, run when the window starts closing.
class ChallengeResult : public BaseWindow {
  public:
    static constexpr const char* BACKGROUND = "win_bg_1";
    static constexpr const char* PLATE = "no_lives_element_1";
    static constexpr const char* COIN = "coins_icon_4";

    // The bars' lengths in tenths, the player's first: the higher score fills its bar, the lower
    // gets its share less one tenth; 0 or below is an empty bar.
    static std::pair<int, int> barTenths(int mine, int theirs);

    void init(WindowParams params) override;

    const nlohmann::json& challenge() const { return _challenge; }
    const std::shared_ptr<Friend>& challenger() const { return _challenger; }
    ChallengeScoreProgress* myBar() const { return _myBar; }
    ChallengeScoreProgress* theirBar() const { return _theirBar; }
    ProportionTextField* myScoreText() const { return _myScore; }
    ProportionTextField* theirScoreText() const { return _theirScore; }
    ProportionTextField* stakeText() const { return _stake; }
    BaseButton* okButton() const { return _ok; }

    const char* typeName() const override { return "ChallengeResult"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    void onShowComplete() override;
    void handleClose() override;
    void onDispose() override;

  private:
    // One side: the line on top, the photo and the score plate, centred on x.
    ProportionTextField* addColumn(float x, const std::string& top, User* person, int score);

    nlohmann::json _challenge;
    std::shared_ptr<Friend> _challenger;
    int _mine = 0, _theirs = 0;
    ChallengeScoreProgress* _myBar = nullptr;
    ChallengeScoreProgress* _theirBar = nullptr;
    ProportionTextField* _myScore = nullptr;
    ProportionTextField* _theirScore = nullptr;
    ProportionTextField* _stake = nullptr;
    BaseButton* _ok = nullptr;
};
