#pragma once
#include <memory>
#include <string>

#include "PreloaderEvent.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

namespace platform {
class Image;
class TextField;
}  // namespace platform
class BaseSNButton;
class ProportionTextField;

// The first screen of every run: the start pictures the program carries, a loading percentage and
// the version number. Behind them it loads the texts and settings, the graphics in two queues (half
// of the percentage each) and the sounds, then opens the title menu and, for a player who signed in
// to a social network before and did not sign out, signs in to it silently.
class LoadingScreen : public platform::DisplayObjectContainer {
  public:
    static constexpr float EMBLEM_SHARE_OF_SHORT_SIDE = 0.8f;
    static constexpr uint32_t TEXT_COLOR = 0xFFE192;
    static constexpr uint32_t GLOW_COLOR = 0x5A2D0C;

    LoadingScreen();

    static LoadingScreen* instance() { return _instance; }
    // The never-shown button of the silent sign-in; it outlives the screen while its sign-in runs.
    static BaseSNButton* silentSignIn();
    static void reset();  // drops the silent sign-in; for tests

    void updateView();
    // The start picture of the current orientation, scaled to cover the screen and centred; the menu
    // shows it too. Null while the picture is not registered.
    static std::unique_ptr<platform::Image> makeBackground();
    // The emblem picture the app carries for the current language: the English one for every
    // language but Russian.
    static std::string emblemFile();
    // Starts decoding the pictures the menu's first frame shows (the background of a window of that
    // shape and the atlas page of the menu's buttons) while the window opens and the pack loads.
    static void decodeAhead(bool landscape);

    platform::Image* background() const { return _imgBG; }
    platform::Image* emblem() const { return _emblemImg; }
    platform::TextField* percentText() const { return _mLoadingProcentsTF; }
    ProportionTextField* versionText() const { return _mVersionTF; }

    const char* typeName() const override { return "LoadingScreen"; }

  protected:
    void onDispose() override;

  private:
    void onAddedToStage();
    void showBackGround();
    void starLoading();
    void showTexts();
    void onProgress(const PreloaderEvent& e);
    void onSoundsLoaded();
    static void startSilentSignIn();

    platform::Image* _imgBG = nullptr;
    platform::Image* _emblemImg = nullptr;
    platform::TextField* _mLoadingProcentsTF = nullptr;
    ProportionTextField* _mVersionTF = nullptr;
    std::string _loadingStr;
    // Whole points of progress so far, of PreloaderEvent::POINTS_PER_LOAD: the text shows every
    // report, the latest included, so it ends on 100.
    int _sumPoints = 0;
    platform::Subscription _addedSub, _progressSub;

    static inline LoadingScreen* _instance = nullptr;
};
