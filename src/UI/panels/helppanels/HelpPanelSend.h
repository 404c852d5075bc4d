#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/window/ITabPanel.h"
#include "platform/core/EventDispatcher.h"
#include "platform/ui/List.h"

class BaseButton;
class HelpFriendRenderer;
class InviteFriendRenderer;
class ListScrollPanel;

// The send tab of the help window: the invitation tile, then the app friends, each with a button that
// gives him one coin; under the list, off VK, "send_to_all" for every friend not given one yet.
//
// A coin is a social request of type "coin" and then "gifts/send"; once the game server has answered,
// the player's requests are recorded and the friends' buttons grey. A tile waits locked meanwhile,
// by its friend's id, so a tile reused for somebody else while the answer is out draws that friend
// as he is; a group send holds the veil "process_help" until its answer.
//
// The tiles announce their clicks on the static dispatcher; each tab listens to its own event, the
// first one to be built for it, and the end of either tab silences both events.
class HelpPanelSend : public ITabPanel {
  public:
    using IdList = std::vector<std::string>;
    static constexpr const char* SEND_COIN_EVENT = "send_coin_event";
    static constexpr const char* GET_COIN_EVENT = "get_coin_event";
    static constexpr const char* PROCESS_HELP = "process_help";
    static constexpr const char* COIN_SOUND = "CoinSend1";
    // In design pixels.
    static constexpr int WIDTH = 640, LIST_HEIGHT = 500, BOTTOM_GAP = 18;
    static constexpr int TILE_GAP_X = 8, TILE_GAP_Y = 10;

    struct ItemEvent {
        HelpFriendRenderer* item;
    };
    static platform::EventDispatcher<ItemEvent>& dispatcher();
    static void reset();  // drops every listener; for tests

    explicit HelpPanelSend(const std::string& name);

    std::string getTitle() const override;
    // The list and the bottom button; once.
    void initTab() override;
    // Built once its bottom button exists.
    bool isInited() const override { return _bottom != nullptr; }

    ListScrollPanel* listPanel() const { return _list; }
    BaseButton* bottomButton() const { return _bottom; }
    std::vector<HelpFriendRenderer*> tiles() const;
    // The keys of the entries waiting for an answer.
    const std::set<std::string>& locks() const { return *_locks; }

    const char* typeName() const override { return "HelpPanelSend"; }

  protected:
    // What the list shows, from the current friends and requests.
    virtual std::vector<nlohmann::json> entries() const;
    virtual platform::List::RendererFactory itemClass() const;
    virtual const char* itemEvent() const { return SEND_COIN_EVENT; }
    virtual std::string bottomKey() const { return "send_to_all"; }
    virtual void onItem(HelpFriendRenderer* item);
    virtual void onBottom();
    virtual void onRequestsUpdate() { refreshTiles(); }

    // The list anew from entries().
    void rebuildList();
    // The tiles in view draw their entries again (requests and locks change under them).
    void refreshTiles();
    void lock(const std::string& key);
    void unlock(const std::string& key);
    bool busy() const { return _busy; }
    void setBusy(bool busy) { _busy = busy; }

    std::shared_ptr<std::set<std::string>> _locks = std::make_shared<std::set<std::string>>();

    void onDispose() override;

  private:
    // The social request, then "gifts/send"; a group holds the veil throughout.
    void giveCoins(const IdList& ids, bool group);
    void afterGift(const IdList& asked, bool group, const IdList& receivers);

    ListScrollPanel* _list = nullptr;
    BaseButton* _bottom = nullptr;
    bool _busy = false;  // a group action waits for its answer
    platform::Subscription _itemSub, _requestsSub;
};
