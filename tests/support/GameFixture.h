#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "Root.h"
#include "UI/ComicsSlides.h"
#include "UI/LevelComplete.h"
#include "UI/LoadingScreen.h"
#include "UI/MainView.h"
#include "UI/Map.h"
#include "UI/Menu.h"
#include "UI/OverlayRoot.h"
#include "UI/elements/ToolTip.h"
#include "UI/elements/friendelements/InviteFriendRenderer.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/loaders/SimpleLoaderView.h"
#include "UI/panels/LobbyMoneyPanel.h"
#include "UI/panels/MapsPreviewPanel.h"
#include "UI/panels/SettingsPanel.h"
#include "UI/panels/helppanels/HelpPanelSend.h"
#include "UI/window/ChallengesWindow.h"
#include "UI/window/ShopWindow.h"
#include "fakeServerPkg/FakeServer.h"
#include "fakeServerPkg/ModelsDB/LocalSettings.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/tutorial/Tutorial.h"
#include "managers/Atlases.h"
#include "managers/Challenges.h"
#include "managers/Episodes.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "managers/Levels.h"
#include "managers/Requests.h"
#include "managers/Sounds.h"
#include "managers/StoreBuys.h"
#include "net/Connection.h"
#include "net/LocalConnection.h"
#include "net/MediaLoader.h"
#include "net/inAppPurchase/MobilePurchase.h"
#include "net/social/BaseSNButton.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "platform/app/TestDriver.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/core/Calls.h"
#include "platform/core/Folders.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/files/Files.h"
#include "platform/net/Reachability.h"
#include "platform/text/FontRegistry.h"
#include "support/FixtureLevels.h"
#include "support/TempDir.h"
#include "support/TestSeed.h"

// A connector that signs in to nothing; a test says whether it has loaded the player.
struct IdleConnector : ISNConnection {
    bool loaded = false;
    void connect(Callback, Callback, Callback) override {}
    void sendRequest(const std::string&, const IdList&, const std::string&, OnAnswer, OnAnswer,
                     Callback) override {}
    void sendNoticeOnWall(const nlohmann::json&, const std::string&, OnAnswer, OnAnswer, Callback) override {}
    std::string groupID() const override { return "group"; }
    bool isLoaded() const override { return loaded; }
    void logout(Callback callback) override {
        if (callback) callback();
    }
};

// A probe of the internet that finds none, a turn of the runtime clock after it is asked.
struct OfflineProbe : platform::Reachability {
    platform::CallHandle pending;
    void start(OnStatus onStatus) override {
        pending = platform::Clocks::runtime().afterMs(0, [onStatus] { onStatus(false); });
    }
    void stop() override { pending.cancel(); }
};

