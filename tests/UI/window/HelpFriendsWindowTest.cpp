#include <algorithm>
#include <set>

#include "UI/elements/BaseButton.h"
#include "UI/elements/ListScrollPanel.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/friendelements/GetHelpFriendRenderer.h"
#include "UI/elements/friendelements/SendHelpFriendRenderer.h"
#include "UI/loaders/SimpleLoaderView.h"
#include "UI/panels/helppanels/HelpPanelGet.h"
#include "UI/panels/helppanels/HelpPanelSend.h"
#include "UI/window/HelpFriendsWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "fakeServerPkg/FakeServer.h"
#include "managers/Friends.h"
#include "managers/Requests.h"
#include "net/CommandRecorder.h"
#include "net/social/FBConnection.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "netuser/User.h"
#include "platform/standins/facebook/ScriptedSocialSdk.h"
#include "platform/ui/List.h"
#include "support/KeepingConnector.h"
#include "support/SocialFriends.h"
#include "support/WindowFixture.h"

namespace {

using json = nlohmann::json;
using Ids = std::vector<std::string>;

// The help window on a stage of 640 x 960 with plain pictures, a connector the test answers for (or
// the Facebook connector over the scripted sharing layer) and a game server that keeps the commands
// it is given.
class HelpFriendsWindowTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        picture("win_bg_6", 720, 780, 0xc0a060);
        picture("friend_item_bg", 144, 160, 0xfff0d0);
        picture("photo_border", 62, 62, 0x804000);
        picture("users_frame", 100, 100, 0x4080c0);
        picture("scrol_btn", 24, 64, 0x603000);
        picture("btn_green_long_normal", 260, 64, 0x00c000);
        Language::init({{"tab_send_coins", "Send"},
                        {"tab_get_coins", "Gifts"},
                        {"send_coins", "Send coins"},
                        {"get_gifts", "Gifts from friends"},
                        {"send_coin", "Send a coin"},
                        {"send_to_all", "Send to all"},
                        {"accept", "Accept"},
                        {"get_from_all", "Accept all"},
                        {"open_episode", "Asks to open a chapter"},
                        {"level", "Level"},
                        {"coin", "coin"},
                        {"coins", "coins"},
                        {"coins5", "coins5"},
                        {"invite_friend", "Invite a friend"},
                        {"text_request_send", "Just sent you a coin."}});
        server = CommandRecorder::install();
        Friends::reset();
        Requests::reset();
    }
    void TearDown() override {
        WindowHelper::reset();
        SimpleLoaderView::reset();
        ServerCommands::install(nullptr);
        HelpPanelSend::reset();
        Friends::reset();
        Requests::reset();
        SNConnection::reset();
        FakeServer::reset();
        platform::SocialSdk::setInstance(nullptr);
        WindowFixture::TearDown();
    }
    std::vector<std::string> extraSounds() const override {
        auto sounds = WindowFixture::extraSounds();
        sounds.push_back(HelpPanelSend::COIN_SOUND);
        return sounds;
    }

    void signIn(const char* network) {
        keeper = std::make_shared<KeepingConnector>();
        SNConnection::setFactory([this](const std::string&) { return keeper; });
        SNConnection::create(network);
    }
    // App friends "1".."n" at level 10 + n, with the game-server id "i" + their id.
    static void appFriends(int n) {
        json confirmed = json::array();
        for (int i = 1; i <= n; ++i) {
            const std::string id = std::to_string(i);
            addAppFriend(id, "Friend" + id, "Test");
            confirmed.push_back({{"id", id}, {"internal_id", "i" + id}, {"level", 10 + i}});
        }
        Friends::updateFriends(confirmed);
    }
    // What friends sent the player: entries {sender's game-server id, type}, grouped by Requests.
    static void sentToMe(const std::vector<std::pair<std::string, std::string>>& gifts) {
        json list = json::array();
        for (const auto& [from, type] : gifts) list.push_back({{"user_id", "i" + from}, {"type", type}});
        Requests::updateRequests({{"gifts_to_me", list}});
    }

    HelpFriendsWindow* open() {
        auto* w = WindowHelper::show<HelpFriendsWindow>();
        d().stepMs(600);
        return w;
    }
    void chooseTab(const char* name) {
        ASSERT_NE(d().find(name), nullptr) << name;
        d().tap(d().find(name));
    }
    template <class Tile = HelpFriendRenderer>
    static Tile* tileOf(const HelpPanelSend& panel, const std::string& id, const std::string& type = {}) {
        for (HelpFriendRenderer* t : panel.tiles())
            if (t->user() && !t->isPlaceholder() && t->user()->userId() == id)
                if (auto* tile = dynamic_cast<Tile*>(t))
                    if (type.empty() || dynamic_cast<GetHelpFriendRenderer*>(t)->type() == type) return tile;
        return nullptr;
    }
    void tapButton(const HelpPanelSend& panel, const std::string& id, const std::string& type = {}) {
        HelpFriendRenderer* tile = tileOf(panel, id, type);
        ASSERT_NE(tile, nullptr) << id;
        d().tap(tile->actionButton());
    }
    static bool enabled(const HelpFriendRenderer& tile) {
        return tile.actionButton()->touchable() &&
               tile.actionButton()->state() != BaseButton::State::Disabled;
    }
    // Whether the tiles in view draw their friends as the test expects: locked ones take no touch,
    // those given a coin have a greyed button.
    static void expectTiles(const HelpPanelSend& panel, const std::set<std::string>& locked,
                            const std::set<std::string>& given) {
        for (HelpFriendRenderer* t : panel.tiles()) {
            if (t->isPlaceholder()) continue;
            ASSERT_TRUE(t->user());
            const std::string id = t->user()->userId();
            SCOPED_TRACE(id);
            EXPECT_EQ(t->infoField()->text(), std::to_string(10 + std::stoi(id)) + " Level");
            EXPECT_EQ(t->touchable(), !locked.contains(id));
            EXPECT_EQ(enabled(*t), !given.contains(id));
        }
    }
    // The tiles' entries in list order, as "type/id" for the gifts tab.
    static Ids shown(const HelpPanelSend& panel) {
        Ids out;
        for (const json& item : panel.listPanel()->collection()->items()) {
            const std::string id = item["userId"];
            out.push_back(item.contains("type") ? item["type"].get<std::string>() + "/" + id : id);
        }
        return out;
    }
    static Ids sentCoinsTo() {
        Ids out;
        for (const json& r : Requests::requestsFromMe())
            if (r["type"] == "coin") out.push_back(r["user_id"]);
        return out;
    }
    static bool veiled() {
        const auto& keys = SimpleLoaderView::keys();
        return std::find(keys.begin(), keys.end(), HelpPanelSend::PROCESS_HELP) != keys.end();
    }
    static void scrollThrough(platform::List& list, const std::function<void()>& check) {
        const float step = list.viewHeight() / 3;
        for (float y = 0; y < list.maxVerticalScrollPosition() + step; y += step) {
            list.setVerticalScrollPosition(y);
            check();
        }
        for (float y = list.maxVerticalScrollPosition(); y >= -step; y -= step) {
            list.setVerticalScrollPosition(y);
            check();
        }
    }

    std::shared_ptr<KeepingConnector> keeper;
    std::shared_ptr<CommandRecorder> server;
};

}  // namespace

