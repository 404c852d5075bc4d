/*
 * Plays one long scenario through the running game: sign-in, a friend's challenge started and won,
 * its result shown in the lobby, then the winnings of the player's own challenge collected. SetUp
 * plants the server's answers before the game starts; the test then taps real controls and waits
 * for a request or a screen before going on. What the client sent is read back from the server's
 * record of requests, and what it made of the answers from the game's own state. The stages build
 * on one another, so their order matters.
 */
#include "UI/LevelComplete.h"
#include "UI/Lobby.h"
#include "UI/elements/ActiveChallengeItem.h"
#include "UI/elements/ChallengeLobbyButton.h"
#include "UI/elements/CheckButton.h"
#include "UI/panels/challengepanels/ActiveChallengesPanel.h"
#include "UI/panels/challengepanels/MyChallengesPanel.h"
#include "UI/window/ChallengeResult.h"
#include "UI/window/ChallengesWindow.h"
#include "managers/Atlases.h"
#include "net/support/LoopbackGameServer.h"
#include "platform/display/Image.h"
#include "support/VkGameFixture.h"

namespace {

// A challenge's whole round in the game signed in to VK, against the loopback game server: the friends
// it confirms, a challenge list of its script, and real level records.
class ChallengesGameTest : public VkGameFixture {
  protected:
    void SetUp() override {
        VkGameFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked again
        // here before the server is prepared.
        if (IsSkipped()) return;
        LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, true);  // no reward in the way
        server.setFriends({{{"id", "1"}, {"internal_id", "s1"}}, {{"id", "2"}, {"internal_id", "s2"}}});
        const json list = {
            {"challenges_to_me",
             {{{"id", 91}, {"level_id", 2}, {"user_id", "s1"}, {"score", 500}, {"coins", 10}}}},
            {"challenges_from_me",
             {{{"challenge_id", 601},
               {"level_id", 1},
               {"score", 4000},
               {"coins", 10},
               {"user_id", "s2"},
               {"winner_score", 1000},
               {"status", "loose"}}}},
            {"can_try", 1},
            {"can_send", 1}};
        // The same text answers repeated requests and does not follow the play: it goes on
        // offering both challenges and a free try. Changes seen between two lists are the client's
        // own doing.
        server.inject("challenge/list", {LoopbackGameServer::Fault::Reply, 0, list.dump()}, 10);
        // The server's level list carries the records the level screen builds from.
        json levels = fixtureLevelSet();
        // Keeps the first three records; the set must hold at least that many for begin() + 3 to
        // be valid.
        levels.erase(levels.begin() + 3, levels.end());
        server.inject("level/list", {LoopbackGameServer::Fault::Reply, 0, levels.dump()}, 10);
    }
    static bool badgeIsGreen() {
        const CheckButton* badge = Lobby::instance()->btnChallenges()->badge();
        const platform::Texture green =
            Atlases::getTexture(CheckButton::markTexture(CheckButton::TYPE_GREEN));
        return badge && badge->typeImg() && badge->typeImg()->texture().sameBase(green);
    }
    json lastBody(const std::string& cmd) const {
        json body;
        // Runs through the requests in order, so the last match wins. With no match the result is
        // null, and value() on it throws, so the command must have been sent before a caller reads
        // a field.
        for (const auto& seen : server.seen())
            if (seen.cmd == cmd) body = seen.body;
        return body;
    }

    LoopbackGameServer server;
};

}  // namespace

