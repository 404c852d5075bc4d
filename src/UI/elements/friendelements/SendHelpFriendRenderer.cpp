/*
 * Fills in the hooks of HelpFriendRenderer for sending coins; a click is only announced on
 * HelpPanelSend's dispatcher, with this tile as the item.
 */
#include "UI/elements/friendelements/SendHelpFriendRenderer.h"

#include "UI/panels/helppanels/HelpPanelSend.h"
#include "managers/Language.h"
#include "managers/Requests.h"
#include "netuser/Friend.h"

SendHelpFriendRenderer::SendHelpFriendRenderer(Locks locks)
    : HelpFriendRenderer(BUTTON, BUTTON, BUTTON_SCALE, std::move(locks)) {}

// The key is empty for the placeholder or when no friend is set.
std::string SendHelpFriendRenderer::lockKey() const {
    return user() && !isPlaceholder() ? user()->userId() : std::string();
}

std::string SendHelpFriendRenderer::infoText() const {
    return std::to_string(user()->level()) + " " + Language::getString("level");
}

// Allowed while no coin request to this friend is on record.
bool SendHelpFriendRenderer::actionAllowed() const {
    return Requests::getMyRequestToUser(Requests::TYPE_COIN, user()->userId()).is_null();
}

void SendHelpFriendRenderer::onAction() {
    HelpPanelSend::dispatcher().dispatch(HelpPanelSend::SEND_COIN_EVENT, HelpPanelSend::ItemEvent{this});
}
