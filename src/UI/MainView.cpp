/*
 * Keeps one current screen and swaps it by id. switchScreen disposes the old screen, has
 * createScreen build the new one and puts it at the bottom, under the windows. A level takes a
 * longer path: startUserLevel prepares the game in _nextGame, and the switch then takes it from
 * there. Layout and language changes are passed on to whichever screens and panels exist at the
 * time.
 */
#include "UI/MainView.h"

#include "AppLog.h"
#include "UI/ComicsSlides.h"
#include "UI/LoadingScreen.h"
#include "UI/Lobby.h"
#include "UI/Menu.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/loaders/SimpleLoaderView.h"
#include "UI/panels/AdminPanel.h"
#include "UI/panels/SettingsPanel.h"
#include "UI/window/AwardForConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "managers/Sounds.h"
#include "net/LocalConnection.h"
#include "net/social/SNConnection.h"
#include "platform/core/Error.h"

MainView::MainView() {
    // Thrown before the window container and the music source are touched, so the existing view
    // keeps both.
    if (_instance) throw platform::Error(ERROR_SECOND_INSTANCE);
    _instance = this;
    WindowHelper::setContainer(this);
    // The source looks the view up at each call instead of capturing it, and answers with an empty
    // MusicScreen when there is none. The second value is true only for a timed game on the level
    // screen.
    Sounds::setScreenSource([] {
        MainView* view = instance();
        if (!view) return Sounds::MusicScreen{};
        MainGame* game = MainGame::instance();
        return Sounds::MusicScreen{view->_currentScreen, view->isScreenGame() && game && game->isTimed()};
    });
}

MainView::~MainView() {
    // Dropped before the children go: a level screen's disposal must not find a half-gone holder.
    _nextGame.reset();
}

void MainView::onDispose() {
    // Revoked first, so the delayed music and start windows calls of switchScreen no longer reach
    // this view.
    _life.revoke();
    Sounds::setScreenSource(nullptr);
    if (WindowHelper::container() == this) WindowHelper::setContainer(nullptr);
    DisplayObjectContainer::onDispose();
}

std::unique_ptr<platform::DisplayObject> MainView::createScreen(const std::string& id) {
    if (id == SCREEN_LOADING_GAME) return std::make_unique<LoadingScreen>();
    if (id == SCREEN_MENU) return std::make_unique<Menu>();
    if (id == SCREEN_LOBBY) return std::make_unique<Lobby>();
    if (id == SCREEN_GAME) {
        if (!_nextGame) AppLog::tr("[MainView] switchScreen :: no level was started");
        // The move empties _nextGame, so a prepared level is shown once. With nothing prepared
        // this returns null and no screen is added.
        return std::move(_nextGame);
    }
    AppLog::tr("[MainView] switchScreen :: no screen", id);
    return nullptr;
}

// Asking for the current id keeps the screen as it is, but still schedules the music and hides the
// loader.
void MainView::switchScreen(const std::string& id) {
    if (id != _currentScreen) {
        AppLog::tr("[MainView] switchScreen :: current = " + _currentScreen + ", new = " + id);
        // The old screen must be disposed before the new one is built: a Lobby, for one, refuses
        // to be created while another exists.
        if (platform::DisplayObject* old = _currentScreenDO.get()) old->dispose();
        _currentScreenDO.reset();
        // Set before createScreen, so the new screen's constructor already sees its own id here.
        // It stays set even when no screen could be made.
        _currentScreen = id;
        if (auto screen = createScreen(id)) _currentScreenDO = addChildAt(std::move(screen), 0);
    }
    platform::Clocks::global().delayedCall(MUSIC_DELAY_SECONDS, _life.guard([] { Sounds::playMusic(); }));
    InGameLoaderAnimation::hide();
    // The start windows are scheduled once per MainView, on the first visit to the lobby, and not
    // on later ones.
    if (isScreenLobby() && !_firstShown) {
        _firstShown = true;
        platform::Clocks::global().delayedCall(START_WINDOWS_DELAY_SECONDS,
                                               _life.guard([this] { startWindows(); }));
    }
}

void MainView::startUserLevel(std::shared_ptr<nlohmann::json> levelObj, int easy, bool challenge) {
    _nextGame = std::make_unique<MainGame>();
    _nextGame->init(std::move(levelObj), easy, challenge);
    switchScreen(SCREEN_GAME);
}

void MainView::startWindows() {
    if (!SNConnection::loggined()) return;
    // Anything but a stored true lets the window be offered.
    if (LocalConnection::loadData(LocalConnection::IS_FIRST_CONNECTED) == true) return;
    // The window itself marks the device once the game server has granted the coins.
    WindowHelper::show<AwardForConnectWindow>();
}

void MainView::updateView() {
    if (LoadingScreen* s = LoadingScreen::instance()) s->updateView();
    if (Menu* s = Menu::instance()) s->updateView();
    if (MainGame* s = MainGame::instance()) s->updateView();
    if (Lobby* s = Lobby::instance()) s->updateView();
    // Comes after the lobby, whose updateView sets the panel's scale and position.
    if (SettingsPanel* p = SettingsPanel::instance()) p->updateView();
    InGameLoaderAnimation::updateViewStatic();
    SimpleLoaderView::updateViewStatic();
    WindowHelper::updateView();
    ComicsSlides::updateViewStatic();
    if (AdminPanel* p = AdminPanel::instance()) p->updateView();
}

void MainView::relocaleView() {
    if (Menu* s = Menu::instance()) s->relocaleView();
    if (MainGame* s = MainGame::instance()) s->relocaleView();
    if (Lobby* s = Lobby::instance()) s->relocaleView();
    // Asked separately, because Lobby::relocaleView does not pass the call on to its settings
    // panel.
    if (SettingsPanel* p = SettingsPanel::instance()) p->relocaleView();
}