// The window opens on the send tab: the invitation tile, then the app friends in order; the gifts tab
// is built when first chosen, and the title follows the tab. Closing it leaves no listener behind.
TEST_F(HelpFriendsWindowTest, OpensOnTheSendTabAndBuildsTheGiftsTabWhenChosen) {
    signIn(SNConnection::PLATFORM_FB);
    appFriends(3);
    sentToMe({{"2", "coin"}});
    HelpFriendsWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->activeTab()->name(), HelpFriendsWindow::TAB_SEND);
    EXPECT_EQ(w->title()->text(), "Send coins");
    HelpPanelSend& send = *w->sendPanel();
    ASSERT_TRUE(send.isInited());
    EXPECT_FALSE(w->giftsPanel()->isInited());
    EXPECT_EQ(shown(send), (Ids{"-100", "1", "2", "3"}));
    ASSERT_FALSE(send.tiles().empty());
    HelpFriendRenderer& invite = *send.tiles()[0];
    EXPECT_TRUE(invite.isPlaceholder());
    EXPECT_TRUE(invite.inviteButton()->visible());
    EXPECT_FALSE(invite.actionButton()->visible());
    EXPECT_FALSE(invite.infoField()->visible());
    expectTiles(send, {}, {});
    EXPECT_TRUE(send.bottomButton()->visible());

    chooseTab(HelpFriendsWindow::TAB_GET);
    EXPECT_EQ(w->title()->text(), "Gifts from friends");
    ASSERT_TRUE(w->giftsPanel()->isInited());
    EXPECT_FALSE(send.visible());
    EXPECT_EQ(shown(*w->giftsPanel()), Ids{"coin/2"});
    chooseTab(HelpFriendsWindow::TAB_SEND);
    EXPECT_EQ(w->title()->text(), "Send coins");
    EXPECT_TRUE(HelpPanelSend::dispatcher().hasListeners(HelpPanelSend::SEND_COIN_EVENT));
    EXPECT_TRUE(HelpPanelSend::dispatcher().hasListeners(HelpPanelSend::GET_COIN_EVENT));

    // The invitation tile opens the invitation picker over the window.
    d().tap(invite.inviteButton());
    d().stepMs(600);
    EXPECT_TRUE(WindowHelper::isWndShown<SendRequestFriendsWindow>());
    WindowHelper::closeAll();
    d().stepMs(600);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_EQ(HelpPanelSend::dispatcher().listenerCount(), 0u);
}

