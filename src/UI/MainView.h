#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Calls.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

class MainGame;

// The container of the screens and windows: the one current screen (loading, menu, lobby or level) at
// the bottom, the windows and the views that float over a level above it. A switch of screen asks
// for music a second later, counted on the display list's clock.
class MainView : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* SCREEN_LOADING_GAME = "screen_loading_game";
    static constexpr const char* SCREEN_MENU = "screen_menu";
    static constexpr const char* SCREEN_LOBBY = "screen_lobby";
    static constexpr const char* SCREEN_GAME = "screen_game";

    static constexpr const char* PRELOADER_BG_LANDSCAPE = "preloader_bg_landscape";
    static constexpr const char* PRELOADER_BG_PORTRAIT = "preloader_bg_portrait";
    static constexpr const char* PRELOADER_EMBLEM = "preloader_emblem";

    static constexpr const char* ERROR_SECOND_INSTANCE =
        "[MainView] Error creating MainView! MainView already created!!!";
    static constexpr double MUSIC_DELAY_SECONDS = 1;
    static constexpr double START_WINDOWS_DELAY_SECONDS = 2;

    // Throws ERROR_SECOND_INSTANCE (a platform::Error) while one exists.
    MainView();
    ~MainView() override;

    static MainView* instance() { return _instance.get(); }

    void initMainView(const std::string& id) { switchScreen(id); }
    void switchScreen(const std::string& id);
    // Builds the level screen for the level record and then shows it.
    void startUserLevel(std::shared_ptr<nlohmann::json> levelObj, int easy, bool challenge = false);
    void startWindows();
    void updateView();
    void relocaleView();

    const std::string& currentScreen() const { return _currentScreen; }
    platform::DisplayObject* currentScreenView() const { return _currentScreenDO.get(); }
    bool isLoadingScreen() const { return _currentScreen == SCREEN_LOADING_GAME; }
    bool isScreenMenu() const { return _currentScreen == SCREEN_MENU; }
    bool isScreenLobby() const { return _currentScreen == SCREEN_LOBBY; }
    bool isScreenGame() const { return _currentScreen == SCREEN_GAME; }

    const char* typeName() const override { return "MainView"; }

  protected:
    void onDispose() override;

  private:
    std::unique_ptr<platform::DisplayObject> createScreen(const std::string& id);

    std::string _currentScreen;
    platform::Borrowed<platform::DisplayObject> _currentScreenDO;
    std::unique_ptr<MainGame> _nextGame;  // built by startUserLevel, shown by the switch
    bool _firstShown = false;
    platform::LifeToken _life;

    static inline platform::Borrowed<MainView> _instance;
};
