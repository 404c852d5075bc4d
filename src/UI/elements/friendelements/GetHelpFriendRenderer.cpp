/*
 * Turns one request item into a tile's text, name and lock key, reading the item anew on each call
 * so that a reused tile follows its current entry. The base class calls infoText() and lockKey()
 * while it draws an entry, and onAction() on a click.
 */
#include "UI/elements/friendelements/GetHelpFriendRenderer.h"

#include "UI/panels/helppanels/HelpPanelSend.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "managers/Requests.h"
#include "netuser/Friend.h"
#include "utils/ConvertHelper.h"
#include "utils/StringHelper.h"

GetHelpFriendRenderer::GetHelpFriendRenderer(Locks locks)
    : HelpFriendRenderer(BUTTON, BUTTON, BUTTON_SCALE, std::move(locks)) {}

std::string GetHelpFriendRenderer::type() const {
    return Friends::idOf(data(), "type");
}

int GetHelpFriendRenderer::count() const {
    // The object check comes first because value() throws on JSON that is not an object; a missing
    // count goes to the converter as null.
    return ConvertHelper::toInt(data().is_object() ? data().value("count", nlohmann::json())
                                                   : nlohmann::json());
}

std::string GetHelpFriendRenderer::lockKeyOf(const std::string& type, const std::string& userId) {
    // The type is part of the key so that locking one of a sender's two tiles leaves the other
    // usable.
    return type + "/" + userId;
}

std::string GetHelpFriendRenderer::lockKey() const {
    // An empty key makes locked() answer false.
    return user() ? lockKeyOf(type(), user()->userId()) : std::string();
}

std::string GetHelpFriendRenderer::infoText() const {
    const std::string t = type();
    if (t == Requests::TYPE_COIN) {
        const int n = count();
        return std::to_string(n) + " " +
               StringHelper::plural(n, Language::getString("coin"), Language::getString("coins"),
                                    Language::getString("coins5"));
    }
    if (t == Requests::TYPE_EPISODE) return Language::getString("open_episode");
    return {};
}

void GetHelpFriendRenderer::commitData() {
    HelpFriendRenderer::commitData();
    // One sender may have two tiles.
    setName("gift_" + type() + "_" + Friends::idOf(data(), "userId"));
}

void GetHelpFriendRenderer::onAction() {
    // The event carries the tile itself, and the tile can show another entry later, so it stands
    // for the clicked entry only at this moment.
    HelpPanelSend::dispatcher().dispatch(HelpPanelSend::GET_COIN_EVENT, HelpPanelSend::ItemEvent{this});
}