// Without app friends only the invitation tile shows, and "send_to_all" asks nobody; on VK, which takes
// one friend a request, neither group button shows.
TEST_F(HelpFriendsWindowTest, WithoutFriendsOnlyTheInvitationShowsAndVkHasNoGroupButtons) {
    signIn(SNConnection::PLATFORM_OK);
    HelpFriendsWindow* w = open();
    EXPECT_EQ(shown(*w->sendPanel()), Ids{"-100"});
    d().tap(d().find("send_to_all"));
    EXPECT_TRUE(keeper->sent.empty());
    EXPECT_FALSE(veiled());
    chooseTab(HelpFriendsWindow::TAB_GET);
    EXPECT_EQ(shown(*w->giftsPanel()), Ids{});
    d().tap(d().find("get_from_all"));
    EXPECT_TRUE(server->calls.empty());
    EXPECT_FALSE(veiled());
    WindowHelper::closeAll();
    d().stepMs(600);

    SNConnection::reset();
    signIn(SNConnection::PLATFORM_VK);
    appFriends(2);
    sentToMe({{"1", "coin"}});
    w = open();
    EXPECT_FALSE(w->sendPanel()->bottomButton()->visible());
    chooseTab(HelpFriendsWindow::TAB_GET);
    EXPECT_FALSE(w->giftsPanel()->bottomButton()->visible());
}

