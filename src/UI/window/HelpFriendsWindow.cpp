/*
 * Sets up a two-tab window for sending and receiving coins, leaving the tab handling to its base
 * class. Init builds the window, hands over the params and then selects the send tab.
 */
#include "UI/window/HelpFriendsWindow.h"

#include "UI/panels/helppanels/HelpPanelGet.h"
#include "UI/panels/helppanels/HelpPanelSend.h"
#include "managers/Language.h"

std::vector<TabDescriptor> HelpFriendsWindow::tabsConfig() const {
    return {{TAB_SEND, Language::getString("tab_send_coins"), TabButton::SKIN_HELP_TAB,
             TabDescriptor::panel<HelpPanelSend>()},
            {TAB_GET, Language::getString("tab_get_coins"), TabButton::SKIN_HELP_TAB,
             TabDescriptor::panel<HelpPanelGet>()}};
}

void HelpFriendsWindow::createContent() {
    addTabTitle("help_title", TITLE_Y, TITLE_WIDTH, TITLE_HEIGHT);
    // Both panels are centred by the send panel's width, a fixed number, because a panel has no
    // content to measure until its tab is first selected.
    for (const auto& [name, t] : _tabs)
        t.panel->setPosition(float(centredX(float(Dimansion::propValue(HelpPanelSend::WIDTH)))),
                             float(Dimansion::propValue(PANEL_Y)));
}

void HelpFriendsWindow::init(WindowParams params) {
    build();
    BaseWindowWithTabs::init(std::move(params));
    changeTab(tab(TAB_SEND));
}

// Null if the tab's panel is of another type.
HelpPanelSend* HelpFriendsWindow::sendPanel() const {
    return dynamic_cast<HelpPanelSend*>(BaseWindowWithTabs::getPanel(TAB_SEND));
}

HelpPanelGet* HelpFriendsWindow::giftsPanel() const {
    return dynamic_cast<HelpPanelGet*>(BaseWindowWithTabs::getPanel(TAB_GET));
}
