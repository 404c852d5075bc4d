#pragma once
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "UI/window/AvatarWindow.h"
#include "managers/StoreBuys.h"

class BaseButton;
class BuyForCoinsMiddleButton;
class ProportionTextField;
class TasksPanel;
class WndSimpleTitle;

// The window that opens when a level's moves or seconds have run out: the targets reached so far,
// an offer of more moves (or seconds) for coins, the same free once for inviting friends, and
// losing at once. After a barrel went off (`counters`) losing is the only choice. It has no close
// button, and every way out but a purchase or the bonus loses the level, the back key included.
//
// Params: `levelData` (the level record), `counters` (bool: a barrel's fuse ran out).
class OutOfWindow : public AvatarWindow {
  public:
    static constexpr const char* AVATAR = "finish_lv_avatar";
    static constexpr int TITLE_SIZE = 40;
    // What the friend picker reports after an invitation went out: the receivers' ids, a list that
    // may be empty, or null when the network did not say.
    using OnSendRequest = std::function<void(const nlohmann::json& receivers)>;

    void init(WindowParams params) override;
    void destroyWindow() override;

    bool counters() const { return _counters; }
    WndSimpleTitle* title() const { return _title; }
    TasksPanel* tasksPanel() const { return _tasksPanel; }
    ProportionTextField* offer() const { return _offer; }
    BuyForCoinsMiddleButton* buyButton() const { return _buy; }
    BaseButton* bonusButton() const { return _bonus; }
    BaseButton* looseButton() const { return _loose; }
    const std::optional<StoreBuys::Product>& product() const { return _product; }

    const char* typeName() const override { return "OutOfWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_2"; }
    double viewParam() const override { return 1.5; }
    std::string avatarTexture() const override { return AVATAR; }
    void addBtnClose() override {}
    // The back key loses, as the lose button does.
    void handleCloseClick() override;
    void onDispose() override;

  private:
    void onBuy();
    void onBonus();
    void onInvited(const nlohmann::json& receivers);
    void showBonusTaken();
    // The product's moves or seconds go to the level, and the window leaves without a loss.
    void grant();
    void onLoose();
    void loose();

    bool _counters = false;
    std::optional<StoreBuys::Product> _product;
    WndSimpleTitle* _title = nullptr;
    TasksPanel* _tasksPanel = nullptr;
    ProportionTextField* _offer = nullptr;
    BuyForCoinsMiddleButton* _buy = nullptr;
    BaseButton* _bonus = nullptr;
    ProportionTextField* _or = nullptr;
    BaseButton* _loose = nullptr;
    bool _granted = false;
};
