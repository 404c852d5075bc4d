#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "UI/window/BaseWindow.h"

class LevelInfoData;
class ProportionTextField;
class WndSimpleTitle;

// After a won level the player dares friends to beat the score he has just made: the window shows
// him, the level, the score and the coins such a challenge is played for; "I'm the best" opens the
// friend picker, and once the chosen friends have the challenge the window closes and tells its
// opener. Without anyone chosen it stays open and sends nothing.
//
// Params: `curScore`, the run's score; `levelData`, the won level's wrapper (LevelInfoData, shared);
// `callbackOK`, run once a challenge was sent.
class ChallengeLevelWindow : public BaseWindow {
  public:
    static constexpr const char* BACKGROUND = "win_bg_1";
    static constexpr const char* STRIP = "shop_earn_bg";
    static constexpr const char* COIN = "coins_icon_1";
    static constexpr const char* CMD_SEND = "challenge/send";
    // The prize shown when the level's episode names none.
    static constexpr int DEFAULT_PRIZE = 5;

    void init(WindowParams params) override;

    // The coins shown as the prize of a challenge on the level.
    static std::string prizeText(int levelId);
    // The picker's report: the receivers' game-server ids; none sends nothing.
    void sendChallenge(const nlohmann::json& internalIds);

    WndSimpleTitle* title() const { return _title; }
    ProportionTextField* prizeField() const { return _prize; }
    ProportionTextField* scoreField() const { return _score; }
    BaseButton* bestButton() const { return _best; }

    const char* typeName() const override { return "ChallengeLevelWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.9; }

  private:
    void buildContent(int levelId, int score);
    void openPicker();

    WndSimpleTitle* _title = nullptr;
    ProportionTextField* _prize = nullptr;
    ProportionTextField* _score = nullptr;
    BaseButton* _best = nullptr;
    int _levelId = 0;
    int _curScore = 0;
};
