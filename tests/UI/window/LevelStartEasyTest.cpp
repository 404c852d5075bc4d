/*
 * Plays a signed-in start against a loopback server whose injected replies decide what the game
 * receives. The level list is injected before boot and the "level/start" reply only once the lobby
 * is clear, then the card's Start is tapped. The easy flag in that reply must travel through
 * MainGame into LevelInfoData, where the seeds in use are compared with the record's second set.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "UI/Map.h"
#include "UI/window/AwardForConnectWindow.h"
#include "UI/window/LevelInfoWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "net/support/LoopbackGameServer.h"
#include "support/VkGameFixture.h"

namespace {

using json = nlohmann::json;

// Signed in to VK against a game server that answers "level/start" with the easy flag set: the card's
// Start builds the level from its second seeds.
class LevelStartEasyTest : public VkGameFixture {
  protected:
    // A skip in the base SetUp only returns from that function, so it is checked here before the
    // app is built.
    void SetUp() override {
        VkGameFixture::SetUp();
        if (!IsSkipped()) makeApp({"atlases", "xml_atlases", "gui_mobile", "fnt"});
    }
};

TEST_F(LevelStartEasyTest, TheServersEasyFlagBuildsTheLevelFromItsSecondSeeds) {
    LoopbackGameServer server;
    ASSERT_TRUE(server.running());
    // The extra parentheses around the first iterator keep the next line from being parsed as a
    // function declaration.
    std::ifstream in(kFixtureLevelsFile);
    const std::string levels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    server.inject("level/list", {LoopbackGameServer::Fault::Reply, 0, levels});
    storeNetwork("vk", false);
    ASSERT_NO_FATAL_FAILURE(boot());
    Connection::setHost(server.host(), true);
    ASSERT_TRUE(stepUntilAnswered(settledInLobby)) << AppLog::text();
    // A first lobby signed in to a network thanks the player once: out of the way of the card.
    ASSERT_TRUE(stepUntilAnswered([] { return WindowHelper::isWndShown<AwardForConnectWindow>(); }));
    // Closed only after it has appeared; otherwise it could open later and take the card's place
    // as the active window.
    WindowHelper::closeAll();
    ASSERT_TRUE(stepUntilAnswered([] { return WindowHelper::getActiveWindow() == nullptr; }));

    const auto record = Levels::getLevelsByID(1);
    ASSERT_TRUE(record);
    // With equal seeds the final comparison would pass whichever set the level was built from.
    ASSERT_NE(record->at("random_seed"), record->at("random_seed_second")) << "the seeds must differ";
    LevelInfoWindow::show(record);
    driver->stepFrames(40);
    auto* card = dynamic_cast<LevelInfoWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(card);
    server.inject("level/start", {LoopbackGameServer::Fault::Reply, 0,
                                  json{{"user", {{"is_random_seed_second", 1}}}}.dump()});
    AppLog::clear();
    // Two taps again, and the server itself must have seen only one request.
    driver->tap(card->playButton());
    driver->tap(card->playButton());
    ASSERT_TRUE(stepUntilAnswered([] {
        return MainView::instance()->isScreenGame() && MainGame::instance();
    })) << AppLog::text();
    EXPECT_EQ(server.seenCount("level/start"), 1u);
    EXPECT_TRUE(logHas("[MainGame] init :: easy = 1")) << AppLog::text();
    // Fatal, because the next check reads the seeds through this pointer.
    ASSERT_TRUE(LevelInfoData::instance());
    EXPECT_EQ(LevelInfoData::instance()->randomSeed(),
              record->at("random_seed_second").get<std::vector<int>>());
    EXPECT_TRUE(stepUntilAnswered([] { return !WindowHelper::isWndShown<LevelInfoWindow>(); }));
}

}  // namespace
