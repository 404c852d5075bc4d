#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/Menu.h"
#include "UI/OverlayRoot.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/PreStartWindow.h"
#include "fakeServerPkg/ModelsDB/UserDB.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "managers/Language.h"
#include "platform/app/ProcessInfo.h"
#include "platform/text/TextField.h"
#include "support/ContactSheet.h"
#include "support/DeviceDays.h"
#include "support/FixtureLevels.h"
#include "support/GameFixture.h"
#include "support/LevelPlayer.h"

struct JourneyScreen {
    int width;
    int height;
};
inline std::ostream& operator<<(std::ostream& out, const JourneyScreen& s) {
    return out << s.width << "x" << s.height;
}

// The sanitizers' build runs the journeys shortened: upright only, and fewer levels played by touch.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
inline std::vector<JourneyScreen> journeyScreens() {
    if (kSanitizedBuild) return {{640, 960}};
    return {{640, 960}, {960, 640}};
}

// A leg of the game played as a player plays it on a device: a store kept in a file (so that a new
// run reads what the last one wrote), the device clock in the test's hands, the data pack's
// pictures, offline on the device's own game server. Every screen on the way is saved as
// journey/<leg>_<NN>_<screen>_<w>x<h>.png in the build folder, and after each leg the pictures of its
// size are tiled again on journey/contact_<w>x<h>.png. The process's peak memory is reported as the
// test's peak_memory_mb.
class JourneyFixture : public GameFixture, public ::testing::WithParamInterface<JourneyScreen> {
  protected:
    static constexpr int64_t DAY = 24 * 3600 * 1000LL;

