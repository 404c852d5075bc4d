/*
 * Builds a strip of tab buttons with one hidden panel each, and switches between them. buildTabs
 * fills the _tabs map from tabsConfig during the base build, and a tap then leads through onTab to
 * changeTab, which swaps the visible panel, initialises it if needed and updates the title. The
 * map links a tab's name to its button and panel until onDispose destroys both.
 */
#include "UI/window/BaseWindowWithTabs.h"

#include "AppLog.h"
#include "UI/elements/WndSimpleTitle.h"
#include "helpers/WindowHelper.h"

void BaseWindowWithTabs::buildTabs() {
    _tabsPlace = _resourceBg->addChild(std::make_unique<platform::DisplayObjectContainer>());
    initTabs();
    // The strip can be centred only now, because its width depends on the tabs just added.
    _tabsPlace->setPosition(float(centredX(_tabsPlace->width())), float(STRIP_Y));
}

void BaseWindowWithTabs::initTabs() {
    for (const TabDescriptor& d : tabsConfig()) addTab(d);
}

void BaseWindowWithTabs::addTab(const TabDescriptor& d) {
    // The name is the map key, so the first tab with a name wins and later ones are skipped.
    if (_tabs.contains(d.name)) {
        AppLog::tr("[BaseWindowWithTabs] a second tab named", d.name, "in", WindowHelper::keyOf(*this));
        return;
    }
    std::unique_ptr<ITabPanel> panel = d.panelClass ? d.panelClass(d.name + "Panel") : nullptr;
    if (!panel) {
        AppLog::tr("[BaseWindowWithTabs] no panel for the tab", d.name);
        return;
    }
    // Tabs run left to right without gaps.
    const float x = _tabsPlace->numChildren() > 0 ? _tabsPlace->width() : 0;
    auto button = std::make_unique<TabButton>(
        d.name, d.label, [this](TabButton* t) { onTab(t); }, d.skin);
    // After two tabs of 120 each, the third starts at 240.
    button->setX(x);
    TabButton* tab = _tabsPlace->addChild(std::move(button));
    panel->setVisible(false);
    _tabs[d.name] = {tab, _resourceBg->addChild(std::move(panel))};
}

void BaseWindowWithTabs::changeTab(TabButton* tab) {
    if (!tab) return;
    const auto it = _tabs.find(tab->name());
    // A button that merely shares a name with a registered tab is ignored.
    if (it == _tabs.end() || it->second.tab != tab) return;
    // Deselecting comes before selecting, so choosing the active tab again leaves it selected and
    // its panel visible.
    if (_activeTab) {
        _activeTab->setSelected(false);
        if (ITabPanel* old = getPanel(_activeTab->name())) old->setVisible(false);
    }
    _activeTab = tab;
    tab->setSelected(true);
    it->second.panel->setVisible(true);
    // The panel is initialised before its title is read, so getTitle can rely on what initTab set
    // up.
    initPanel(it->second.panel);
    if (_title) _title->setText(it->second.panel->getTitle());
}

void BaseWindowWithTabs::addTabTitle(const std::string& name, int y, int width, int height) {
    // The line starts empty and gets its text from the next changeTab.
    auto title = std::make_unique<WndSimpleTitle>(width, height, "");
    title->setName(name);
    _title = addWndChildCenter(std::move(title), y);
}

void BaseWindowWithTabs::initPanel(ITabPanel* panel) {
    if (panel && !panel->isInited()) panel->initTab();
}

TabButton* BaseWindowWithTabs::tab(const std::string& name) const {
    const auto it = _tabs.find(name);
    return it == _tabs.end() ? nullptr : it->second.tab;
}

ITabPanel* BaseWindowWithTabs::getPanel(const std::string& name) const {
    const auto it = _tabs.find(name);
    return it == _tabs.end() ? nullptr : it->second.panel;
}

void BaseWindowWithTabs::onDispose() {
    // Every panel goes through its own disposal, built or not, however the window ends.
    const auto tabs = std::move(_tabs);
    // A moved-from map has no guaranteed content. Clearing it means lookups made while the tabs
    // are being destroyed find nothing.
    _tabs.clear();
    // This runs before the base disposal, while the buttons and panels are still there to be
    // destroyed.
    for (const auto& [name, t] : tabs) {
        t.tab->destroyButton();
        t.panel->destroyPanel();
    }
    _activeTab = nullptr;
    _tabsPlace = nullptr;
    _title = nullptr;
    BaseWindow::onDispose();
}
