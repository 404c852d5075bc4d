#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "UI/MainView.h"
#include "UI/Menu.h"
#include "fakeServerPkg/FakeServer.h"
#include "logicGame/MainGame.h"
#include "net/LocalConnection.h"
#include "netuser/User.h"
#include "support/GameFixture.h"

// The whole game on the data pack, brought to the lobby in English, with levels started from there:
// the ground of the level screen's tests.
class LevelFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
    void boot(int width = 640, int height = 960) {
        LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, "en");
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
    // The same coins on the device's game server and in the player record.
    static void setCoins(int n) {
        UserDB r = FakeServer::getUserDB();
        r.coins = n;
        LocalConnection::saveData(LocalConnection::USER_DB, r.toObject());
        Match3::user().loadFromObject({{"coins", n}});
    }
};
