/*
 * Builds the book's two tab panels and the pair of page buttons, and keeps the buttons in step
 * with whichever panel is shown. A press goes through flip to the active panel, and updateButtons
 * then reads back whether that panel stands on its first or last page. The same refresh follows a
 * tab change and the end of init, because either can change the page in view.
 */
#include "UI/window/ComicsWindow.h"

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/elements/BaseButton.h"
#include "UI/panels/comics/ComicsPanel.h"
#include "UI/panels/comics/ComicsPanelEncyclopedia.h"
#include "managers/Language.h"

std::vector<TabDescriptor> ComicsWindow::tabsConfig() const {
    return {{TAB_COMICS, Language::getString("tab_comics"), TabButton::SKIN_SHOP_TAB,
             TabDescriptor::panel<ComicsPanel>()},
            {TAB_ENCYCLOPEDIA, Language::getString("tab_encyclopedia"), TabButton::SKIN_SHOP_TAB,
             TabDescriptor::panel<ComicsPanelEncyclopedia>()}};
}

int ComicsWindow::pagesLeft() const {
    // The width is divided by the scale to get it in the window's own units, and the 0.01 floor
    // prevents a division by zero. With a body of 800 and a page width of 600 the shift is (800 -
    // 600) / 2 = 100; a body narrower than the pages gives 0, never a negative shift.
    const int body = int(res()->width() / std::max(0.01f, res()->scaleX()));
    return std::max(0, (body - Dimansion::propValue(PAGE_BODY_WIDTH)) / 2);
}

void ComicsWindow::createContent() {
    const int left = pagesLeft();
    // A long caption shrinks to its tab.
    for (const auto& [name, t] : _tabs) t.tab->setLabelFormat({.autoScale = true});
    for (const auto& [name, t] : _tabs) t.panel->setX(t.panel->x() + float(left));
    auto prev = std::make_unique<BaseButton>(
        "", [this] { flip(false); }, Skin{PREV_PAGE}, "", PAGE_SOUND);
    prev->setName(PREV_PAGE);
    _prev = addWndChild(std::move(prev), PREV_X, BUTTONS_Y);
    _prev->setX(_prev->x() + float(left));
    auto next = std::make_unique<BaseButton>(
        "", [this] { flip(true); }, Skin{NEXT_PAGE}, "", PAGE_SOUND);
    next->setName(NEXT_PAGE);
    _next = addWndChild(std::move(next), NEXT_X, BUTTONS_Y);
    _next->setX(_next->x() + float(left));
}

void ComicsWindow::init(WindowParams params) {
    build();
    BaseWindowWithTabs::init(std::move(params));
    std::string name = _params.value<std::string>("goto", TAB_COMICS);
    if (!tab(name)) {
        AppLog::tr("[ComicsWindow] no tab", name, ", the comics tab opens");
        name = TAB_COMICS;
    }
    changeTab(tab(name));
    // The encyclopedia page is set even when `goto` opens the comics tab. The panel may not have
    // been chosen yet, so initPanel comes before gotoPage.
    if (_params.has("levelId"))
        if (auto* book = dynamic_cast<ComicsPanelEncyclopedia*>(getPanel(TAB_ENCYCLOPEDIA))) {
            initPanel(book);
            book->gotoPage(_params.value<int>("levelId", 0));
        }
    updateButtons();
}

ComicsPanel* ComicsWindow::activePanel() const {
    return activeTab() ? dynamic_cast<ComicsPanel*>(getPanel(activeTab()->name())) : nullptr;
}

void ComicsWindow::changeTab(TabButton* t) {
    BaseWindowWithTabs::changeTab(t);
    updateButtons();
}

void ComicsWindow::flip(bool forward) {
    if (ComicsPanel* panel = activePanel()) forward ? panel->nextPage() : panel->prevPage();
    updateButtons();
}

void ComicsWindow::updateButtons() {
    const ComicsPanel* panel = activePanel();
    const auto set = [](BaseButton* b, bool enabled) {
        // The button pointers are null before createContent and again after onDispose.
        if (!b) return;
        b->setButtonState(enabled ? BaseButton::State::Up : BaseButton::State::Disabled);
        b->setTouchable(enabled);
        b->setAlpha(enabled ? 1.f : 0.5f);
    };
    set(_prev, panel && !panel->pageIsFirst());
    set(_next, panel && !panel->pageIsLast());
}

void ComicsWindow::onHideComplete() {
    // The copy keeps `onClose` callable whatever the base call does to the window and its own
    // params.
    const WindowParams params = _params;
    BaseWindowWithTabs::onHideComplete();
    params.call("onClose");
}

void ComicsWindow::onDispose() {
    _prev = nullptr;
    _next = nullptr;
    BaseWindowWithTabs::onDispose();
}
