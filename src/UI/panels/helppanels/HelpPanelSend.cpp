/*
 * Builds the tile list with its bottom button and carries a coin gift from the click to the
 * answer; the gifts tab reuses it with its own entries, tiles and handlers. A tile's click comes
 * through the static dispatcher to onItem, the button's straight to onBottom. Both put the
 * friends' ids in _locks before calling giveCoins, which asks the social network, then the game
 * server, and hands the receivers to afterGift. Every way out of giveCoins has to reach afterGift,
 * or the ids stay locked and the busy flag stays set.
 */
#include "UI/panels/helppanels/HelpPanelSend.h"

#include <algorithm>
#include <functional>

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ListScrollPanel.h"
#include "UI/elements/friendelements/SendHelpFriendRenderer.h"
#include "UI/loaders/SimpleLoaderView.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "managers/Requests.h"
#include "managers/Sounds.h"
#include "net/GiftCommands.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "netuser/User.h"
#include "platform/ui/TiledRowsLayout.h"

namespace {
using json = nlohmann::json;

// Created on first use and shared by all tabs and tiles, so a clear() here reaches the listeners
// of every tab.
platform::EventDispatcher<HelpPanelSend::ItemEvent>& events() {
    static platform::EventDispatcher<HelpPanelSend::ItemEvent> d;
    return d;
}

// A list of tiles in rows whose tile class the tab gives.
class HelpList : public ListScrollPanel {
  public:
    explicit HelpList(platform::List::RendererFactory factory) : _factory(std::move(factory)) {}

    // Shows the items, keeping the scroll where it can.
    void show(std::vector<json> items) {
        createList();
        if (!_friendList || !_listCollection) return;
        _listCollection->setItems(std::move(items));
        // The collection is attached only the first time; later calls just replace its items,
        // which leaves the list's scroll alone.
        if (_friendList->dataProvider() != _listCollection) _friendList->setDataProvider(_listCollection);
    }

  protected:
    std::unique_ptr<platform::Layout> listLayout() const override {
        return std::make_unique<platform::TiledRowsLayout>(
            float(Dimansion::propValue(HelpPanelSend::TILE_GAP_X)),
            float(Dimansion::propValue(HelpPanelSend::TILE_GAP_Y)));
    }
    platform::List::RendererFactory itemClass() const override { return _factory; }

  private:
    platform::List::RendererFactory _factory;
};

}  // namespace

platform::EventDispatcher<HelpPanelSend::ItemEvent>& HelpPanelSend::dispatcher() {
    return events();
}

void HelpPanelSend::reset() {
    events().clear();
}

HelpPanelSend::HelpPanelSend(const std::string& name) : ITabPanel(name) {}

std::string HelpPanelSend::getTitle() const {
    return Language::getString("send_coins");
}

std::vector<json> HelpPanelSend::entries() const {
    std::vector<json> items{{{"userId", InviteFriendRenderer::PLACEHOLDER_ID}}};
    for (const std::string& id : Friends::appFriendIds()) items.push_back({{"userId", id}});
    return items;
}

platform::List::RendererFactory HelpPanelSend::itemClass() const {
    // The factory captures the locks and not the panel, so making a tile never goes through a
    // panel pointer.
    return [locks = HelpFriendRenderer::Locks(_locks)] {
        return std::make_unique<SendHelpFriendRenderer>(locks);
    };
}

void HelpPanelSend::initTab() {
    if (isInited()) return;
    const float w = float(Dimansion::propValue(WIDTH));
    auto list = ListScrollPanel::create<HelpList>(itemClass());
    list->setName(name() + "_list");
    _list = addChild(std::move(list));
    // Sized before the first rebuildList, so the tiles are laid out for the final width.
    if (platform::List* rows = _list->list()) rows->setSize(w, float(Dimansion::propValue(LIST_HEIGHT)));
    rebuildList();

    auto bottom = std::make_unique<BaseButton>(
        Language::getString(bottomKey()), [this] { onBottom(); }, BaseButton::SKIN_GREEN_LONG);
    bottom->setName(bottomKey());
    // Centred and cut to a whole pixel: with w at 640 and a button 251 wide, 194.5 becomes 194.
    bottom->setPosition(float(int((w - bottom->width()) / 2)),
                        float(Dimansion::propValue(LIST_HEIGHT + BOTTOM_GAP)));
    // VK takes one friend a request: no group actions there.
    bottom->setVisible(!SNConnection::isVK());
    _bottom = addChild(std::move(bottom));

    // If another panel already listens to this event, this one takes no clicks. The event is free
    // again once a tab's end has cleared the dispatcher.
    if (!dispatcher().hasListeners(itemEvent()))
        _itemSub = dispatcher().add(itemEvent(), [this](const ItemEvent& e) {
            // Only tiles of this tab's own list.
            if (e.item && _list && e.item->owner() == _list->list()) onItem(e.item);
        });
    _requestsSub = User::dispatcher().add(UserEvent::REQUESTS_UPDATE,
                                          guard([this](const UserEvent&) { onRequestsUpdate(); }));
}

