#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "Match3.h"
#include "UI/MainView.h"
#include "UI/Menu.h"
#include "fakeServerPkg/FakeServer.h"
#include "logicGame/MainGame.h"
#include "net/LocalConnection.h"
#include "netuser/User.h"
#include "support/GameFixture.h"

// The whole game on the data pack, brought to the lobby in English (or the language asked for), with
// levels started from there: the ground of the level screen's tests.
class LevelFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
    void boot(int width = 640, int height = 960, const char* language = "en") {
        LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, language);
        start(pack(), width, height);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 600)) << AppLog::text();
        driver->stepFrames(120);  // the transition loader fades out
    }
    void startLevel(std::shared_ptr<nlohmann::json> record) {
        ASSERT_TRUE(record);
        view().startUserLevel(record, 0);
        ASSERT_TRUE(MainGame::instance());
        ASSERT_TRUE(MainGame::instance()->levelInfo()) << AppLog::text();
    }
    void startLevel(int id) { startLevel(packLevel(id)); }
    size_t playsOf(const std::string& name) const {
        return size_t(std::count_if(fake->plays().begin(), fake->plays().end(),
                                    [&](const auto& p) { return p.name == name; }));
    }
    bool playing(const std::string& name) const {
        const auto names = fake->playingNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Where the level screen's tests write the pictures to look at.
    static std::filesystem::path shots() {
        const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(dir);
        return dir;
    }
    // The same coins on the device's game server and in the player record.
    static void setCoins(int n) {
        UserDB r = FakeServer::getUserDB();
        r.coins = n;
        LocalConnection::saveData(LocalConnection::USER_DB, r.toObject());
        Match3::user().loadFromObject({{"coins", n}});
    }
};
