/*
 * Runs the game from start to exit on the application's stage. The constructor sets up logging,
 * the shells and the optional VK fixture; onAddedToStage then computes the screen metrics, picks
 * the game host and creates Root, and onRootCreated arms the back key and does the first layout.
 * From then on events reach the object through subscriptions held as members. The player record,
 * host and start parameters are static, so they outlast the object until reset() clears them.
 */
#include "Match3.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "AppLog.h"
#include "Dimansion.h"
#include "Root.h"
#include "UI/LoadingScreen.h"
#include "UI/Lobby.h"
#include "UI/MainView.h"
#include "UI/elements/UiUserShell.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/window/ExitLevelWindow.h"
#include "UI/window/MessageWindow.h"
#include "fakeServerPkg/FakeServer.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "managers/Atlases.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "net/Connection.h"
#include "net/GameConnectionShell.h"
#include "net/ServerCommands.h"
#include "net/social/SNConnection.h"
#include "net/social/utils/OkMobile.h"
#include "net/social/utils/WebPageLayer.h"
#include "netuser/User.h"
#include "platform/app/Application.h"
#include "platform/core/Error.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/input/KeyEvent.h"
#include "platform/standins/vk/ScriptedVkSdk.h"

#ifndef MATCH3_VERSION
#define MATCH3_VERSION "0.0.0"
#endif
#ifndef MATCH3_RELEASE_HOST
#define MATCH3_RELEASE_HOST ""
#endif
#ifndef MATCH3_TEST_HOST
#define MATCH3_TEST_HOST ""
#endif

namespace {

// Made by user() on its first call and dropped only by reset(); destroying Match3 leaves it in
// place.
std::unique_ptr<User> player;

constexpr const char* ORIENTATION_DEFAULT = "default";
constexpr const char* ORIENTATION_ROTATED_RIGHT = "rotatedRight";

// __cxa_demangle allocates its result with malloc, so it is freed here; on failure the raw type
// name is returned.
std::string demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

// Accepts one IPv4 part: one to three digits, up to 255. The length limit comes first so that
// std::stoi never meets a number too large for int; "256" and an empty part fail.
bool allDigits(std::string_view s) {
    if (s.empty() || s.size() > 3) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return std::stoi(std::string(s)) <= 255;
}

bool isLoopbackIPv4(std::string_view h) {
    int parts = 0;
    size_t from = 0;
    for (;;) {
        const size_t dot = h.find('.', from);
        if (!allDigits(h.substr(from, dot == std::string_view::npos ? dot : dot - from))) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        from = dot + 1;
    }
    return parts == 4 && h.substr(0, 4) == "127.";
}

}  // namespace

std::string Match3::guiPath() {
    return std::string(resourcePath) + "gui_mobile/" + Dimansion::type() + "/";
}

const char* Match3::version() {
    return MATCH3_VERSION;
}

bool Match3::isLoopbackHost(std::string_view host) {
    std::string_view name = host;
    // The port is cut off before the comparison: "[::1]:8080" gives "::1" and "localhost:8080" is
    // cut at its single colon, while a bare "::1" has more than one colon and stays whole.
    if (!name.empty() && name.front() == '[') {
        const size_t close = name.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view rest = name.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
        name = name.substr(1, close - 1);
    } else if (std::count(name.begin(), name.end(), ':') == 1) {
        name = name.substr(0, name.find(':'));
    }
    return name == "localhost" || name == "::1" || isLoopbackIPv4(name);
}

Match3::HostChoice Match3::chooseHost(bool testMode, const std::string& releaseHost,
                                      const std::string& testHost) {
    if (!testMode) return {releaseHost, false};
    return {testHost, isLoopbackHost(testHost)};
}

// The reference is valid until reset(), which destroys the record; a later call then makes a new
// one.
User& Match3::user() {
    if (!player) player = std::make_unique<User>();
    return *player;
}

void Match3::reset() {
    player.reset();
    _startParams = nlohmann::json::object();
    _host.clear();
    vkFixture.clear();
}

Match3::Match3(platform::Application& app) : _app(app) {
    _instance = this;
    AppLog::init();
    AppLog::tr("[[object Match3]] START GAME");
    User::setShell(std::make_shared<UiUserShell>());
    Connection::setShell(std::make_shared<GameConnectionShell>());
    Connection::install();
    installDevelopmentLayers();
    onAddedToStage();
}

Match3::~Match3() {
    platform::UncaughtErrors::setHandler({});
    // The armed callback captures this object, so SNConnection must let go of it before the object
    // ends.
    SNConnection::setLoginListenerArm({});
    if (Root* r = _root.get()) r->dispose();
    LoadingScreen::reset();
    ServerCommands::install(nullptr);
    // The game's calls end with it: a loader still held by a static at the process's end would cancel
    // its request on an HTTP client that is already gone.
    Connection::reset();
    OkMobile::reset();
    User::setShell(nullptr);
    // Only the object that installed the scripted layer removes it; a VK layer set by other code
    // stays.
    if (_ownsVkLayer) platform::VkSdk::setInstance(nullptr);
    if (_instance == this) _instance = nullptr;
}

