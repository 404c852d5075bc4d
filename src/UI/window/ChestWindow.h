#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/window/BaseWindow.h"
#include "platform/core/Calls.h"
#include "platform/display/Borrowed.h"

class BaseCheckBox;
class ChestWindowButton;
class ChestWindowDailyBtn;
class PopupScore;
class ProportionTextField;
class WndSimpleTitle;
namespace platform {
class Image;
}

// The daily chest: three closed chests of which the player picks one and takes it once a day, the
// five-day streak under them, and a box that invites friends for more. The game server decides every
// amount ("me/bonus"); the window shows what the answer grants, flies the coins to the lobby's coin
// counter and then opens the two other chests to show what they held.
//
// Everything that waits (the reveal, the openings, the sparkles) and every flying coin belongs to the
// window: closing it stops them all. It reads the player's `bonusReady` when it is built and after
// the answer, not in between.
//
// Params: none.
class ChestWindow : public BaseWindow {
  public:
    static constexpr const char* BACKGROUND = "win_bg_1";
    static constexpr const char* COIN = "coin_icon";
    // The coins the day buttons show; the grants are the server's.
    static constexpr std::array<int, 5> DAILY_CONFIG{1, 2, 5, 10, 50};
    static constexpr int COINS_FOR_FRIENDS = 1;
    // What the other chests may show; the last is the mega prize.
    static constexpr std::array<int, 6> PRIZES{1, 3, 5, 10, 20, 50};
    static constexpr int MEGA_PRIZE = 50;
    static constexpr double REVEAL_SECONDS = 1;
    static constexpr double FLY_SECONDS = 1;
    static constexpr int POPUP_COLOUR = 10;
    static constexpr int DAY_GAP = 80;
    static constexpr float DAY_SCALE = 0.8f;
    static constexpr float CHEST_SCALE = 0.72f;
    static constexpr float FADED_ALPHA = 0.5f;

    // The prize the reveal leaves out of the other chests: the answer's `bonus` when it is one of the
    // prizes, else the chosen chest's own `random_bonus`.
    static int playersPrize(const nlohmann::json& answer);

    void destroyWindow() override;

    const std::vector<ChestWindowButton*>& chests() const { return _chests; }
    ChestWindowButton* chosen() const { return _chosen; }
    const std::vector<ChestWindowDailyBtn*>& dayButtons() const { return _days; }
    ProportionTextField* streakText() const { return _text; }
    BaseButton* getButton() const { return _get; }
    BaseCheckBox* inviteBox() const { return _invite; }
    // The coins on their way to the counter, and the popups of the amounts, while they last.
    std::vector<platform::Image*> flyingCoins() const;
    std::vector<PopupScore*> popups() const;
    // The chests still to open in the reveal.
    size_t pendingOpenings() const;

    const char* typeName() const override { return "ChestWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    std::string openSound() const override;
    void createContent() override;
    void handleClose() override;
    void onDispose() override;

  private:
    void onChoose(ChestWindowButton* chest);
    void onGet();
    void onInvited(const nlohmann::json& receivers);
    void askBonus(bool invite);
    void onAnswer(const nlohmann::json& answer);
    void buildDayRow();
    void clearDayRow();
    void showGet();
    void showInvite();
    // A popup of the amount at the centre of the source's face and a coin flying from there; nothing
    // for no coins.
    void grant(int amount, BaseButton* source);
    void flyCoin(platform::Point from);
    void startReveal(int playersPrize);
    void stopAll();

    int _bonusReady = 0;
    bool _hadDayRow = false;
    bool _asking = false;
    WndSimpleTitle* _title = nullptr;
    ProportionTextField* _description = nullptr;
    ProportionTextField* _text = nullptr;
    std::vector<ChestWindowButton*> _chests;
    ChestWindowButton* _chosen = nullptr;
    std::vector<ChestWindowDailyBtn*> _days;
    BaseButton* _get = nullptr;
    BaseCheckBox* _invite = nullptr;
    std::vector<platform::Borrowed<platform::Image>> _coins;
    std::vector<platform::Borrowed<PopupScore>> _popups;
    platform::CallHandle _reveal;
    std::vector<platform::CallHandle> _openings;
};
