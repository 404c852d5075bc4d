#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "UI/elements/BaseCheckBox.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/friendelements/InviteFriendRenderer.h"
#include "UI/panels/RequestFriendsPanel.h"
#include "UI/panels/SearchPanel.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "UI/window/ShopWindow.h"
#include "net/support/LoopbackGameServer.h"
#include "platform/ui/TextInput.h"
#include "support/VkGameFixture.h"

namespace {

// The friend picker in the whole game, signed in to VK through the fixture layer, against the loopback
// game server, which confirms three of the player's friends as players.
class FriendPickerGameTest : public VkGameFixture {
  protected:
    void SetUp() override {
        VkGameFixture::SetUp();
        if (IsSkipped()) return;
        std::ofstream(Match3::vkFixture, std::ios::trunc) << circle().dump();
        LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, true);  // no reward in the way
        server.setFriends({{{"id", "1"}, {"internal_id", "s1"}},
                           {{"id", "2"}, {"internal_id", "s2"}},
                           {{"id", "5"}, {"internal_id", "s5"}}});
    }

    // Ann plays with 1, 2 and 5; the others have not joined yet.
    static json circle() {
        const auto person = [](int id, const char* first, const char* last) {
            return json{{"id", id}, {"first_name", first}, {"last_name", last}, {"sex", 2}};
        };
        return {{"profile", {{"id", 77}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"sex", 1}}},
                {"app_friends", {1, 2, 5}},
                {"friends",
                 {person(1, "Olga", "Ivanova"), person(2, "Pavel", "Ray"), person(3, "Ольга", "Смирнова"),
                  person(4, "Oleg", "Popov"), person(5, "Ivan", "Petrov"), person(6, "Олег", "Сидоров")}}};
    }
    // The whole data pack, pictures included, when asked for: for the snapshots.
    void bootSignedIn(int width, int height, bool wholePack = false) {
        ASSERT_TRUE(server.running());
        storeNetwork("vk", false);
        start(wholePack ? pack() : app.path(), width, height);
        ASSERT_NE(vk(), nullptr);
        Connection::setHost(server.host(), true);
        ASSERT_TRUE(stepUntilAnswered(settledInLobby)) << AppLog::text();
        ASSERT_TRUE(SNConnection::loggined());
        driver->stepFrames(100);
    }
    static SendRequestFriendsWindow* picker() {
        return dynamic_cast<SendRequestFriendsWindow*>(WindowHelper::getActiveWindow());
    }
    static Strings shown(const RequestFriendsPanel& panel) {
        Strings ids;
        for (const json& item : panel.collection()->items()) ids.push_back(item["userId"].get<std::string>());
        return ids;
    }
    void tick(const RequestFriendsPanel& panel, const std::string& id) {
        for (InviteFriendRenderer* t : panel.tiles())
            if (t->user() && t->user()->userId() == id) return driver->tap(t->checkBox());
        ADD_FAILURE() << "no tile of " << id;
    }
    void search(const RequestFriendsPanel& panel, const std::string& text) {
        driver->tap(panel.searchPanel()->input());
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text.c_str(), sizeof e.text.text - 1);
        driver->app().handle(e);
        driver->tap(driver->find("search_btn"));
    }
    void snapshot(const std::string& name) {
        const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot(dir + "/" + name + ".png"));
    }
    static std::vector<platform::ScriptedVkSdk::Call> requests() { return vk()->callsOf("apps.sendRequest"); }

    LoopbackGameServer server;
};

}  // namespace

