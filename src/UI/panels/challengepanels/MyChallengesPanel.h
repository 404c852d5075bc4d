#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/panels/shoppanels/BaseWindowTab.h"

class BaseButton;
class MyChallengeFriendItem;
class ProportionTextField;
class VScrollPanel;

// The player's own challenges, one a page: his score, the level, the stake, what the receivers who
// lost have won him so far, each receiver's result, and buttons to take the winnings or switch the
// challenge off. Either ends the challenge here, whatever the server answers, and the first page
// shows again.
class MyChallengesPanel : public BaseWindowTab {
  public:
    static constexpr const char* BACKGROUND = "shop_panel_booster_item_bg";
    static constexpr const char* COIN = "coins_icon_4";
    static constexpr const char* CMD_TAKE = "challenge/take";
    static constexpr const char* CMD_DELETE = "challenge/delete";
    static constexpr float PAGE_BUTTON_SCALE = 0.7f;
    static constexpr const char* PAGE_SOUND = "ClickComicsNext";

    using BaseWindowTab::BaseWindowTab;

    std::string getTitle() const override;
    void initTab() override;
    bool isInited() const override { return _inited; }
    // The current page again from the held challenges; the first when the current one is gone.
    void updateChallenge();
    void prevPage();
    void nextPage();
    bool pageIsFirst() const { return _page == 0; }
    bool pageIsLast() const;

    // The stake times the receivers who lost.
    static int winnings(const nlohmann::json& challenge);

    int page() const { return _page; }
    const std::vector<MyChallengeFriendItem*>& receivers() const { return _receivers; }
    ProportionTextField* emptyText() const { return _empty; }
    ProportionTextField* winningsText() const { return _winnings; }
    BaseButton* prevButton() const { return _prev; }
    BaseButton* nextButton() const { return _next; }
    BaseButton* takeButton() const { return _take; }
    BaseButton* turnOffButton() const { return _turnOff; }

    const char* typeName() const override { return "MyChallengesPanel"; }

  protected:
    void onDispose() override;

  private:
    void clearPage();
    void buildPage(const nlohmann::json& challenge);
    void buildPageButtons();
    // take or delete: the challenge leaves the list on any answer.
    void settle(const char* cmd);

    int _page = 0;
    platform::DisplayObjectContainer* _content = nullptr;
    VScrollPanel* _scroll = nullptr;
    std::vector<MyChallengeFriendItem*> _receivers;
    ProportionTextField* _empty = nullptr;
    ProportionTextField* _winnings = nullptr;
    BaseButton* _prev = nullptr;
    BaseButton* _next = nullptr;
    BaseButton* _take = nullptr;
    BaseButton* _turnOff = nullptr;
};
