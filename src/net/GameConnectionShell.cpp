/*
 * Passes what the game-server client asks straight to the running game's global objects and keeps
 * no state; closing the connection-lost window and the return online stay with the base class.
 */
#include "net/GameConnectionShell.h"

#include "Match3.h"
#include "UI/MainView.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/loaders/SimpleLoaderView.h"

User* GameConnectionShell::player() {
    return &Match3::user();
}

void GameConnectionShell::showLoader(const std::string& key) {
    SimpleLoaderView::show(key);
}

void GameConnectionShell::hideLoader(const std::string& key) {
    SimpleLoaderView::hide(key);
}

bool GameConnectionShell::isScreenGame() {
    // Without a main view, no level counts as being played.
    MainView* view = MainView::instance();
    return view && view->isScreenGame();
}

void GameConnectionShell::showTransitionLoader(std::function<void()> onShown) {
    InGameLoaderAnimation::show(std::move(onShown));
}

void GameConnectionShell::hideTransitionLoader() {
    InGameLoaderAnimation::hide();
}

void GameConnectionShell::switchToLobby() {
    // Without a main view the switch is dropped, not kept for later.
    if (MainView* view = MainView::instance()) view->switchScreen(MainView::SCREEN_LOBBY);
}