// From the shop's lives tab the player invites a friend who does not play yet: search, pick, send;
// the network gets the one friend picked and the picker closes. Upright and wide.
TEST_F(FriendPickerGameTest, AnInvitationFromTheShopReachesThePickedFriend) {
    for (const auto& [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        if (driver) endRun();
        ASSERT_NO_FATAL_FAILURE(bootSignedIn(w, h, true));
        ASSERT_EQ(Friends::appFriendIds(), (Strings{"1", "2", "5"}));

        // The shop over the lobby, its lives tab, the tab's invitation.
        WindowHelper::show<ShopWindow>();
        driver->stepFrames(40);
        for (const char* control : {ShopWindow::TAB_LIFES, "shop_lives_invite"}) {
            SCOPED_TRACE(control);
            ASSERT_NE(driver->find(control), nullptr);
            driver->tap(driver->find(control));
            driver->stepFrames(40);
        }
        SendRequestFriendsWindow* w0 = picker();
        ASSERT_NE(w0, nullptr);
        RequestFriendsPanel& panel = *w0->panel();
        EXPECT_EQ(shown(panel), (Strings{"3", "4", "6"}));
        EXPECT_EQ(w0->title()->text(), Language::getString("enjoy_game_with_friends"));
        snapshot("friend_picker_" + std::to_string(w) + "x" + std::to_string(h));

        search(panel, "ОЛ");
        EXPECT_EQ(shown(panel), (Strings{"3", "6"}));
        tick(panel, "6");
        tick(panel, "3");  // VK takes one friend: the last pick
        snapshot("friend_picker_search_" + std::to_string(w) + "x" + std::to_string(h));
        driver->tap(driver->find("send"));
        ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<SendRequestFriendsWindow>(); }, 120))
            << AppLog::text();
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0].params.value("user_id", json()), "3");
        EXPECT_EQ(requests()[0].params.value("type", json()), "invite");
        EXPECT_EQ(requests()[0].params.value("text", json()), Language::getString("text_request_invite"));
        EXPECT_FALSE(Friends::getFiendByID("3")->checked());
        EXPECT_EQ(server.seenCount("gifts/send"), 0u);

        // Off VK the picker offers "select_all", and a callback starts it with everyone selected.
        auto other = std::make_shared<IdleConnector>();
        other->loaded = true;
        SNConnection::setFactory([other](const std::string&) { return other; });
        SNConnection::create(SNConnection::PLATFORM_OK);
        WindowHelper::show<SendRequestFriendsWindow>({{"title", "send_help_level_failed"},
                                                      {"requestType", "level"},
                                                      {"users", Friends::appFriendIds()},
                                                      {"onOnSendRequest", [] {}}});
        driver->stepFrames(40);
        ASSERT_NE(picker(), nullptr);
        EXPECT_EQ(picker()->panel()->selectedIds(), (Strings{"1", "2", "5"}));
        ASSERT_NE(driver->find("select_all"), nullptr);
        snapshot("friend_picker_all_" + std::to_string(w) + "x" + std::to_string(h));

        // Turned, the tall window still fits the screen.
        driver->rotate();
        driver->stepFrames(30);
        const platform::Rect body = picker()->res()->bounds(nullptr);
        EXPECT_GE(body.y, 0);
        EXPECT_LE(body.y + body.height, float(driver->stage().stageHeight()));
        EXPECT_GE(body.x, 0);
        EXPECT_LE(body.x + body.width, float(driver->stage().stageWidth()));
    }
}

// Help to open a chapter goes to a friend who plays and is registered with the game server by his
// server id; the player's request to him is then on record.
TEST_F(FriendPickerGameTest, HelpForAChapterIsRegisteredWithTheGameServer) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn(640, 960));
    SendRequestFriendsWindow::show(SendRequestFriendsWindow::MODE_ASK_HELP_NEW_CHAPTER);
    driver->stepFrames(40);
    ASSERT_NE(picker(), nullptr);
    RequestFriendsPanel& panel = *picker()->panel();
    EXPECT_EQ(shown(panel), (Strings{"1", "2", "5"}));
    tick(panel, "5");
    driver->tap(driver->find("send"));
    ASSERT_TRUE(stepUntilAnswered([this] { return server.seenCount("gifts/send") == 1; })) << AppLog::text();
    ASSERT_TRUE(stepUntilAnswered([] { return !Requests::getMyRequestToUser("episode", "5").is_null(); }));
    json body;
    for (const auto& seen : server.seen())
        if (seen.cmd == "gifts/send") body = seen.body;
    EXPECT_EQ(body.value("to", json()), json({"s5"}));
    EXPECT_EQ(body.value("type", json()), "episode");
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_TRUE(Requests::getMyRequestToUser("episode", "1").is_null());
    EXPECT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<SendRequestFriendsWindow>(); }, 120));
}
