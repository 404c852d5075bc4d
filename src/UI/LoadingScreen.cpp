/*
 * Shows the start pictures and runs the loading as a chain of callbacks: texts and static data,
 * then graphics, then sounds, then the menu and the silent sign-in. Each stage begins in the
 * callback of the one before, since later stages use what earlier ones loaded. Pictures are
 * registered in Atlases under fixed names, and Atlases also sends the progress reports behind the
 * percentage. updateView lays everything out for the current screen size and tests each element
 * for null, so it can run before the texts exist.
 */
#include "UI/LoadingScreen.h"

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/MainView.h"
#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "net/LocalConnection.h"
#include "net/inAppPurchase/MobilePurchase.h"
#include "net/social/BaseSNButton.h"
#include "net/social/SNConnection.h"
#include "platform/assets/DecodeAhead.h"
#include "platform/assets/ImageDecoder.h"
#include "platform/display/Disposal.h"
#include "platform/display/Image.h"
#include "platform/files/Files.h"

namespace {

// Owned at file level because the sign-in starts after the menu has replaced the screen, so no
// member could hold it.
std::unique_ptr<BaseSNButton> silentButton;

// The atlas page of the menu's buttons.
constexpr const char* MENU_ATLAS_PAGE = "atlases/gui.png";

std::string embeddedPath(const std::string& name) {
    return "embedded/" + name + ".png";
}

platform::Texture loadEmbedded(const std::string& relative) {
    const auto file = platform::Files::resolveApp(relative);
    if (!file) {
        AppLog::tr("[LoadingScreen] showBackGround :: no start picture", relative);
        return {};
    }
    return platform::Texture::fromFile(file->string());
}

// The emblem of the language in force at the time of the restore.
void restoreEmblem(platform::Texture& base) {
    const std::string relative = LoadingScreen::emblemFile();
    const auto bytes = platform::Files::readApp(relative);
    std::string error;
    const auto bitmap = bytes ? platform::decodeImage(*bytes, &error) : nullptr;
    // Only the pixels are passed, without width or height, so the emblem of either language must
    // have the size the texture was created with.
    if (!bitmap || !base.uploadPixels(bitmap->rgba.data())) {
        AppLog::tr("[LoadingScreen] restore :: cannot restore the emblem from", relative, error);
    }
}

// Halved rounding down, also below zero.
int halfDown(int v) {
    // A shift rounds towards minus infinity where division rounds towards zero: -5 gives -3, while
    // -5 / 2 would give -2.
    return v >> 1;
}

}  // namespace

LoadingScreen::LoadingScreen() {
    _instance = this;
    Atlases::init();
    _addedSub = on(platform::Event::ADDED_TO_STAGE, [this](const platform::Event&) { onAddedToStage(); });
    // Subscribed before any loading begins, which happens only once the screen is on the stage, so
    // the first reports are counted too.
    _progressSub = Atlases::instance().events().add(PreloaderEvent::PRELOADER_CHANGE,
                                                    [this](const PreloaderEvent& e) { onProgress(e); });
}

BaseSNButton* LoadingScreen::silentSignIn() {
    return silentButton.get();
}

void LoadingScreen::reset() {
    silentButton.reset();
}

void LoadingScreen::onAddedToStage() {
    // Loading starts once: with the subscription dropped, adding the screen to a stage again does
    // not repeat it.
    _addedSub.reset();
    showBackGround();
    updateView();
    // The pictures are already in place by now, so there is something to see while the texts load.
    // The percentage text has to wait for starLoading, as its wording comes from the language
    // data.
    Atlases::loadLanguageAndStaticData(guard([this] { starLoading(); }));
}

void LoadingScreen::showBackGround() {
    // The backgrounds are read by makeBackground(), each when its orientation first shows.
    if (platform::Texture texture = loadEmbedded(emblemFile())) {
        texture.setRestore(&restoreEmblem);
        Atlases::addTexture(MainView::PRELOADER_EMBLEM, std::move(texture));
    }
    if (auto emblem = Atlases::getImageFromTexture(MainView::PRELOADER_EMBLEM)) {
        // With the pivot in the middle, updateView can place the emblem by the screen's centre.
        // The scale is taken from the height: with a short side of 480 and a picture 600 high it
        // is 0.8 * 480 / 600 = 0.64, which shows the emblem 384 high.
        emblem->setPivot(emblem->texture().width() / 2, emblem->texture().height() / 2);
        emblem->setScale(EMBLEM_SHARE_OF_SHORT_SIDE * float(Dimansion::minSize()) /
                         emblem->texture().height());
        emblem->setTouchable(false);
        _emblemImg = addChild(std::move(emblem));
    }
}

