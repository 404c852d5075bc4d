/*
 * Builds the game's root layer: it registers itself for overlays, adds MainView, opens the loading
 * screen and, on request, keeps an admin panel above later additions.
 */
#include "Root.h"

#include "UI/MainView.h"
#include "UI/OverlayRoot.h"
#include "UI/elements/ToolTip.h"
#include "UI/panels/AdminPanel.h"

Root::Root(bool adminPanel) {
    _instance = this;
    OverlayRoot::set(this);
    MainView* view = addChild(std::make_unique<MainView>());
    ToolTip::init();
    view->initMainView(MainView::SCREEN_LOADING_GAME);
    if (adminPanel) {
        _adminPanel = addChild(std::make_unique<AdminPanel>());
        _addedSub = on(platform::Event::ADDED, [this](const platform::Event& e) { keepPanelOnTop(e); });
    }
}

void Root::keepPanelOnTop(const platform::Event& e) {
    AdminPanel* panel = _adminPanel.get();
    // An object added deeper than a direct child cannot cover the panel, and the panel's own event
    // needs no move.
    if (!panel || !e.target() || e.target()->parent() != this || e.target() == panel) return;
    setChildIndex(panel, numChildren() - 1);
}

void Root::onDispose() {
    _addedSub.reset();
    ToolTip::reset();
    DisplayObjectContainer::onDispose();
}
