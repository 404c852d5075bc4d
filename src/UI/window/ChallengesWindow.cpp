/*
 * Shows the player's and his friends' challenges on two tabs and refreshes them from the server.
 * The open window is known through a static pointer set on construction, and a reload's answer
 * looks it up there instead of holding on to the window that asked.
 */
#include "UI/window/ChallengesWindow.h"

#include "UI/panels/challengepanels/ActiveChallengesPanel.h"
#include "UI/panels/challengepanels/MyChallengesPanel.h"
#include "managers/Challenges.h"
#include "managers/Language.h"

namespace {
constexpr int TITLE_Y = 62;
constexpr int TITLE_WIDTH = 560;
constexpr int TITLE_HEIGHT = 50;
}  // namespace

ChallengesWindow::ChallengesWindow() {
    _instance = this;
}

void ChallengesWindow::reset() {
    _instance = nullptr;
    _hold.cancel();
    _hold = {};
}

std::vector<TabDescriptor> ChallengesWindow::tabsConfig() const {
    return {{TAB_ACTIVE, Language::getString("tab_active_challenges"), TabButton::SKIN_SHOP_TAB,
             TabDescriptor::panel<ActiveChallengesPanel>()},
            {TAB_MY, Language::getString("tab_my_challenges"), TabButton::SKIN_SHOP_TAB,
             TabDescriptor::panel<MyChallengesPanel>()}};
}

void ChallengesWindow::createContent() {
    addTabTitle("challenges_title", TITLE_Y, TITLE_WIDTH, TITLE_HEIGHT);
    for (const auto& [name, t] : _tabs) t.panel->setPosition(0, float(Dimansion::propValue(PANEL_Y)));
}

void ChallengesWindow::init(WindowParams params) {
    build();
    BaseWindowWithTabs::init(std::move(params));
    changeTab(tab(TAB_ACTIVE));
    reload();
}

void ChallengesWindow::reload() {
    // The hold starts with the answer, not with the request, so a call made while an earlier one
    // is unanswered still goes out.
    if (_hold.pending()) return;
    Challenges::load([] {
        if (ChallengesWindow* w = _instance) {
            // A panel not yet initialised is skipped, as it has nothing built to refresh.
            if (auto* active = dynamic_cast<ActiveChallengesPanel*>(w->getPanel(TAB_ACTIVE));
                active && active->isInited())
                active->updateChallenges();
            if (auto* my = dynamic_cast<MyChallengesPanel*>(w->getPanel(TAB_MY)); my && my->isInited())
                my->updateChallenge();
        }
        _hold.cancel();
        // The delayed call does nothing; only its pending state counts.
        _hold = platform::Clocks::global().delayedCall(RELOAD_HOLD_SECONDS, [] {});
    });
}

void ChallengesWindow::onDispose() {
    // A newer window may have registered already, and its pointer must survive this one's
    // disposal.
    if (_instance == this) _instance = nullptr;
    BaseWindowWithTabs::onDispose();
}
