#pragma once
#include <filesystem>
#include <string>

#include "UI/Lobby.h"
#include "UI/Menu.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/panels/SettingsPanel.h"
#include "support/GameFixture.h"

// The game on the data pack the build makes, in English, for the screens around the levels.
class MenuFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
        LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, "en");
    }
    void bootPack(int width = 640, int height = 960) {
        start(pack(), width, height);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->stepFrames(90);  // the first music request and the gear's first slide have passed
    }
    // A new run on the same store, as after the player restarts the game.
    void restart() {
        game.reset();
        driver.reset();
        resetAll();
    }
    void toLobby() {
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 240)) << AppLog::text();
        driver->stepFrames(120);  // the transition loader fades out
    }
    void openStrip(SettingsPanel& panel) {
        driver->tap(panel.gear());
        driver->stepMs(320);
        ASSERT_EQ(panel.stripState(), SettingsPanel::StripState::Shown);
    }
    void snapshot(const std::string& name, int w, int h) {
        const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(dir);
        const auto file = dir / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        EXPECT_TRUE(driver->snapshot(file.string()));
    }
};
