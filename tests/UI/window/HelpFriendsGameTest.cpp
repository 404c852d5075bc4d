/*
 * Plays one visit to the help window through the real game and checks it from both ends: what the
 * window shows, and what the sharing layer and the game server were asked. The fixture scripts the
 * server's friends and gifts first, and the boot helper then puts a signed-in sharing layer in
 * place before starting the game. From there the test taps, steps frames until an answer has taken
 * effect, and compares tiles, badge and recorded requests. Server and recordings outlive a single
 * boot, so each pass has to clear them.
 */
#include <filesystem>

#include "UI/Lobby.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/ViralButton.h"
#include "UI/elements/friendelements/GetHelpFriendRenderer.h"
#include "UI/elements/friendelements/SendHelpFriendRenderer.h"
#include "UI/panels/helppanels/HelpPanelGet.h"
#include "UI/panels/helppanels/HelpPanelSend.h"
#include "UI/window/HelpFriendsWindow.h"
#include "net/support/LoopbackGameServer.h"
#include "platform/standins/facebook/ScriptedSocialSdk.h"
#include "support/VkGameFixture.h"

namespace {

// The help window in the whole game, signed in to Facebook through the scripted sharing layer,
// against the loopback game server: Ann plays with Olga and Pavel; Olga has sent her three coins and
// Pavel asks for help to open a chapter.
class HelpFriendsGameTest : public VkGameFixture {
  protected:
    void SetUp() override {
        VkGameFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, true);  // no reward in the way
        // The "id" values match the app friends given to the sharing layer; the "internal_id"
        // values are what the game server uses in gifts and requests.
        server.setFriends({{{"id", "101"}, {"internal_id", "s101"}, {"level", 7}},
                           {{"id", "102"}, {"internal_id", "s102"}, {"level", 4}}});
        // Four entries make two groups by sender and type: three coins from s101, gathered across
        // Pavel's entry, and one plea from s102. Hence the badge "2" and two gift tiles.
        server.setGiftsToMe({{{"user_id", "s101"}, {"type", "coin"}},
                             {{"user_id", "s101"}, {"type", "coin"}},
                             {{"user_id", "s102"}, {"type", "episode"}},
                             {{"user_id", "s101"}, {"type", "coin"}}});
    }
    void TearDown() override {
        platform::SocialSdk::setInstance(nullptr);
        VkGameFixture::TearDown();
    }

    static json person(const char* id, const char* first, const char* last) {
        return {{"id", id}, {"first_name", first}, {"last_name", last}};
    }
    // A failed ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void bootOnFacebook(int width, int height) {
        ASSERT_TRUE(server.running());
        fb = std::make_shared<platform::ScriptedSocialSdk>(
            json{{"profile", person("77", "Ann", "Lee")},
                 {"app_friends", {person("101", "Olga", "Ivanova"), person("102", "Pavel", "Ray")}},
                 {"invitable_friends", {person("103", "Oleg", "Popov")}}});
        fb->setSignedIn(true);
        platform::SocialSdk::setInstance(fb);
        storeNetwork("fb", false);
        start(pack(), width, height);
        Connection::setHost(server.host(), true);
        ASSERT_TRUE(stepUntilAnswered(settledInLobby)) << AppLog::text();
        ASSERT_TRUE(SNConnection::loggined()) << AppLog::text();
        driver->stepFrames(100);
    }
    static HelpFriendsWindow* window() {
        return dynamic_cast<HelpFriendsWindow*>(WindowHelper::getActiveWindow());
    }
    static std::string badge() { return Lobby::instance()->btnHelp()->count()->text(); }
    void snapshot(const std::string& name) {
        const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot(dir + "/" + name + ".png"));
    }
    // The last match wins. If the command was never seen the result is null, on which value()
    // throws, so wait for the command first.
    json lastBody(const std::string& cmd) const {
        json body;
        for (const auto& seen : server.seen())
            if (seen.cmd == cmd) body = seen.body;
        return body;
    }

    LoopbackGameServer server;
    std::shared_ptr<platform::ScriptedSocialSdk> fb;
};

}  // namespace

