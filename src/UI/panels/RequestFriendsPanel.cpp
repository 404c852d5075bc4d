#include "UI/panels/RequestFriendsPanel.h"

#include <algorithm>
#include <functional>

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/BaseCheckBox.h"
#include "UI/panels/SearchPanel.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "managers/Requests.h"
#include "net/GiftCommands.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "platform/text/TextField.h"
#include "platform/ui/TiledRowsLayout.h"
#include "utils/StringHelper.h"

namespace {
using json = nlohmann::json;

std::shared_ptr<Friend> friendOf(const json& entry) {
    const std::string id = Friends::idOf(entry, "userId");
    return id.empty() ? nullptr : Friends::getFiendByID(id);
}

}  // namespace

RequestFriendsPanel::RequestFriendsPanel() : _single(SNConnection::isVK()) {
    auto search = std::make_unique<SearchPanel>();
    search->setName("search");
    _searchSub = search->on(SearchPanel::ON_SEARCH, [this](const platform::Event&) { onSearch(); });
    _search = addChild(std::move(search));

    auto sendButton = std::make_unique<BaseButton>(Language::getString("send"), [this] { send(); });
    sendButton->setName("send");
    _send = addChild(std::move(sendButton));

    if (!_single) {
        auto all =
            std::make_unique<BaseCheckBox>(Language::getString("select_all"), [this] { onSelectAllClick(); });
        all->setName("select_all");
        all->setChecked(false);
        all->setLabelBox(SELECT_ALL_LABEL_WIDTH, SELECT_ALL_LABEL_HEIGHT);
        _selectAll = addChild(std::move(all));
    }
    _checkSub = InviteFriendRenderer::dispatcher().add(
        InviteFriendRenderer::FRIEND_ITEM_CHECK,
        [this](const InviteFriendRenderer::CheckEvent& e) { onItemCheck(e); });
}

std::unique_ptr<platform::Layout> RequestFriendsPanel::listLayout() const {
    return std::make_unique<platform::TiledRowsLayout>(float(Dimansion::propValue(TILE_GAP_X)),
                                                       float(Dimansion::propValue(TILE_GAP_Y)));
}

platform::List::RendererFactory RequestFriendsPanel::itemClass() const {
    return [] { return std::make_unique<InviteFriendRenderer>(); };
}

void RequestFriendsPanel::initFriends(const IdList& socialIds) {
    createList();
    for (const std::string& id : socialIds) _entries.push_back({{"userId", id}});
    if (_single) keepOneSelected();
    layoutParts();
    showEntries(_entries);
}

// A friend left selected by an earlier picker of the same list would be sent to beside the new choice,
// and VK sends to the first id only: the player's pick would be lost. The first one stays.
void RequestFriendsPanel::keepOneSelected() {
    _selected.reset();
    for (const json& entry : _entries) {
        const std::shared_ptr<Friend> f = friendOf(entry);
        if (!f || !f->checked() || f == _selected) continue;
        if (_selected)
            f->setChecked(false);
        else
            _selected = f;
    }
}

void RequestFriendsPanel::layoutParts() {
    const float w = float(Dimansion::propValue(WIDTH));
    if (_search) _search->setPosition(float(int((w - _search->width()) / 2)), 0);
    float bottom = float(Dimansion::propValue(LIST_TOP));
    if (_friendList) {
        _friendList->setSize(w, float(Dimansion::propValue(LIST_HEIGHT)));
        _friendList->setPosition(0, bottom);
        bottom += _friendList->viewHeight();
    }
    bottom += float(Dimansion::propValue(BOTTOM_GAP));
    if (_send) _send->setPosition(float(int((w - _send->width()) / 2)), bottom);
    if (_selectAll) {
        const float sendH = _send ? _send->upTexture().height() : 0;
        _selectAll->setPosition(0, bottom + float(int((sendH - _selectAll->upTexture().height()) / 2)));
    }
}

void RequestFriendsPanel::showEntries(std::vector<json> items) {
    if (!_friendList || !_listCollection) return;
    _listCollection->setItems(std::move(items));
    if (_friendList->dataProvider() != _listCollection) _friendList->setDataProvider(_listCollection);
    _friendList->setVerticalScrollPosition(0);
    // Rows that kept their entry are not handed it again, yet its friend's selection may have changed.
    refreshTiles();
}

void RequestFriendsPanel::refreshTiles() {
    for (InviteFriendRenderer* tile : tiles()) tile->refresh();
}