// A coin waits locked by its friend, not by the tile that asked: tiles are reused while the list
// scrolls, and two sends under way on two tiles each end on their own friend.
TEST_F(HelpFriendsWindowTest, SingleCoinsGreyTheirOwnFriendsWhereverTheTilesScroll) {
    signIn(SNConnection::PLATFORM_FB);
    appFriends(40);
    Requests::addRequests("coin", {"5"});  // sent before
    HelpPanelSend& panel = *open()->sendPanel();
    platform::List& list = *panel.listPanel()->list();
    ASSERT_GT(list.maxVerticalScrollPosition(), list.viewHeight()) << "far enough to reuse tiles";
    expectTiles(panel, {}, {"5"});

    tapButton(panel, "2");
    tapButton(panel, "3");
    tapButton(panel, "3");  // locked: nothing more
    ASSERT_EQ(keeper->sent.size(), 2u);
    EXPECT_EQ(keeper->sent[0].ids, Ids{"2"});
    EXPECT_EQ(keeper->sent[0].type, "coin");
    EXPECT_EQ(keeper->sent[0].message, "Just sent you a coin.");
    EXPECT_EQ(keeper->sent[1].ids, Ids{"3"});
    scrollThrough(list, [&] { expectTiles(panel, {"2", "3"}, {"5"}); });

    // The first answer comes while the list shows the bottom: its tile shows somebody else by now.
    list.setVerticalScrollPosition(list.maxVerticalScrollPosition());
    keeper->succeed(0, {{"to", {"2"}}});
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].cmd, "gifts/send");
    EXPECT_EQ(server->calls[0].params, (json{{"to", {"i2"}}, {"type", "coin"}}));
    EXPECT_FALSE(server->calls[0].blockScreen);
    EXPECT_EQ(sentCoinsTo(), Ids{"5"}) << "recorded once the game server has answered";
    server->answer(0, json::object());
    EXPECT_EQ(sentCoinsTo(), (Ids{"5", "2"}));
    scrollThrough(list, [&] { expectTiles(panel, {"3"}, {"2", "5"}); });
    EXPECT_EQ(count(HelpPanelSend::COIN_SOUND), 1);
    Sounds::stopAll();  // a sound does not start again over itself

    keeper->succeed(1, {{"to", {"3"}}});
    server->answer(1, json::object());
    scrollThrough(list, [&] { expectTiles(panel, {}, {"2", "3", "5"}); });
    EXPECT_EQ(count(HelpPanelSend::COIN_SOUND), 2);
    EXPECT_TRUE(panel.locks().empty());
}

// "send_to_all" on Facebook with 70 friends: the dialog takes the first 50; only the receivers the
// network lists are recorded and greyed in the rebuilt list, with one coin sound. The next group
// goes to those left.
TEST_F(HelpFriendsWindowTest, SendToAllOnFacebookGreysOnlyTheListedReceivers) {
    auto fb = std::make_shared<platform::ScriptedSocialSdk>();
    SNConnection::setFactory([fb](const std::string&) { return std::make_shared<FBConnection>(fb); });
    SNConnection::create(SNConnection::PLATFORM_FB);
    appFriends(70);
    Ids listed;
    for (int i = 1; i <= 20; ++i) listed.push_back(std::to_string(i * 2));
    fb->queueEvent("requestDialog", {platform::SocialSdk::EventKind::DialogFinished, {{"to", listed}}});
    HelpPanelSend& panel = *open()->sendPanel();

    d().tap(panel.bottomButton());
    ASSERT_EQ(fb->callsOf("requestDialog").size(), 1u);
    const std::string to = fb->callsOf("requestDialog")[0].params["to"];
    EXPECT_EQ(std::count(to.begin(), to.end(), ',') + 1, 50);
    EXPECT_EQ(to.substr(0, 5), "1,2,3");
    EXPECT_TRUE(veiled());
    d().stepMs(50);
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].params["to"].size(), 20u);
    EXPECT_EQ(server->calls[0].params["to"][0], "i2");
    EXPECT_FALSE(server->calls[0].blockScreen);
    EXPECT_TRUE(veiled()) << "until the game server answers";
    server->answer(0, json::object());
    EXPECT_FALSE(veiled());
    EXPECT_EQ(sentCoinsTo(), listed);
    EXPECT_EQ(count(HelpPanelSend::COIN_SOUND), 1);
    const std::set<std::string> given(listed.begin(), listed.end());
    scrollThrough(*panel.listPanel()->list(), [&] { expectTiles(panel, {}, given); });

    // The next group: the 50 friends without a coin.
    d().tap(panel.bottomButton());
    ASSERT_EQ(fb->callsOf("requestDialog").size(), 2u);
    const std::string next = fb->callsOf("requestDialog")[1].params["to"];
    EXPECT_EQ(std::count(next.begin(), next.end(), ',') + 1, 50);
    EXPECT_EQ(next.substr(0, 6), "1,3,5,");
}

