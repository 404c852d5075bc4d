#pragma once
#include <string>
#include <vector>

#include "UI/panels/helppanels/HelpPanelSend.h"

// The gifts tab of the help window: what app friends sent the player or asked of him, one tile per
// sender and type (coins with their count, a plea to help open an episode), each with "accept";
// under the list, off VK, "get_from_all". Accepting is "gifts/take" alone; once answered the accepted
// requests leave the list and the lobby's badge. Nothing but the game server's answer brings the
// coins.
class HelpPanelGet : public HelpPanelSend {
  public:
    using HelpPanelSend::HelpPanelSend;

    std::string getTitle() const override;

    const char* typeName() const override { return "HelpPanelGet"; }

  protected:
    std::vector<nlohmann::json> entries() const override;
    platform::List::RendererFactory itemClass() const override;
    const char* itemEvent() const override { return GET_COIN_EVENT; }
    std::string bottomKey() const override { return "get_from_all"; }
    void onItem(HelpFriendRenderer* item) override;
    void onBottom() override;
    void onRequestsUpdate() override;

  private:
    void take(const nlohmann::json& gifts, const std::vector<std::string>& keys, bool group);
};