void LoadingScreen::starLoading() {
    // The purchase interface is kept if it already exists, so a second loading screen does not set
    // it up again.
    if (!MobilePurchase::api()) MobilePurchase::init();
    _loadingStr = Language::getString("loadingTF");
    showTexts();
    updateView();
    Atlases::loadAllGraphics(guard([this] { Sounds::loadResource(guard([this] { onSoundsLoaded(); })); }));
}

void LoadingScreen::showTexts() {
    const float screenW = float(Dimansion::width()), screenH = float(Dimansion::height());
    // The sizes are set for a 480 x 800 screen, where the box is 420 x 50 and the font 30. The box
    // follows the screen's width and the font its height, so on unusual shapes the two grow at
    // different rates, and auto scale is on for the text.
    auto percent =
        std::make_unique<platform::TextField>(screenW - 60, 50 * (screenW / 480), _loadingStr + " 0%",
                                              Fonts::BOOKMAN_FONT, 30 * (screenH / 800), TEXT_COLOR);
    percent->setGlow(platform::TextField::Glow{GLOW_COLOR, 4, 2});
    percent->setAutoScale(true);
    percent->setTouchable(false);
    percent->setPivot(percent->boxWidth() / 2, percent->boxHeight() / 2);
    _mLoadingProcentsTF = addChild(std::move(percent));

    AppLog::tr(std::string("\t\t") + Match3::version());
    auto version = std::make_unique<ProportionTextField>(150, 20, Match3::version(), Fonts::BOOKMAN_FONT, 16,
                                                         TEXT_COLOR);
    version->setGlow(platform::TextField::Glow{GLOW_COLOR, 2, 2});
    version->setHAlign(platform::HAlign::Right);
    _mVersionTF = addChild(std::move(version));
}

void LoadingScreen::onProgress(const PreloaderEvent& e) {
    // Points are added even while there is no text yet. Multiplying before the integer division
    // keeps the fraction: if a load had 200 points, 50 of them would give 5000 / 200 = 25, whereas
    // dividing first would give 0.
    _sumPoints += e.points;
    if (_mLoadingProcentsTF)
        _mLoadingProcentsTF->setText(
            _loadingStr + " " + std::to_string(_sumPoints * 100 / PreloaderEvent::POINTS_PER_LOAD) + "%");
}

std::string LoadingScreen::emblemFile() {
    return embeddedPath(std::string(MainView::PRELOADER_EMBLEM) + "_" +
                        (Language::isInternationale() ? Language::LANG_EN : Language::LANG_RU));
}

void LoadingScreen::decodeAhead(bool landscape) {
    const std::string background =
        embeddedPath(landscape ? MainView::PRELOADER_BG_LANDSCAPE : MainView::PRELOADER_BG_PORTRAIT);
    std::vector<std::string> files;
    // A picture that does not resolve or does not exist is left out without a log line. The
    // background's path is built as loadEmbedded's caller builds it, through embeddedPath and
    // resolveApp, so both name the same file.
    for (const std::string& relative : {background, std::string(MENU_ATLAS_PAGE)})
        if (const auto file = platform::Files::resolveApp(relative);
            file && platform::Files::existsApp(relative))
            files.push_back(file->string());
    platform::DecodeAhead::start(std::move(files));
}

