#include "UI/window/HelpFriendsWindow.h"

#include "UI/elements/WndSimpleTitle.h"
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
    auto title = std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT, "");
    title->setName("help_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
    for (const auto& [name, t] : _tabs)
        t.panel->setPosition(float(centredX(float(Dimansion::propValue(HelpPanelSend::WIDTH)))),
                             float(Dimansion::propValue(PANEL_Y)));
}

void HelpFriendsWindow::init(WindowParams params) {
    build();
    BaseWindowWithTabs::init(std::move(params));
    changeTab(tab(TAB_SEND));
}

void HelpFriendsWindow::changeTab(TabButton* t) {
    BaseWindowWithTabs::changeTab(t);
    const ITabPanel* panel = activeTab() ? BaseWindowWithTabs::getPanel(activeTab()->name()) : nullptr;
    if (_title && panel) _title->setText(panel->getTitle());
}

HelpPanelSend* HelpFriendsWindow::sendPanel() const {
    return dynamic_cast<HelpPanelSend*>(BaseWindowWithTabs::getPanel(TAB_SEND));
}

HelpPanelGet* HelpFriendsWindow::giftsPanel() const {
    return dynamic_cast<HelpPanelGet*>(BaseWindowWithTabs::getPanel(TAB_GET));
}

void HelpFriendsWindow::onDispose() {
    _title = nullptr;
    BaseWindowWithTabs::onDispose();
}
