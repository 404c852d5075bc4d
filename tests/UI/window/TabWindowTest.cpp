/*
 * Drives a window with three tabs by simulated taps and stepped time, and checks which panels get
 * built, shown and destroyed, which clicks sound and where the tabs stand. A selection runs from
 * the tap or from the window's init through changeTab to the panel, which counts its own building
 * and destruction in a log shared by the whole file. The fixture empties that log before each
 * test, so counts never carry over. The window must be shown before its tabs and panels are looked
 * up.
 */
#include "UI/window/BaseWindowWithTabs.h"

#include <map>

#include "platform/text/TextField.h"
#include "support/WindowFixture.h"

namespace {

// What happened to every panel, by name.
struct PanelLog {
    std::map<std::string, int> built, destroyed;
};
// The window creates the panels from its tab descriptors, so a test has no panel of its own to
// count with. This log also outlives the window and can be read after closing.
PanelLog panels;

class CountedPanel : public ITabPanel {
  public:
    using ITabPanel::ITabPanel;
    std::string getTitle() const override { return name() + " title"; }
    void initTab() override {
        // The key is the panel's name, such as "tabCoinsPanel", not the tab's "tabCoins".
        ++panels.built[name()];
        _inited = true;
    }
    bool isInited() const override { return _inited; }
    // Counts a panel whose initTab never ran as well, so the two maps of the log may differ.
    void destroyPanel() override {
        ++panels.destroyed[name()];
        ITabPanel::destroyPanel();
    }

  private:
    bool _inited = false;
};

class Shop : public BaseWindowWithTabs {
  public:
    void init(WindowParams params) override {
        BaseWindowWithTabs::init(std::move(params));
        // The base init must come first, as it sets up the tabs looked up here. The value is read
        // from the member _params, because the argument has been moved from by now.
        changeTab(tab(_params.value<std::string>("goto", "tabCoins")));
    }
    using BaseWindowWithTabs::changeTab;
    std::string titleShown;

  protected:
    std::string bgTextureName() const override { return "win_bg_1"; }
    std::vector<TabDescriptor> tabsConfig() const override {
        return {{"tabCoins", "Coins", TabButton::SKIN_SHOP_TAB, TabDescriptor::panel<CountedPanel>()},
                {"tabBoosters", "Boosters", TabButton::SKIN_SHOP_TAB, TabDescriptor::panel<CountedPanel>()},
                {"tabLifes", "Lives", TabButton::SKIN_HELP_TAB, TabDescriptor::panel<CountedPanel>()}};
    }
    // The base call comes first, so that activeTab() is already the new tab when the title is
    // read. With no active tab or no panel the last title stays.
    void changeTab(TabButton* t) override {
        BaseWindowWithTabs::changeTab(t);
        if (ITabPanel* p = activeTab() ? getPanel(activeTab()->name()) : nullptr) titleShown = p->getTitle();
    }
};

class TabWindowTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        panels = {};
    }
    // The tab must be a configured one: getPanel gives null for other names and the result is used
    // unchecked.
    bool shown(Shop* w, const std::string& tab) { return w->getPanel(tab)->visible(); }
};

}  // namespace

TEST_F(TabWindowTest, PanelsAreBuiltOnTheirFirstSelectionOnlyAndAllDestroyedWithTheWindow) {
    auto* w = WindowHelper::show<Shop>({{"goto", "tabBoosters"}});
    d().stepMs(500);
    // Comparing the whole map also proves that the default tab's panel was not built on the way.
    EXPECT_EQ(panels.built, (std::map<std::string, int>{{"tabBoostersPanel", 1}}));
    EXPECT_TRUE(shown(w, "tabBoosters"));
    EXPECT_FALSE(shown(w, "tabCoins"));
    EXPECT_EQ(w->titleShown, "tabBoostersPanel title");

    d().tap(w->tab("tabCoins"));
    d().tap(w->tab("tabBoosters"));
    d().tap(w->tab("tabCoins"));
    // Four selections, counting the one made on opening, have built two panels once each.
    EXPECT_EQ(panels.built, (std::map<std::string, int>{{"tabBoostersPanel", 1}, {"tabCoinsPanel", 1}}));
    EXPECT_TRUE(shown(w, "tabCoins"));
    EXPECT_FALSE(shown(w, "tabBoosters"));
    EXPECT_GE(count("PopUpClickZakladka"), 1);

    w->onCloseClick();
    d().stepMs(400);
    // The third panel was never selected, yet it is destroyed too: panels exist from the start and
    // selection merely fills them.
    EXPECT_EQ(panels.destroyed, (std::map<std::string, int>{
                                    {"tabBoostersPanel", 1}, {"tabCoinsPanel", 1}, {"tabLifesPanel", 1}}));
    EXPECT_EQ(panels.built.count("tabLifesPanel"), 0u) << "never selected, never built";
}