// A request the network refuses, cancels, or sends to nobody records nothing, greys nothing and plays
// nothing; the tile (or the veil of a group) is released. Without a connector nothing goes out.
TEST_F(HelpFriendsWindowTest, ARefusedCancelledOrEmptyGiftRecordsNothingAndUnlocks) {
    enum class Outcome { Fail, Cancel, NobodyListed, NoConnector };
    struct Case {
        Outcome outcome;
        bool group;
    };
    for (const Case& c :
         {Case{Outcome::Fail, false}, Case{Outcome::Cancel, false}, Case{Outcome::NobodyListed, false},
          Case{Outcome::Fail, true}, Case{Outcome::Cancel, true}, Case{Outcome::NobodyListed, true},
          Case{Outcome::NoConnector, false}, Case{Outcome::NoConnector, true}}) {
        SCOPED_TRACE(std::to_string(int(c.outcome)) + (c.group ? " group" : " single"));
        SNConnection::reset();
        Friends::reset();
        server->calls.clear();
        AppLog::clear();
        signIn(SNConnection::PLATFORM_FB);
        if (c.outcome == Outcome::NoConnector) {
            SNConnection::reset();
            SNConnection::setFactory([](const std::string&) { return nullptr; });
            SNConnection::create(SNConnection::PLATFORM_FB);
        }
        appFriends(3);
        HelpPanelSend& panel = *open()->sendPanel();
        if (c.group)
            d().tap(panel.bottomButton());
        else
            tapButton(panel, "2");
        switch (c.outcome) {
            case Outcome::Fail:
                keeper->fail(0);
                break;
            case Outcome::Cancel:
                keeper->cancel(0);
                break;
            case Outcome::NobodyListed:
                keeper->succeed(0, {{"to", json::array()}});
                // The game server still hears of it, with nobody.
                ASSERT_EQ(server->calls.size(), 1u);
                EXPECT_EQ(server->calls[0].params["to"], json::array());
                EXPECT_TRUE(c.group ? veiled() : !tileOf(panel, "2")->touchable());
                server->answer(0, json::object());
                break;
            case Outcome::NoConnector:
                EXPECT_TRUE(logged("[HelpPanelSend] giveCoins :: no social network"));
                EXPECT_TRUE(keeper->sent.empty());
                break;
        }
        if (c.outcome != Outcome::NobodyListed) {
            EXPECT_TRUE(server->calls.empty());
        }
        EXPECT_FALSE(veiled());
        EXPECT_TRUE(sentCoinsTo().empty());
        expectTiles(panel, {}, {});
        EXPECT_EQ(count(HelpPanelSend::COIN_SOUND), 0);
        WindowHelper::closeAll();
        d().stepMs(600);
    }
}

// The window may close (a sign-out closes every window) before the answers come: a group's veil is
// still released and what the game server was told is on record. Offline the local server's answer
// counts as done, which the log says.
TEST_F(HelpFriendsWindowTest, AnswersAfterTheWindowClosedStillRecordAndReleaseTheVeil) {
    signIn(SNConnection::PLATFORM_FB);
    appFriends(3);
    HelpPanelSend& panel = *open()->sendPanel();
    tapButton(panel, "1");
    d().tap(panel.bottomButton());
    ASSERT_EQ(keeper->sent.size(), 2u);
    EXPECT_EQ(keeper->sent[1].ids, (Ids{"2", "3"})) << "the coin on its way is not sent twice";
    ASSERT_TRUE(veiled());
    WindowHelper::closeAll();
    d().stepMs(600);
    ASSERT_EQ(WindowHelper::countShownWindows(), 0);

    FakeServer::setOnline(false);
    keeper->succeed(0, {{"to", {"1"}}});
    keeper->succeed(1, {{"to", {"2", "3"}}});
    server->answer(0, json::object());
    server->answer(1, json::object());
    EXPECT_FALSE(veiled());
    EXPECT_EQ(sentCoinsTo(), (Ids{"1", "2", "3"}));
    EXPECT_TRUE(logged("[GiftCommands] gifts/send :: answered by the local server"));
}

