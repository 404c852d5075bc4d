#pragma once
#include <string>
#include <vector>

#include "UI/window/BaseWindowWithTabs.h"

class HelpPanelGet;
class HelpPanelSend;

// Gifts and help between the player and his friends, for a player signed in to a social network: the
// send tab gives friends a coin each, the gifts tab takes what friends sent or asked of him. It opens
// on the send tab, under the title of the tab shown; a tab is built the first time it is chosen.
//
// Params: none.
class HelpFriendsWindow : public BaseWindowWithTabs {
  public:
    static constexpr const char* TAB_SEND = "tabSend";
    static constexpr const char* TAB_GET = "tabGet";
    static constexpr const char* BACKGROUND = "win_bg_6";
    static constexpr int TITLE_Y = 62, TITLE_WIDTH = 560, TITLE_HEIGHT = 50;
    static constexpr int PANEL_Y = 125;

    void init(WindowParams params) override;

    HelpPanelSend* sendPanel() const;
    HelpPanelGet* giftsPanel() const;

    const char* typeName() const override { return "HelpFriendsWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    std::vector<TabDescriptor> tabsConfig() const override;
    void createContent() override;
};
