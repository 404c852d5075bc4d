#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UI/elements/TabButton.h"
#include "UI/window/BaseWindow.h"
#include "UI/window/ITabPanel.h"

class WndSimpleTitle;

// One tab of a tab window: its key, its translated caption, its skin and how to make its panel
// (given the tab's name + "Panel").
struct TabDescriptor {
    using PanelClass = std::function<std::unique_ptr<ITabPanel>(const std::string& panelName)>;

    std::string name;
    std::string label;
    Skin skin = TabButton::SKIN_SHOP_TAB;
    PanelClass panelClass;

    template <class Panel>
    static PanelClass panel() {
        return [](const std::string& panelName) { return std::make_unique<Panel>(panelName); };
    }
};

// A window with a strip of tabs riding on the background's top edge and one panel per tab. The base
// selects no tab: a tab window selects its first one (or the one its params name under `goto`) in its
// init, after the base init. A panel is built on its first selection; every panel is destroyed with
// the window.
class BaseWindowWithTabs : public BaseWindow {
  public:
    static constexpr int STRIP_Y = -3;

    TabButton* activeTab() const { return _activeTab; }
    TabButton* tab(const std::string& name) const;
    ITabPanel* getPanel(const std::string& name) const;
    // The title line that shows the active panel's title, when the window has one.
    WndSimpleTitle* title() const { return _title; }

    const char* typeName() const override { return "BaseWindowWithTabs"; }

  protected:
    struct Tab {
        TabButton* tab;
        ITabPanel* panel;
    };

    int offsetY() const override { return 20; }
    virtual std::vector<TabDescriptor> tabsConfig() const { return {}; }
    virtual void initTabs();
    virtual void addTab(const TabDescriptor& descriptor);
    // Also shows the new panel's title in the title line, when there is one.
    virtual void changeTab(TabButton* tab);
    // A title line across the body at y, in createContent, that follows the active panel.
    void addTabTitle(const std::string& name, int y, int width, int height);
    virtual void initPanel(ITabPanel* panel);
    void onTab(TabButton* tab) { changeTab(tab); }

    void buildTabs() final;
    void onDispose() override;

    std::map<std::string, Tab> _tabs;
    TabButton* _activeTab = nullptr;
    platform::DisplayObjectContainer* _tabsPlace = nullptr;
    WndSimpleTitle* _title = nullptr;
};