void Match3::installDevelopmentLayers() {
    // Read once, during construction, so the path has to be set before Match3 is created.
    if (vkFixture.empty()) return;
    std::string error;
    platform::VkSdk::setInstance(platform::ScriptedVkSdk::fromFile(vkFixture, &error));
    _ownsVkLayer = true;
    if (error.empty())
        AppLog::tr("[Match3] VK sign-ins use the fixture account", vkFixture);
    else
        AppLog::tr("[Match3]", error, ":: VK sign-ins use an account without friends");
}

void Match3::onAddedToStage() {
    platform::Stage& stage = _app.stage();
    // An empty state matches neither orientation, so the first redrawDisplay does its full layout.
    _currentDisplayState.clear();
    platform::UncaughtErrors::setHandler([](std::exception_ptr e) { AppLog::tr(describeUncaught(e)); });
    // Scaling, alignment and full screen: the stage always fills the window, one stage pixel per
    // screen pixel, from the top left corner.
    Language::setSystemLanguage();

    const int w = stage.stageWidth(), h = stage.stageHeight();
    AppLog::tr("DEVICE INFO:");
    AppLog::tr("\t\tOS: " + platform::Application::osName());
    AppLog::tr("\t\tVIEW LANGUAGE: " + Language::lang());
    AppLog::tr("VERSION APP:");
    AppLog::tr(std::string("\t\t") + version());
    AppLog::tr("ORIENTATION:");
    // The stage turns with the device: both orientations are the same.
    AppLog::tr("\t\t" + deviceOrientation(), deviceOrientation());
    AppLog::tr("SCREEN SIZE:");
    AppLog::tr("\t\t" + std::to_string(w), h);

    // The metrics, the host and the sign-in listener are all in place before Root is created
    // below, because Root opens the loading screen in its constructor.
    Dimansion::setIsLandscape(deviceOrientation() == ORIENTATION_ROTATED_RIGHT);
    Dimansion::init(w, h);
    Dimansion::updateScaling();

    const HostChoice choice = chooseHost(isTestMode, MATCH3_RELEASE_HOST, MATCH3_TEST_HOST);
    _host = choice.host;
    Connection::setHost(choice.host, choice.plainHttp);
    if (_host.empty())
        AppLog::tr("[Match3] no game host: the game plays on the local server");
    else
        AppLog::tr("[Match3] game host ::", Connection::hostUrl());

    // onSocialConnect drops the subscription after one sign-in; this gives SNConnection the means
    // to arm it again for the next.
    SNConnection::setLoginListenerArm([this] { addSNLoginListener(); });
    addSNLoginListener();

    _app.setShowStats(isTestMode);
    _deactivateSub =
        stage.on(platform::Application::DEACTIVATE, [this](const platform::Event&) { onDeactivate(); });
    _resizeSub = stage.on(platform::Event::RESIZE, [this](const platform::Event&) { redrawDisplay(); });

    // The drawing context exists as soon as the application does.
    _root = stage.addChild(std::make_unique<Root>());
    onRootCreated();
}

void Match3::onRootCreated() {
    AppLog::tr("[Match3] onRootCreated");
    _backButtonHandler = [this] { onBackButton(); };
    _app.loop().setFps(60);
    _keySub = _app.stage().on(platform::KeyEvent::KEY_DOWN, [this](const platform::Event& e) { onKey(e); });
    // Runs in full because onAddedToStage cleared the display state, so the MainView that Root has
    // just created is updated too.
    redrawDisplay();
}

std::string Match3::deviceOrientation() const {
    platform::Stage& stage = _app.stage();
    // A square stage counts as default: 1280 by 720 is rotatedRight, 800 by 800 is not.
    return stage.stageWidth() > stage.stageHeight() ? ORIENTATION_ROTATED_RIGHT : ORIENTATION_DEFAULT;
}

void Match3::redrawDisplay() {
    const std::string orientation = deviceOrientation();
    AppLog::tr("[Match3] redrawDisplay :: " + orientation);
    // Resizes that keep the orientation end here: going from 1280 by 720 to 1920 by 1080 leaves
    // metrics and views as they were.
    if (orientation == _currentDisplayState) return;
    _currentDisplayState = orientation;
    const int w = _app.stage().stageWidth(), h = _app.stage().stageHeight();
    Dimansion::setIsLandscape(w > h);
    AppLog::tr("[Match3] redrawDisplay :: new sizes :: " + std::to_string(w), h);
    Dimansion::init(w, h);
    Dimansion::updateScaling();
    if (MainView* view = MainView::instance()) view->updateView();
    if (WebPageLayer* page = WebPageLayer::instance()) page->updateView();
}