TEST_F(TabWindowTest, TheSelectedTabCannotBeClickedAndTheOthersCan) {
    auto* w = WindowHelper::show<Shop>();
    d().stepMs(500);
    TabButton* coins = w->tab("tabCoins");
    TabButton* boosters = w->tab("tabBoosters");
    EXPECT_TRUE(coins->selected());
    EXPECT_FALSE(coins->touchable());
    EXPECT_EQ(coins->body()->texture().width(), 100);
    EXPECT_TRUE(coins->body()->texture().sameBase(Atlases::getTexture("shop_tab_btn_active")));
    d().tap(coins);
    // Opening the window selected this tab through changeTab as well, so zero also shows that a
    // selection made by code is silent.
    EXPECT_EQ(count("PopUpClickZakladka"), 0);

    d().tap(boosters);
    EXPECT_EQ(w->activeTab(), boosters);
    EXPECT_TRUE(coins->touchable());
    EXPECT_TRUE(coins->body()->texture().sameBase(Atlases::getTexture("shop_tab_btn")));

    // A tab disabled for good keeps its look and takes no click.
    Sounds::stopAll();
    TabButton* lifes = w->tab("tabLifes");
    lifes->setDisabled();
    d().tap(lifes);
    // Deselecting must not bring a disabled tab back to its normal, touchable state.
    lifes->setSelected(false);
    EXPECT_EQ(w->activeTab(), boosters);
    EXPECT_EQ(lifes->state(), platform::Button::State::Disabled);
    EXPECT_EQ(count("PopUpClickZakladka"), 1);
}

TEST_F(TabWindowTest, TheStripRunsLeftToRightCentredOnTheBodysTopEdge) {
    auto* w = WindowHelper::show<Shop>();
    // Positions are read with no time stepped: the strip is laid out as soon as the window is
    // shown.
    EXPECT_FLOAT_EQ(w->tab("tabCoins")->x(), 0);
    EXPECT_FLOAT_EQ(w->tab("tabBoosters")->x(), 100);
    EXPECT_FLOAT_EQ(w->tab("tabLifes")->x(), 200);
    auto* strip = w->tab("tabCoins")->parent();
    // Three tabs of 100 make a strip of 300, which leaves (600 - 300) >> 1 = 150 on its left.
    EXPECT_FLOAT_EQ(strip->x(), float((600 - 300) >> 1));
    EXPECT_FLOAT_EQ(strip->y(), BaseWindowWithTabs::STRIP_Y);
    EXPECT_EQ(w->getPanel("tabCoins")->name(), "tabCoinsPanel");
    EXPECT_EQ(w->getPanel("tabCoins")->parent(), w->res());
    EXPECT_EQ(w->getPanel("nothing"), nullptr);
    // the caption is raised by 3, as tall as the tab, in size 20
    const platform::TextField* caption = w->tab("tabCoins")->labelField();
    ASSERT_TRUE(caption);
    EXPECT_FLOAT_EQ(caption->y(), 5 - 3);
    EXPECT_FLOAT_EQ(caption->boxHeight(), 40);
    EXPECT_FLOAT_EQ(caption->fontSize(), TabButton::LABEL_FONT_SIZE);
    d().stepMs(500);
    // tab windows sit 20 lower
    EXPECT_FLOAT_EQ(w->res()->y(), float((int(960 - w->res()->height()) >> 1) + 20));
}