std::vector<HelpFriendRenderer*> HelpPanelSend::tiles() const {
    std::vector<HelpFriendRenderer*> out;
    if (!_list || !_list->list()) return out;
    for (platform::ItemRenderer* r : _list->list()->renderers())
        if (auto* tile = dynamic_cast<HelpFriendRenderer*>(r)) out.push_back(tile);
    return out;
}

void HelpPanelSend::rebuildList() {
    // Before initTab has made the list the cast gives nullptr and nothing is shown.
    if (auto* list = dynamic_cast<HelpList*>(_list)) list->show(entries());
    // Rows that kept their entry are not handed it again, yet what they draw from may have changed.
    refreshTiles();
}

void HelpPanelSend::refreshTiles() {
    for (HelpFriendRenderer* tile : tiles()) tile->refresh();
}

void HelpPanelSend::lock(const std::string& key) {
    _locks->insert(key);
    refreshTiles();
}

// Unlike lock, this does not redraw; the caller must refresh or rebuild once all its keys are
// released.
void HelpPanelSend::unlock(const std::string& key) {
    _locks->erase(key);
}

void HelpPanelSend::onItem(HelpFriendRenderer* item) {
    // The lock key of a send tile serves as the friend's id. It is refused when empty, when a gift
    // is already on its way, or when a coin request to that friend is already recorded.
    const std::string id = item->lockKey();
    if (id.empty() || item->locked() || !Requests::getMyRequestToUser(Requests::TYPE_COIN, id).is_null())
        return;
    lock(id);
    giveCoins({id}, false);
}

void HelpPanelSend::onBottom() {
    if (busy()) return;
    IdList ids = Friends::getFriendIdsToSendRequest(Requests::TYPE_COIN);
    // A friend whose single coin is on its way gets no second one.
    std::erase_if(ids, [this](const std::string& id) { return _locks->contains(id); });
    if (ids.empty()) return;
    setBusy(true);
    SimpleLoaderView::show(PROCESS_HELP);
    // Inserted directly rather than through lock(), so the tiles are redrawn once for the whole
    // group and not once per friend.
    for (const std::string& id : ids) _locks->insert(id);
    refreshTiles();
    giveCoins(ids, true);
}

// Asks the network first and the game server second, since only the network's answer tells who was
// really sent the request. Without a network, or when the request fails, it reports an empty list
// of receivers, which unlocks the tiles without recording a gift.
void HelpPanelSend::giveCoins(const IdList& ids, bool group) {
    // Once asked, the veil is released and the requests recorded even when the tab has gone by then.
    const auto release = [group] {
        if (group) SimpleLoaderView::hide(PROCESS_HELP);
    };
    // Guarded, as it touches the panel; release captures only the group flag and can run without
    // the panel.
    const std::function<void(const IdList&)> after =
        guard([this, ids, group](const IdList& receivers) { afterGift(ids, group, receivers); });
    const std::shared_ptr<ISNConnection>& network = SNConnection::snApi();
    if (SNConnection::isNO() || !network) {
        AppLog::tr("[HelpPanelSend] giveCoins :: no social network to send through; nothing sent");
        release();
        after(IdList{});
        return;
    }
    const auto failed = [release, after] {
        release();
        after(IdList{});
    };
    network->sendRequest(
        Language::getString("text_request_send"), ids, Requests::TYPE_COIN,
        [release, after](const json& answer) {
            // The gift goes to those named in the answer, which may be fewer than were asked.
            const IdList to = SNConnection::receivers(answer);
            GiftCommands::send(Requests::TYPE_COIN, to, false, [release, after, to] {
                release();
                after(to);
            });
        },
        [failed](const json&) { failed(); }, failed);
}

void HelpPanelSend::afterGift(const IdList& asked, bool group, const IdList& receivers) {
    // Everyone asked is unlocked, not just the receivers: if A, B and C were asked and only A and
    // C received, B's tile must be free for another try.
    for (const std::string& id : asked) unlock(id);
    if (group) setBusy(false);
    if (!receivers.empty()) {
        // A group rebuilds the list; a single tile just draws its friend's new state.
        if (group) rebuildList();
        Sounds::playEffect(COIN_SOUND);
    }
    // Needed even when nobody received a coin, because the tiles were last drawn locked and unlock
    // does not redraw them.
    refreshTiles();
}

void HelpPanelSend::onDispose() {
    // Either tab's end silences the tiles' events of both.
    dispatcher().clear();
    _itemSub.reset();
    _requestsSub.reset();
    // Both children are told to shut down while their pointers still hold; after that the null
    // pointers make tiles() come back empty and isInited() false.
    if (_bottom) _bottom->destroyButton();
    if (_list) _list->destroyPanel();
    _bottom = nullptr;
    _list = nullptr;
    ITabPanel::onDispose();
}
