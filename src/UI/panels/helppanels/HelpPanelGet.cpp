/*
 * Lists what friends sent and accepts it, one tile at a time or all together, on top of the send
 * tab's list, locks and busy flag. Both ways end in take, which asks the server and then lifts the
 * lock or the busy flag and rebuilds the list.
 */
#include "UI/panels/helppanels/HelpPanelGet.h"

#include <functional>

#include "UI/elements/friendelements/GetHelpFriendRenderer.h"
#include "UI/loaders/SimpleLoaderView.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "managers/Requests.h"
#include "net/GiftCommands.h"

namespace {
using json = nlohmann::json;
}  // namespace

std::string HelpPanelGet::getTitle() const {
    return Language::getString("get_gifts");
}

// Only what app friends sent: nobody else can be shown or thanked.
std::vector<json> HelpPanelGet::entries() const {
    std::vector<json> items;
    const json& toMe = Requests::requestsToMe();
    if (!toMe.is_array()) return items;
    for (const json& group : toMe) {
        const std::string sender = Friends::idOf(group, "user_id");
        if (sender.empty() || !Friends::appFriendsObj().contains(sender)) continue;
        // An entry without a count is shown as 1, and one without an internal_id carries null, so
        // neither drops out of the list.
        items.push_back({{"userId", sender},
                         {"type", Friends::idOf(group, "type")},
                         {"count", group.value("count", json(1))},
                         {"internal_id", group.value("internal_id", json())}});
    }
    return items;
}

platform::List::RendererFactory HelpPanelGet::itemClass() const {
    return [locks = HelpFriendRenderer::Locks(_locks)] {
        return std::make_unique<GetHelpFriendRenderer>(locks);
    };
}

void HelpPanelGet::onItem(HelpFriendRenderer* item) {
    auto* tile = dynamic_cast<GetHelpFriendRenderer*>(item);
    // A tile without a key could not be locked against a second click, so it is refused.
    if (!tile || tile->locked() || tile->lockKey().empty()) return;
    const json gift{{"ids", {tile->data().value("internal_id", json())}}, {"type", tile->type()}};
    const std::string key = tile->lockKey();
    // Locked before asking, so that the answer, however soon it comes, finds the key to release.
    lock(key);
    take(json::array({gift}), {key}, false);
}

void HelpPanelGet::onBottom() {
    if (busy() || entries().empty()) return;
    setBusy(true);
    SimpleLoaderView::show(PROCESS_HELP);
    // No keys here: the busy flag, not the tiles' locks, holds off a second group request.
    take(Requests::getMyRequestsToAccept(), {}, true);
}

void HelpPanelGet::take(const json& gifts, const std::vector<std::string>& keys, bool group) {
    const std::function<void()> after = guard([this, keys, group] {
        for (const std::string& key : keys) unlock(key);
        if (group) setBusy(false);
        rebuildList();
    });
    GiftCommands::take(gifts, [group, after] {
        // Kept outside the guarded callback, so the veil is lifted even if the panel has gone
        // before the answer.
        if (group) SimpleLoaderView::hide(PROCESS_HELP);
        after();
    });
}

void HelpPanelGet::onRequestsUpdate() {
    rebuildList();
}