void Match3::relocaleView() {
    AppLog::tr("[Match3] relocaleView :: " + Language::lang());
    if (MainView* view = MainView::instance()) view->relocaleView();
}

void Match3::onKey(const platform::Event& e) {
    const auto* key = dynamic_cast<const platform::KeyEvent*>(&e);
    if (!key || key->isDefaultPrevented()) return;
    if (key->key() != platform::KeyEvent::Key::Back || !_backButtonHandler) return;
    key->preventDefault();
    _backButtonHandler();
}

void Match3::onBackButton() {
    MainView* view = MainView::instance();
    if (!view) return;
    // The transition loader covers a change of screen under way: a window opened or a screen left
    // now would outlive the screen it was meant for.
    if (InGameLoaderAnimation::registered()) return;
    // A level whose result is decided waits for the lobby: nothing may open over it or leave it.
    if (const MainGame* level = MainGame::instance(); level && level->isResultDecided()) return;
    // The topmost thing that can be left goes first: a window, then the level, then the lobby,
    // then the game itself. With windows counted but none active, the press is still used up.
    if (WindowHelper::countShownWindows() > 0) {
        if (BaseWindow* top = WindowHelper::getActiveWindow()) top->onCloseClick();
        return;
    }
    if (view->isScreenGame()) {
        WindowParams params;
        if (MainGame* level = MainGame::instance()) params.set("levelData", level->levelData());
        WindowHelper::show<ExitLevelWindow>(std::move(params));
        return;
    }
    if (Lobby::instance()) {
        view->switchScreen(MainView::SCREEN_MENU);
        return;
    }
    if (!view->isLoadingScreen()) {
        MessageWindow::show(
            Language::getString("exit_message"), [this] { exit(); }, Language::getString("yes_title"),
            Language::getString("exit_title"));
    }
}

void Match3::exit() {
    AppLog::tr("[Match3] exit");
    // These go first so that neither a back key nor an activation can reach the game while its
    // sounds and atlases are being torn down.
    _deactivateSub.reset();
    _activateSub.reset();
    _keySub.reset();
    Sounds::stopAll();
    Atlases::destroyALL();
    if (Root* r = _root.get()) r->dispose();
    _app.requestExit();
}

void Match3::onDeactivate() {
    Sounds::stopMusic();
    // The activation listener is made only by a deactivation and dropped by onActivate, so music
    // and lives are refreshed only on a return to the game.
    _activateSub =
        _app.stage().on(platform::Application::ACTIVATE, [this](const platform::Event&) { onActivate(); });
}

void Match3::onActivate() {
    _activateSub.reset();
    Sounds::playMusic();
    Connection::updateUserLives();
}

void Match3::addSNLoginListener() {
    _snSub =
        User::dispatcher().add(UserEvent::SOCIAL_CONNECT, [this](const UserEvent&) { onSocialConnect(); });
}

void Match3::onSocialConnect() {
    // One sign-in uses up the listener, so a repeated SOCIAL_CONNECT does not start a second
    // authorisation until the listener is armed again.
    _snSub.reset();
    User& player = user();
    // The stored user record is rewritten only when a different account signs in; the same id
    // keeps what is there.
    if (player.userId() != FakeServer::getUserDB().external_id) {
        FakeServer::saveUserDB({{"external_id", player.userId()},
                                {"platform", SNConnection::platform()},
                                {"name", player.fullName()},
                                {"locale", player.locale()},
                                {"gender", player.gender()}});
    }
    Connection::tryAuth();
}

std::string Match3::describeUncaught(std::exception_ptr error) {
    try {
        // Rethrowing is how the type behind the pointer is found; the pointer must not be null,
        // which std::rethrow_exception does not allow. The platform types are tried before
        // std::exception so that their extra details reach the log.
        std::rethrow_exception(error);
    } catch (const platform::Error& e) {
        return "Uncaught Error: " + std::to_string(e.errorID()) + ", " + e.name() + ", " + e.what() + ",\n" +
               e.toString() + "\n" + e.stackTrace();
    } catch (const platform::ErrorEvent& e) {
        return "Uncaught ErrorEvent: " + e.text;
    } catch (const std::exception& e) {
        // typeid on the reference gives the thrown class, not the base: std::runtime_error("x")
        // logs as "Uncaught Error: 0, std::runtime_error, x," followed by "std::runtime_error: x"
        // and the note about the trace.
        const std::string kind = demangled(typeid(e));
        return "Uncaught Error: 0, " + kind + ", " + e.what() + ",\n" + kind + ": " + e.what() +
               "\n(no stack trace)";
    } catch (const std::string& text) {
        return "Uncaught value: " + text;
    } catch (const char* text) {
        return std::string("Uncaught value: ") + (text ? text : "null");
    } catch (...) {
        return "Uncaught value of an unknown kind";
    }
}