// From the lobby's help button: a coin to Pavel reaches him and the game server, and greys his
// button; then everything friends sent is accepted at once, and the badge falls to nothing. Upright
// and wide.
TEST_F(HelpFriendsGameTest, ACoinGoesOutAndEveryGiftIsTakenFromTheLobby) {
    for (const auto& [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        if (driver) endRun();
        // A "gifts/send" left from the first pass would upset the waits below, which look for a
        // count of exactly 1.
        server.clearSeen();
        ASSERT_NO_FATAL_FAILURE(bootOnFacebook(w, h));
        ASSERT_EQ(Friends::appFriendIds(), (Strings{"101", "102"}));
        EXPECT_EQ(badge(), "2");

        driver->tap(driver->find("lobby_help"));
        driver->stepFrames(40);
        HelpFriendsWindow* help = window();
        ASSERT_NE(help, nullptr);
        HelpPanelSend& send = *help->sendPanel();
        SendHelpFriendRenderer* pavel = nullptr;
        // Tiles may have no user, so that is checked before the id is compared.
        for (HelpFriendRenderer* t : send.tiles())
            if (t->user() && t->user()->userId() == "102") pavel = dynamic_cast<SendHelpFriendRenderer*>(t);
        ASSERT_NE(pavel, nullptr);
        EXPECT_EQ(pavel->infoField()->text(), "4 Level");
        snapshot("help_send_" + size);

        driver->tap(pavel->actionButton());
        ASSERT_TRUE(stepUntilAnswered([this] { return server.seenCount("gifts/send") == 1; }))
            << AppLog::text();
        ASSERT_EQ(fb->callsOf("requestDialog").size(), 1u);
        EXPECT_EQ(fb->callsOf("requestDialog")[0].params.value("to", json()), "102");
        EXPECT_EQ(fb->callsOf("requestDialog")[0].params.value("message", json()),
                  Language::getString("text_request_send"));
        // The same friend goes to the dialog as "102" but to the game server as "s102".
        EXPECT_EQ(lastBody("gifts/send").value("to", json()), json({"s102"}));
        EXPECT_EQ(lastBody("gifts/send").value("type", json()), "coin");
        // The count above shows only that the request arrived; the coin is on record, and the
        // button greyed, once the answer is handled.
        ASSERT_TRUE(stepUntilAnswered([] { return !Requests::getMyRequestToUser("coin", "102").is_null(); }));
        // The tile is locked just while a coin is on its way; afterwards the button alone stays
        // off.
        EXPECT_FALSE(pavel->actionButton()->touchable());
        EXPECT_TRUE(pavel->touchable());

        driver->tap(driver->find(HelpFriendsWindow::TAB_GET));
        driver->stepFrames(10);
        HelpPanelGet& gifts = *help->giftsPanel();
        ASSERT_EQ(gifts.tiles().size(), 2u);
        auto* olga = dynamic_cast<GetHelpFriendRenderer*>(gifts.tiles()[0]);
        ASSERT_NE(olga, nullptr);
        EXPECT_EQ(olga->infoField()->text(), "3 " + Language::getString("coins"));
        snapshot("help_gifts_" + size);

        driver->tap(driver->find("get_from_all"));
        ASSERT_TRUE(stepUntilAnswered([this] { return server.seenCount("gifts/take") == 1; }))
            << AppLog::text();
        // Olga's three coins collapse into a single "s101", and coin precedes episode because a
        // coin came first.
        EXPECT_EQ(lastBody("gifts/take").value("gifts", json()),
                  json({{{"type", "coin"}, {"ids", {"s101"}}}, {{"type", "episode"}, {"ids", {"s102"}}}}));
        ASSERT_TRUE(stepUntilAnswered([] { return Requests::requestsToMe().empty(); }));
        driver->stepFrames(10);
        EXPECT_TRUE(gifts.tiles().empty());
        EXPECT_EQ(badge(), "0");
        EXPECT_FALSE(SimpleLoaderView::isShown());
    }
}