std::vector<InviteFriendRenderer*> RequestFriendsPanel::tiles() const {
    std::vector<InviteFriendRenderer*> out;
    if (!_friendList) return out;
    for (platform::ItemRenderer* r : _friendList->renderers())
        if (auto* tile = dynamic_cast<InviteFriendRenderer*>(r)) out.push_back(tile);
    return out;
}

void RequestFriendsPanel::onSearch() {
    const std::string text = _search ? _search->text() : std::string();
    if (text.empty()) {
        showEntries(_entries);
        return;
    }
    std::vector<json> found;
    for (const json& entry : _entries)
        if (const auto f = friendOf(entry); f && StringHelper::containsIgnoreCase(f->fullName(), text))
            found.push_back(entry);
    showEntries(std::move(found));
}

void RequestFriendsPanel::onSelectAllClick() {
    if (_selectAll) setAll(_selectAll->checked());
}

void RequestFriendsPanel::selectAll() {
    if (_single || !_selectAll) return;
    _selectAll->setChecked(true);
    setAll(true);
}

// Every friend of the list, not only those a search shows; then the whole list shows again, the
// search text staying in its field.
void RequestFriendsPanel::setAll(bool checked) {
    for (const json& entry : _entries)
        if (const auto f = friendOf(entry)) f->setChecked(checked);
    showEntries(_entries);
}

void RequestFriendsPanel::onItemCheck(const InviteFriendRenderer::CheckEvent& e) {
    // Other lists of tiles may be open at the same time; they keep their own choice.
    if (!_single || !e.item || !_friendList || e.item->owner() != _friendList) return;
    const std::shared_ptr<Friend> picked = e.item->user();
    if (_selected && _selected != picked) {
        _selected->setChecked(false);
        for (InviteFriendRenderer* tile : tiles())
            if (tile->user() == _selected) tile->refresh();
    }
    _selected = picked && picked->checked() ? picked : nullptr;
}

RequestFriendsPanel::IdList RequestFriendsPanel::selectedIds() const {
    IdList ids;
    for (const json& entry : _entries) {
        const auto f = friendOf(entry);
        if (f && f->checked() && std::find(ids.begin(), ids.end(), f->userId()) == ids.end())
            ids.push_back(f->userId());
    }
    return ids;
}

void RequestFriendsPanel::send() {
    // A second tap while the network is busy with the first would ask the same friends twice.
    if (_sending) return;
    const IdList ids = selectedIds();
    if (ids.empty()) return;
    const std::shared_ptr<ISNConnection>& network = SNConnection::snApi();
    if (SNConnection::isNO() || !network) {
        AppLog::tr("[RequestFriendsPanel] send :: no social network to send through; nothing sent");
        return;
    }
    const std::string type = _requestType;
    IdList listed;
    listed.reserve(_entries.size());
    for (const json& entry : _entries) listed.push_back(Friends::idOf(entry, "userId"));
    auto announce = guard([this](const IdList& to, const IdList& iIds) { afterSend(to, iIds); });
    // A failed or cancelled request only lets the player send again: the picker stays as it was.
    const std::function<void()> again = guard([this] { _sending = false; });
    _sending = true;
    network->sendRequest(
        Language::getString("text_request_" + type), ids, type,
        [type, listed, announce](const json& answer) mutable {
            const IdList to = SNConnection::receivers(answer);
            const IdList iIds = Friends::getInternalIds(to);
            // Help to open an episode is also the game server's: it tells the receivers. Whatever it
            // answers, the player has asked them now, which the new-chapter window shows.
            if (type == Requests::TYPE_EPISODE) GiftCommands::sendEpisodeHelp(to);
            for (const std::string& id : listed)
                if (const auto f = Friends::getFiendByID(id)) f->setChecked(false);
            announce(to, iIds);
        },
        [again](const json&) { again(); }, again);
}

void RequestFriendsPanel::afterSend(const IdList& ids, const IdList& iIds) {
    _sending = false;
    _selected.reset();
    refreshTiles();
    dispatch(EVENT_SEND_REQUEST, false, {{"ids", ids}, {"iIds", iIds}});
}

void RequestFriendsPanel::onDispose() {
    _checkSub.reset();
    _searchSub.reset();
    if (_search) _search->destroyPanel();
    if (_send) _send->destroyButton();
    if (_selectAll) _selectAll->destroyButton();
    _search = nullptr;
    _send = nullptr;
    _selectAll = nullptr;
    _selected.reset();
    _entries.clear();
    clearPanel();
    ListScrollPanel::onDispose();
}
