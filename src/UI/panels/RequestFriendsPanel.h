#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/elements/ListScrollPanel.h"
#include "UI/elements/friendelements/InviteFriendRenderer.h"

class BaseButton;
class BaseCheckBox;
class Friend;
class SearchPanel;

// The friend picker's body: a search box, the friends as tiles in rows, "send", and off VK a
// "select_all" box. The selection is the friends' own `checked` flags, so it outlives the panel
// until a request goes out. On VK a request reaches one friend only, so there the panel keeps at
// most one friend of its list selected.
//
// "send" hands the selected friends of the whole list (a search does not hide them from it) to the
// social connector, once: until the network has answered, a second tap asks nobody. Once the network has sent
// the request, the request is registered as its type asks and the selection cleared, even when the panel is
// gone by then; a panel still there announces EVENT_SEND_REQUEST {ids: the receivers' social ids, iIds: their
// game-server ids}.
class RequestFriendsPanel : public ListScrollPanel {
  public:
    using IdList = std::vector<std::string>;
    static constexpr const char* EVENT_SEND_REQUEST = "event_send_request";
    // In design pixels.
    static constexpr int WIDTH = 640;
    static constexpr int LIST_TOP = 62, LIST_HEIGHT = 500;
    static constexpr int BOTTOM_GAP = 18;
    static constexpr int TILE_GAP_X = 8, TILE_GAP_Y = 10;
    static constexpr int SELECT_ALL_LABEL_WIDTH = 160, SELECT_ALL_LABEL_HEIGHT = 30;

    RequestFriendsPanel();

    const std::string& requestType() const { return _requestType; }
    void setRequestType(std::string type) { _requestType = std::move(type); }

    // One entry per id, in order (the whole list); then the search box, list and buttons are placed.
    void initFriends(const IdList& socialIds) override;
    // Selects every friend of the whole list and shows it all; nothing on VK.
    void selectAll();
    void send();

    // The social ids of the selected friends of the whole list, in list order.
    IdList selectedIds() const;
    const std::vector<nlohmann::json>& entries() const { return _entries; }
    SearchPanel* searchPanel() const { return _search; }
    BaseButton* sendButton() const { return _send; }
    BaseCheckBox* selectAllBox() const { return _selectAll; }
    std::vector<InviteFriendRenderer*> tiles() const;

    const char* typeName() const override { return "RequestFriendsPanel"; }

  protected:
    std::unique_ptr<platform::Layout> listLayout() const override;
    platform::List::RendererFactory itemClass() const override;
    void onDispose() override;

  private:
    void layoutParts();
    void onSearch();
    void onSelectAllClick();
    void setAll(bool checked);
    void showEntries(std::vector<nlohmann::json> items);
    void refreshTiles();
    void onItemCheck(const InviteFriendRenderer::CheckEvent& e);
    void keepOneSelected();
    void afterSend(const IdList& ids, const IdList& iIds);

    std::string _requestType = "invite";
    std::vector<nlohmann::json> _entries;
    bool _single;           // VK: one friend at a time
    bool _sending = false;  // a request is with the network
    std::shared_ptr<Friend> _selected;
    SearchPanel* _search = nullptr;
    BaseButton* _send = nullptr;
    BaseCheckBox* _selectAll = nullptr;
    platform::Subscription _checkSub, _searchSub;
};