// A headless run of the whole game on a stage of 640 x 960 (software renderer, hand-driven time),
// with sound through the fake backend, an in-memory store and a documents folder of its own. The
// application directory is the data pack the build makes, or a small one the test puts together.
class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        platform::Folders::setRoot(home.path());
        LocalConnection::openInMemory();
        auto backend = std::make_unique<platform::FakeAudioBackend>();
        fake = backend.get();
        platform::AudioBackend::install(std::move(backend));
        // The connectors the game makes are idle ones, and the internet is never there.
        SNConnection::setFactory([this](const std::string&) {
            connector = std::make_shared<IdleConnector>();
            return connector;
        });
        BaseSNButton::setProbeFactory([] { return std::make_unique<OfflineProbe>(); });
    }
    void TearDown() override {
        game.reset();
        driver.reset();
        resetAll();
        platform::Files::clearRedirects();
        BaseSNButton::setProbeFactory({});
        connector.reset();
        LocalConnection::reset();
        platform::AudioBackend::reset();
        platform::Folders::reset();
    }

    static void resetAll() {
        platform::UncaughtErrors::setHandler({});
        WindowHelper::reset();
        InGameLoaderAnimation::reset();
        SimpleLoaderView::reset();
        ToolTip::reset();
        OverlayRoot::set(nullptr);
        LoadingScreen::reset();
        Atlases::destroyALL();
        platform::FontRegistry::reset();
        MediaLoader::reset();
        Sounds::reset();
        Language::reset();
        Dimansion::reset();
        LocalSettings::reset();
        StoreBuys::reset();
        Levels::reset();
        Episodes::reset();
        Friends::reset();
        Requests::reset();
        Challenges::reset();
        InviteFriendRenderer::reset();
        HelpPanelSend::reset();
        Map::reset();
        MapsPreviewPanel::reset();
        LobbyMoneyPanel::reset();
        Menu::reset();
        SettingsPanel::reset();
        MainGame::reset();
        Tutorial::reset();
        LevelComplete::reset();
        ComicsSlides::reset();
        MobilePurchase::reset();
        ShopWindow::reset();
        ChallengesWindow::reset();
        SNConnection::reset();
        SNConnection::setLoginListenerArm({});
        Connection::reset();
        User::dispatcher().clear();
        Match3::reset();
        FakeServer::reset();
        platform::Files::resetAppDir();
        // The screens play the fixture's levels, whatever the shipped set holds; a test of the
        // shipped set clears the redirects before it starts.
        platform::Files::clearRedirects();
        platform::Files::redirectApp("settings/levels.json", kFixtureLevelsFile);
        platform::Files::redirectApp("settings/episodes.json", kFixtureEpisodesFile);
        platform::Clocks::reset();
        testseed::install();
        AppLog::clear();
    }

    // The data pack of this build; the test is skipped when it has not been made.
    static std::filesystem::path pack() { return std::filesystem::path(MATCH3_BINARY_DIR) / "app"; }
    static bool packBuilt() { return std::filesystem::exists(pack() / "embedded" / "fonts" / "fonts.json"); }

    // A small application directory: the listed parts of the data pack copied (folders or files).
    void makeApp(std::initializer_list<const char*> parts) {
        for (const char* part : parts) {
            const auto to = app.path() / part;
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy(pack() / part, to, std::filesystem::copy_options::recursive);
        }
    }
    // What the fast tests boot with: texts, settings and the start pictures, and no graphics or sounds.
    void makeSmallApp() { makeApp({"lang", "settings", "embedded"}); }

    void start(const std::filesystem::path& appDir, int width = 640, int height = 960) {
        platform::Files::setAppDir(appDir);
        driver.emplace(platform::TestDriver::Options{.width = width, .height = height});
        game = std::make_unique<Match3>(driver->app());
    }

    // Steps frames until done holds; false when it still does not after maxFrames.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            driver->stepFrames(1);
        }
        return done();
    }
    static MainView& view() { return *MainView::instance(); }
    // A level of the booted pack's settings, as the level catalogue hands it out; null when absent.
    static std::shared_ptr<nlohmann::json> packLevel(int id) {
        for (const auto& record : LocalSettings::levels())
            if (record.is_object() && record.value("id", 0) == id)
                return std::make_shared<nlohmann::json>(record);
        return nullptr;
    }
    bool reachMenu() {
        return stepUntil([] { return MainView::instance() && MainView::instance()->isScreenMenu(); });
    }
    // Boots the small directory to the menu.
    void bootSmall() {
        makeSmallApp();
        start(app.path());
        ASSERT_TRUE(reachMenu()) << AppLog::text();
    }

    // The lines of the log, without the blank each value is followed by.
    static std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        std::string all = AppLog::text();
        size_t from = 0;
        for (size_t nl; (nl = all.find('\n', from)) != std::string::npos; from = nl + 1) {
            std::string line = all.substr(from, nl - from);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static bool logHas(const std::string& text) { return AppLog::text().find(text) != std::string::npos; }

    TempDir home;
    TempDir app;
    platform::FakeAudioBackend* fake = nullptr;
    std::shared_ptr<IdleConnector> connector;  // the latest the game made
    std::optional<platform::TestDriver> driver;
    std::unique_ptr<Match3> game;
};