std::unique_ptr<platform::Image> LoadingScreen::makeBackground() {
    const int w = Dimansion::width(), h = Dimansion::height();
    const char* name =
        Dimansion::isLandscape() ? MainView::PRELOADER_BG_LANDSCAPE : MainView::PRELOADER_BG_PORTRAIT;
    // Only the picture of the orientation in use is decoded: a 900 x 1600 picture is a large share of
    // the time to the first frame, and most runs never turn the device.
    if (!Atlases::getTexture(name)) {
        // Registered once under its name, so turning the device back later finds the texture and
        // reads no file. If the picture cannot be loaded, nothing is registered.
        if (platform::Texture texture = loadEmbedded(embeddedPath(name)))
            Atlases::addTexture(name, std::move(texture));
    }
    auto bg = Atlases::getImageFromTexture(name);
    if (!bg) return nullptr;
    const float tw = bg->texture().width(), th = bg->texture().height();
    // The larger ratio covers the screen and lets the other side run over. For a 900 x 1600
    // picture on 480 x 800 the ratios are 0.5 by height and 0.533 by width; 0.533 makes it about
    // 853 high, the spare height of -53 is halved to -27, and the picture starts 27 above the top
    // edge.
    const float scale = std::max(float(h) / th, float(w) / tw);
    bg->setScale(scale);
    bg->setPosition(float(halfDown(int(float(w) - tw * scale))), float(halfDown(int(float(h) - th * scale))));
    bg->setTouchable(false);
    return bg;
}

void LoadingScreen::updateView() {
    const int w = Dimansion::width(), h = Dimansion::height();
    // The background is built anew each time, because the orientation may have changed and with it
    // the picture. Index 0 keeps it beneath the emblem and the texts already added.
    if (_imgBG) _imgBG->dispose();
    _imgBG = nullptr;
    if (auto bg = makeBackground()) _imgBG = addChildAt(std::move(bg), 0);
    if (_emblemImg) _emblemImg->setPosition(float(halfDown(w)), float(halfDown(h)));
    if (_mLoadingProcentsTF) {
        // The text's pivot is its middle, so it is centred on the emblem's lower edge: at 480 x
        // 800, an emblem 384 high puts it at 400 + 192 = 592. Without an emblem it goes to the
        // middle of the screen.
        const float emblemBottom =
            _emblemImg ? float(int(_emblemImg->y() + _emblemImg->height() / 2)) : float(halfDown(h));
        _mLoadingProcentsTF->setPosition(float(halfDown(w)), emblemBottom);
    }
    if (_mVersionTF)
        _mVersionTF->setPosition(float(w) - _mVersionTF->width() - 5, float(h) - _mVersionTF->height());
}

void LoadingScreen::onSoundsLoaded() {
    // Opening the menu disposes this screen; what follows reads nothing of it.
    platform::DisposalScope scope;
    if (MainView* view = MainView::instance()) view->initMainView(MainView::SCREEN_MENU);
    startSilentSignIn();
}

void LoadingScreen::startSilentSignIn() {
    const auto sn = LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK);
    const auto loggedOut = LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT);
    // Only a stored JSON true counts as signed out; an absent or different value does not stop the
    // sign-in. A network code that is not a string does.
    if (!sn.is_string() || loggedOut == true) return;
    const std::string type = sn.get<std::string>();
    // Only a network the game has a connector for: any other stored code (an old or damaged store)
    // would start a sign-in that can never end.
    if (type != SNConnection::PLATFORM_VK && type != SNConnection::PLATFORM_OK &&
        type != SNConnection::PLATFORM_FB) {
        // An empty code or PLATFORM_NO is the ordinary case of no network and is passed over
        // quietly; only a code that is unknown gets a log line.
        if (!type.empty() && type != SNConnection::PLATFORM_NO)
            AppLog::tr("[LoadingScreen] no sign-in :: unknown social network", type);
        return;
    }
    AppLog::tr("[LoadingScreen] silent sign-in ::", type);
    // Assigning the new button destroys one left from an earlier sign-in.
    silentButton = std::make_unique<BaseSNButton>(type);
    silentButton->tryToConnect();
}

void LoadingScreen::onDispose() {
    // Subscriptions go first, so that no progress report reaches a text that is being freed. The
    // element pointers do not own their objects, and they are cleared before the base class
    // disposes of the container.
    _progressSub.reset();
    _addedSub.reset();
    _mLoadingProcentsTF = nullptr;
    _imgBG = nullptr;
    _emblemImg = nullptr;
    _mVersionTF = nullptr;
    // A newer screen may already have put itself here in its constructor, and its pointer must
    // survive this one's disposal.
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}