    explicit JourneyFixture(std::string leg) : _leg(std::move(leg)) {}

    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
        openDeviceStore();
        now = noonOf(14);
        UserDB::setClock([this] { return now; });
    }
    void TearDown() override {
        GameFixture::TearDown();
        UserDB::setClock(nullptr);
        if (!packBuilt()) return;
        // ctest runs one test a process, so this is the peak of this leg.
        const long long peakMb = platform::ProcessInfo::peakResidentKb() / 1024;
        RecordProperty("peak_memory_mb", std::to_string(peakMb));
        std::printf("[journey] %s: peak memory %lld MB\n", _leg.c_str(), peakMb);
        EXPECT_TRUE(writeContactSheet(pictures(), width(), height(), pack() / "embedded/fonts/Verdana.ttf"));
    }

    int width() const { return GetParam().width; }
    int height() const { return GetParam().height; }

    void boot() {
        start(pack(), width(), height());
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->stepFrames(90);  // the gear's first slide and the title's drop have passed
    }
    void toLobby() {
        ASSERT_NO_FATAL_FAILURE(boot());
        press(Menu::instance()->playButton());
        ASSERT_TRUE(settledInLobby()) << AppLog::text();
    }
    // The process ends and starts again on the same device: the store file is opened anew.
    void restart() {
        game.reset();
        driver.reset();
        resetAll();
        openDeviceStore();
        if (shippedLevels) platform::Files::clearRedirects();
    }

    static std::filesystem::path pictures() { return std::filesystem::path(MATCH3_BINARY_DIR) / "journey"; }
    // Saves what the screen shows now, numbered in the order of the leg, and checks that no text on
    // it is a text key the language table lacks or a key shown in place of its text.
    void shot(const std::string& name) {
        const auto dir = pictures();
        std::filesystem::create_directories(dir);
        char number[16];
        std::snprintf(number, sizeof number, "_%02d_", ++_shots);
        const auto file = dir / (_leg + number + name + "_" + std::to_string(width()) + "x" +
                                 std::to_string(height()) + ".png");
        EXPECT_TRUE(driver->snapshot(file.string())) << file;
        for (const std::string& raw : rawTexts())
            ADD_FAILURE() << name << " shows the raw text \"" << raw << '"';
    }
    // The shown texts that are a key rather than its text: "{key}" for a key the table lacks, or a
    // key of the table itself (keys with an underscore, which no text of the game reads as).
    std::vector<std::string> rawTexts() {
        std::vector<std::string> raw;
        visitShown(&driver->stage(), [&](platform::DisplayObject& o) {
            const auto* field = dynamic_cast<platform::TextField*>(&o);
            if (!field) return;
            const std::string& text = field->text();
            const auto open = text.find('{');
            const bool missing = open != std::string::npos && text.find('}', open) != std::string::npos &&
                                 text.find(' ', open) > text.find('}', open);
            const bool key = text.find('_') != std::string::npos && text.find(' ') == std::string::npos &&
                             Language::hasString(text);
            if (missing || key) raw.push_back(text);
        });
        return raw;
    }
    // The shown texts that are still those of the language left: exactly a text of that table that
    // the current one words differently.
    std::vector<std::string> staleTexts(const std::string& left) {
        std::ifstream in(pack() / "lang" / ("lang_" + left + ".json"));
        const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
        std::vector<std::string> stale;
        if (!table.is_object()) {
            ADD_FAILURE() << "no text table for " << left;
            return stale;
        }
        visitShown(&driver->stage(), [&](platform::DisplayObject& o) {
            const auto* field = dynamic_cast<platform::TextField*>(&o);
            if (!field || field->text().empty()) return;
            for (const auto& [key, text] : table.items())
                if (text.is_string() && text.get<std::string>() == field->text() &&
                    Language::getString(key) != field->text()) {
                    stale.push_back(key + ": " + field->text());
                    break;
                }
        });
        return stale;
    }
    template <class F>
    static void visitShown(platform::DisplayObject* o, const F& visit) {
        if (!o || !o->visible() || o->alpha() <= 0.f) return;
        visit(*o);
        if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(o))
            for (int i = 0; i < c->numChildren(); ++i) visitShown(c->childAt(i), visit);
    }

    // Where the game stands, for the failure messages.
    static std::string state() {
        const MainView& v = *MainView::instance();
        const BaseWindow* w = WindowHelper::getActiveWindow();
        return std::string(v.isScreenMenu()    ? "menu"
                           : v.isScreenLobby() ? "lobby"
                           : v.isScreenGame()  ? "level"
                                               : "?") +
               ", window " + (w ? w->typeName() : "none") + "\n" + AppLog::text();
    }
    template <class W>
    static W* top() {
        return dynamic_cast<W*>(WindowHelper::getActiveWindow());
    }
    // Whether a transition loader is on the screen: one released by its work stays there a while,
    // taking every touch, until it has faded out.
    static bool loaderShown() {
        platform::DisplayObjectContainer* root = OverlayRoot::get();
        for (int i = 0; root && i < root->numChildren(); ++i)
            if (dynamic_cast<InGameLoaderAnimation*>(root->childAt(i))) return true;
        return false;
    }
    // The window on top once it has dropped in and no loader covers it; null when none of that
    // kind came.
    template <class W>
    W* opened(int frames = 600) {
        const bool ok = stepUntil(
            [] {
                auto* w = top<W>();
                return w && w->windowState() == BaseWindow::WindowState::Open && !loaderShown();
            },
            frames);
        return ok ? top<W>() : nullptr;
    }
    bool noWindows(int frames = 300) {
        return stepUntil([] { return WindowHelper::countShownWindows() == 0; }, frames);
    }
    // The lobby shown with its map, the transition loader faded out, taking touches.
    bool settledInLobby() {
        const bool shown = stepUntil(
            [] {
                return MainView::instance()->isScreenLobby() && Lobby::instance() && Map::instance() &&
                       Map::pendingLoads() == 0 && !InGameLoaderAnimation::registered() &&
                       Lobby::instance()->touchable();
            },
            900);
        driver->stepFrames(120);
        return shown;
    }
    // Whether a touch at the point reaches the object (or a part of it).
    bool reachesAt(platform::DisplayObject* target, platform::Point p) {
        for (platform::DisplayObject* o = driver->stage().hitTest(p); o; o = o->parent())
            if (o == target) return true;
        return false;
    }
    // Whether a touch at the object's middle reaches it.
    bool reaches(platform::DisplayObject* target) { return reachesAt(target, centreOf(target)); }
    // Where a finger reaches the object when something covers a part of it: its middle when free,
    // else the first free point of a grid over it, row by row; none when it is covered whole.
    std::optional<platform::Point> freePointOn(platform::DisplayObject* target) {
        if (reaches(target)) return centreOf(target);
        constexpr int STEPS = 8;
        const platform::Rect r = target->bounds(nullptr);
        for (int i = 1; i < STEPS; ++i)
            for (int j = 1; j < STEPS; ++j) {
                const platform::Point p{r.x + r.width * float(j) / STEPS, r.y + r.height * float(i) / STEPS};
                if (reachesAt(target, p)) return p;
            }
        return std::nullopt;
    }
    // A tap on the object, as a finger gives it: a failure when something else takes it.
    void press(platform::DisplayObject* target) {
        ASSERT_TRUE(target);
        EXPECT_TRUE(reaches(target)) << target->typeName() << " \"" << target->name()
                                     << "\" is covered: a touch lands on " << hitAt(centreOf(target));
        driver->tap(target);
    }
    static platform::Point centreOf(platform::DisplayObject* o) { return platform::TestDriver::centreOf(o); }
    // What a touch at the point lands on, innermost first.
    std::string hitAt(platform::Point p) {
        std::string chain;
        for (platform::DisplayObject* o = driver->stage().hitTest(p); o; o = o->parent())
            chain += std::string(o->typeName()) + " \"" + o->name() + "\" < ";
        return chain.empty() ? "nothing" : chain;
    }
    // The level's card from its button on the map.
    LevelInfoWindow* cardFromMap(int level) {
        MapLevel* button = Map::instance()->getMapLevel(level);
        if (!button) return nullptr;
        Map::instance()->centerOnLevel(level);
        driver->stepFrames(2);
        press(button);
        return opened<LevelInfoWindow>(120);
    }
    // Play on the card: the level screen once its pre-start window has gone by itself.
    void playFromCard(LevelInfoWindow& card) {
        const int level = card.levelData()->value("id", 0);
        press(card.playButton());
        ASSERT_TRUE(
            stepUntil([] { return MainView::instance()->isScreenGame() && MainGame::instance(); }, 900))
            << state();
        ASSERT_TRUE(opened<PreStartWindow>(300)) << state();
        shot("level_" + std::to_string(level) + "_pre_start");
        ASSERT_TRUE(
            stepUntil([] { return WindowHelper::countShownWindows() == 0 && LevelPlayer::waiting(); }, 900))
            << state();
    }

    // The test's levels with one of them changed, for the rest of the run.
    void changeLevel(int id, const nlohmann::json& changes) {
        nlohmann::json levels = fixtureLevelSet();
        for (nlohmann::json& level : levels)
            if (level.value("id", 0) == id) level.update(changes);
        const auto file = app.path() / "levels.json";
        std::ofstream(file) << levels.dump();
        platform::Files::redirectApp("settings/levels.json", file);
    }
    // The device's player on a level, the levels before it won and the first tutorial seen.
    static void seedDevice(const nlohmann::json& user) {
        const int level = user.value("level", 1);
        FakeServer::saveUserDB(user);
        for (int id = 1; id < level; ++id)
            FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 5000}, {"stars", 2}});
        if (level > 1) LocalConnection::saveData(LocalConnection::DATA_TUTORIAL, {{"1", 1}});
    }

    int64_t now = 0;
    bool shippedLevels = false;  // the pack's own levels in place of the tests' set, restarts too

  private:
    void openDeviceStore() {
        LocalConnection::reset();
        LocalConnection::open(home.path() / "device");
    }

    std::string _leg;
    int _shots = 0;
};

inline std::string journeyScreenName(const ::testing::TestParamInfo<JourneyScreen>& p) {
    return p.param.width < p.param.height ? "Upright" : "Wide";
}