TEST_F(ChallengesGameTest, AFriendsChallengeIsPlayedWonAndTheWinningsOfTheirsTaken) {
    ASSERT_TRUE(server.running());
    storeNetwork("vk", false);
    start(pack());  // the pictures: the lobby's buttons take taps by their size
    ASSERT_NE(vk(), nullptr);
    Connection::setHost(server.host(), true);
    ASSERT_TRUE(stepUntilAnswered(settledInLobby)) << AppLog::text();
    ASSERT_TRUE(stepUntilAnswered([this] { return server.seenCount("challenge/list") == 1; }));
    ASSERT_TRUE(stepUntilAnswered([] { return Challenges::canTry(); }));
    EXPECT_TRUE(badgeIsGreen());
    driver->stepFrames(100);  // the transition loader fades out

    driver->tap(Lobby::instance()->btnChallenges());
    ASSERT_TRUE(stepUntilAnswered([this] { return server.seenCount("challenge/list") == 2; }))
        << (WindowHelper::getActiveWindow() ? WindowHelper::getActiveWindow()->typeName() : "none")
        << AppLog::text();
    ASSERT_TRUE(
        stepUntilAnswered([] { return !SimpleLoaderView::isShown() && ChallengesWindow::instance(); }));
    driver->stepFrames(40);
    auto* active = dynamic_cast<ActiveChallengesPanel*>(
        ChallengesWindow::instance()->getPanel(ChallengesWindow::TAB_ACTIVE));
    ASSERT_TRUE(active);
    ASSERT_EQ(active->items().size(), 1u);
    driver->tap(active->items()[0]->playButton());
    ASSERT_TRUE(stepUntilAnswered([] { return MainView::instance()->isScreenGame(); })) << AppLog::text();
    EXPECT_EQ(lastBody("challenge/start").value("id", json()), 91);
    EXPECT_EQ(server.seenCount("level/start"), 0u);
    ASSERT_TRUE(MainGame::instance()->isChallenge());
    EXPECT_FALSE(WindowHelper::isWndShown<ChallengesWindow>());
    // The list said can_try 1, so it is the start of the challenge that used up the try on the
    // client.
    EXPECT_FALSE(Challenges::canTry());

    ASSERT_TRUE(
        stepUntil([] { return WindowHelper::countShownWindows() == 0 && MainGame::instance(); }, 600));
    // A moment without windows is not enough: another may open during these 1500 ms, so the wait
    // is repeated before the level is won.
    driver->stepMs(1500);
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 600));
    MainGame::instance()->winGame();
    ASSERT_TRUE(stepUntilAnswered([] { return MainView::instance()->isScreenLobby() && Lobby::instance(); }))
        << AppLog::text();
    EXPECT_EQ(lastBody("challenge/save").value("id", json()), 91);
    ASSERT_TRUE(stepUntilAnswered([] { return WindowHelper::isWndShown<ChallengeResult>(); }))
        << AppLog::text();
    auto* result = dynamic_cast<ChallengeResult*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->challenger()->userId(), "1");
    // The lobby is already on the screen beneath the result but takes no touches until OK has let
    // the level-complete sequence end.
    EXPECT_FALSE(Lobby::instance()->touchable());
    driver->stepMs(1000);
    driver->tap(result->okButton());
    ASSERT_TRUE(stepUntil([] { return !LevelComplete::running(); }, 120));
    EXPECT_TRUE(Lobby::instance()->touchable());

    // The player's own challenge: take what the friend who lost has brought.
    driver->stepMs(11000);
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 300));
    driver->tap(Lobby::instance()->btnChallenges());
    // This third request depends on the long step above: the window does not ask again within ten
    // seconds of the last answer, and reopened sooner it would use the stored list, leaving the
    // count at 2.
    ASSERT_TRUE(stepUntilAnswered([this] { return server.seenCount("challenge/list") == 3; }));
    ASSERT_TRUE(
        stepUntilAnswered([] { return !SimpleLoaderView::isShown() && ChallengesWindow::instance(); }));
    driver->stepFrames(40);
    driver->tap(driver->find(ChallengesWindow::TAB_MY));
    auto* mine =
        dynamic_cast<MyChallengesPanel*>(ChallengesWindow::instance()->getPanel(ChallengesWindow::TAB_MY));
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->receivers().size(), 1u);
    driver->tap(driver->find("take"));
    ASSERT_TRUE(stepUntilAnswered([this] { return server.seenCount("challenge/take") == 1; }));
    EXPECT_EQ(lastBody("challenge/take").value("challenge_id", json()), 601);
    // The lambda holds a raw panel pointer, which stays valid because the window remains open
    // during the wait. The only challenge of the player's was 601, so ending it leaves the panel
    // with its empty text.
    ASSERT_TRUE(stepUntilAnswered([mine] { return mine->emptyText() != nullptr; })) << AppLog::text();
    EXPECT_TRUE(Challenges::challengesFromMe().empty());
}