// The gifts tab names the coins in the plural word for their count, or the plea for help.
TEST_F(HelpFriendsWindowTest, TheGiftsTabNamesWhatEachFriendSent) {
    signIn(SNConnection::PLATFORM_FB);
    appFriends(6);
    struct Case {
        const char* from;
        const char* type;
        int count;
        const char* line;
    };
    const std::vector<Case> cases = {{"1", "coin", 1, "1 coin"},
                                     {"2", "coin", 3, "3 coins"},
                                     {"3", "coin", 11, "11 coins5"},
                                     {"4", "coin", 22, "22 coins"},
                                     {"5", "episode", 1, "Asks to open a chapter"},
                                     {"6", "level", 1, ""}};
    std::vector<std::pair<std::string, std::string>> gifts;
    for (const Case& c : cases)
        for (int i = 0; i < c.count; ++i) gifts.emplace_back(c.from, c.type);
    sentToMe(gifts);
    open();
    chooseTab(HelpFriendsWindow::TAB_GET);
    auto* w = dynamic_cast<HelpFriendsWindow*>(WindowHelper::getActiveWindow());
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto* tile = tileOf<GetHelpFriendRenderer>(*w->giftsPanel(), c.from);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->type(), c.type);
        EXPECT_EQ(tile->infoField()->text(), c.line);
        EXPECT_EQ(tile->nameField()->text(), std::string("Friend") + c.from + " Test");
        EXPECT_TRUE(enabled(*tile));
    }
}

// Accepting one of a friend's two requests takes only that one; "get_from_all" takes every group, by
// type in the order the types first come, under the veil; the list and the count follow.
TEST_F(HelpFriendsWindowTest, AcceptingTakesThatRequestAndAcceptAllTakesEveryGroup) {
    signIn(SNConnection::PLATFORM_FB);
    appFriends(3);
    sentToMe({{"1", "coin"}, {"1", "coin"}, {"1", "episode"}, {"2", "coin"}, {"3", "episode"}});
    int updates = 0;
    auto sub = User::dispatcher().add(UserEvent::REQUESTS_UPDATE, [&](const UserEvent&) { ++updates; });
    open();
    chooseTab(HelpFriendsWindow::TAB_GET);
    auto* w = dynamic_cast<HelpFriendsWindow*>(WindowHelper::getActiveWindow());
    HelpPanelGet& panel = *w->giftsPanel();
    EXPECT_EQ(shown(panel), (Ids{"coin/1", "episode/1", "coin/2", "episode/3"}));

    tapButton(panel, "1", "episode");
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].cmd, "gifts/take");
    EXPECT_EQ(server->calls[0].params, (json{{"gifts", {{{"ids", {"i1"}}, {"type", "episode"}}}}}));
    EXPECT_FALSE(server->calls[0].blockScreen);
    EXPECT_FALSE(tileOf(panel, "1", "episode")->touchable());
    EXPECT_TRUE(tileOf(panel, "1", "coin")->touchable());
    tapButton(panel, "1", "episode");
    EXPECT_EQ(server->calls.size(), 1u) << "locked until the answer";
    server->answer(0, json::object());
    EXPECT_EQ(shown(panel), (Ids{"coin/1", "coin/2", "episode/3"}));
    EXPECT_EQ(Requests::requestsToMe().size(), 3u);
    EXPECT_EQ(updates, 1);

    d().tap(panel.bottomButton());
    ASSERT_EQ(server->calls.size(), 2u);
    EXPECT_EQ(server->calls[1].params,
              (json{{"gifts",
                     {{{"type", "coin"}, {"ids", {"i1", "i2"}}}, {{"type", "episode"}, {"ids", {"i3"}}}}}}));
    EXPECT_TRUE(veiled());
    server->answer(1, json::object());
    EXPECT_FALSE(veiled());
    EXPECT_EQ(shown(panel), Ids{});
    EXPECT_TRUE(Requests::requestsToMe().empty());
    EXPECT_EQ(updates, 2);
    d().tap(panel.bottomButton());
    EXPECT_EQ(server->calls.size(), 2u) << "nothing left to take";
}
