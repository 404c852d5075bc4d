#include <SDL.h>

#include <cstring>

#include "UI/elements/BaseCheckBox.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/friendelements/InviteFriendRenderer.h"
#include "UI/panels/RequestFriendsPanel.h"
#include "UI/panels/SearchPanel.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "managers/Friends.h"
#include "managers/Requests.h"
#include "net/CommandRecorder.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "platform/ui/List.h"
#include "platform/ui/TextInput.h"
#include "support/KeepingConnector.h"
#include "support/SocialFriends.h"
#include "support/WindowFixture.h"

namespace {

using json = nlohmann::json;
using Ids = std::vector<std::string>;

struct Person {
    const char* id;
    const char* first;
    const char* last;
};

// The friend picker on a stage of 640 x 960 with plain pictures, a connector the test answers for and
// a game server that keeps the commands it is given.
class FriendPickerTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        picture("win_bg_6", 720, 780, 0xc0a060);
        picture("friend_item_bg", 144, 160, 0xfff0d0);
        picture("search_btn", 50, 50, 0x3a7be0);
        picture("check_bg", 44, 44, 0xffffff);
        picture("check", 32, 32, 0x00a000);
        picture("photo_border", 62, 62, 0x804000);
        picture("users_frame", 100, 100, 0x4080c0);
        picture("scrol_btn", 24, 64, 0x603000);
        Language::init({{"send", "Send"},
                        {"select_all", "Select all"},
                        {"invite_friend", "Invite a friend"},
                        {"enjoy_game_with_friends", "Play together with friends"},
                        {"send_help_open_new_chapter", "Ask your friends to open the new chapter"},
                        {"text_request_invite", "Come and play"},
                        {"text_request_episode", "Help me open the chapter"},
                        {"text_request_level", "Help me with a level"}});
        server = CommandRecorder::install();
        Friends::reset();
        Requests::reset();
    }
    void TearDown() override {
        WindowHelper::reset();
        ServerCommands::install(nullptr);
        InviteFriendRenderer::reset();
        Friends::reset();
        Requests::reset();
        SNConnection::reset();
        WindowFixture::TearDown();
    }

    // Signed in to a network whose connector is the keeper.
    void signIn(const char* network) {
        keeper = std::make_shared<KeepingConnector>();
        SNConnection::setFactory([this](const std::string&) { return keeper; });
        SNConnection::create(network);
    }
    static std::shared_ptr<Friend> person(const Person& p) { return socialFriend(p.id, p.first, p.last); }
    // App friends with the game-server id "i" + their id, in the order given.
    static void appFriends(const std::vector<Person>& people) {
        json confirmed = json::array();
        for (const Person& p : people) {
            Friends::addAppFriend(person(p));
            confirmed.push_back({{"id", p.id}, {"internal_id", std::string("i") + p.id}});
        }
        Friends::updateFriends(confirmed);
    }
    static void invitableFriends(const std::vector<Person>& people) {
        for (const Person& p : people) Friends::addInvitableFriend(person(p));
    }
    // Numbered app friends "1".."n", named "Friend <n> Test".
    static void manyAppFriends(int n) {
        std::vector<std::string> names;
        names.reserve(size_t(n) * 2);
        std::vector<Person> people;
        for (int i = 1; i <= n; ++i) {
            names.push_back(std::to_string(i));
            names.push_back("Friend" + std::to_string(i));
        }
        for (size_t i = 0; i < names.size(); i += 2)
            people.push_back({names[i].c_str(), names[i + 1].c_str(), "Test"});
        appFriends(people);
    }
    static Friend& friendOf(const std::string& id) { return *Friends::getFiendByID(id); }

    // Opens the picker and lets it slide in.
    SendRequestFriendsWindow* open(WindowParams params) {
        auto* w = WindowHelper::show<SendRequestFriendsWindow>(std::move(params));
        d().stepMs(600);
        return w;
    }
    SendRequestFriendsWindow* openHelp(bool withCallback = false) {
        WindowParams p{{"title", "send_help_open_new_chapter"},
                       {"requestType", "episode"},
                       {"users", Friends::appFriendIds()}};
        if (withCallback) p.set("onOnSendRequest", [this](const json& iIds) { calledBack.push_back(iIds); });
        return open(std::move(p));
    }
    static RequestFriendsPanel& panelOf(SendRequestFriendsWindow* w) { return *w->panel(); }

    // The ids of the entries the list shows.
    static Ids shown(const RequestFriendsPanel& panel) {
        Ids ids;
        for (const json& item : panel.collection()->items()) ids.push_back(item["userId"].get<std::string>());
        return ids;
    }
    static InviteFriendRenderer* tileOf(const RequestFriendsPanel& panel, const std::string& id) {
        for (InviteFriendRenderer* t : panel.tiles())
            if (t->user() && t->user()->userId() == id) return t;
        return nullptr;
    }
    void tick(const RequestFriendsPanel& panel, const std::string& id) {
        InviteFriendRenderer* tile = tileOf(panel, id);
        ASSERT_NE(tile, nullptr) << id;
        d().tap(tile->checkBox());
    }
    void type(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text.c_str(), sizeof e.text.text - 1);
        d().app().handle(e);
    }
    // Types into the search line; search says whether the search button is pressed after.
    void enter(RequestFriendsPanel& panel, const std::string& text, bool search = true) {
        SearchPanel& box = *panel.searchPanel();
        d().tap(box.clearButton());
        if (!text.empty()) {
            d().tap(box.input());
            type(text);
        }
        if (search) d().tap(box.searchButton());
    }
    static Ids checkedOf(const Ids& ids) {
        Ids out;
        for (const std::string& id : ids)
            if (Friends::getFiendByID(id)->checked()) out.push_back(id);
        return out;
    }

    std::shared_ptr<KeepingConnector> keeper;
    std::shared_ptr<CommandRecorder> server;
    std::vector<json> calledBack;
};

const std::vector<Person> NAMES = {{"1", "Anna", "Lee"},
                                   {"2", "JOANNE", "Smith"},
                                   {"3", "Bob", "Ray"},
                                   {"4", "Анна", "Петрова"},
                                   {"5", "Семён", "Ёлкин"}};
const Ids ALL = {"1", "2", "3", "4", "5"};

}  // namespace

// The search matches a part of the full name across case, Cyrillic too, and only when asked; the
// clear button brings the whole list back. What a search hides stays selected and is sent.
TEST_F(FriendPickerTest, SearchFiltersByPartOfTheNameAndHiddenSelectedFriendsAreStillSent) {
    signIn(SNConnection::PLATFORM_FB);
    appFriends(NAMES);
    RequestFriendsPanel& panel = panelOf(openHelp());
    EXPECT_EQ(shown(panel), ALL);

    enter(panel, "ann", false);
    EXPECT_EQ(panel.searchPanel()->text(), "ann");
    EXPECT_EQ(shown(panel), ALL) << "typing alone filters nothing";

    struct Case {
        const char* text;
        Ids found;
    };
    for (const Case& c : {Case{"ann", {"1", "2"}}, Case{"ан", {"4"}}, Case{"ЁЛК", {"5"}}, Case{"a L", {"1"}},
                          Case{"xyz", {}}, Case{"", ALL}}) {
        SCOPED_TRACE(c.text);
        enter(panel, c.text);
        EXPECT_EQ(shown(panel), c.found);
        EXPECT_EQ(panel.tiles().size(), c.found.size());
    }

    enter(panel, "ann");
    tick(panel, "2");
    d().tap(panel.searchPanel()->clearButton());
    EXPECT_EQ(panel.searchPanel()->text(), "");
    EXPECT_EQ(shown(panel), ALL);
    tick(panel, "4");
    enter(panel, "bob");
    tick(panel, "3");
    d().tap(panel.sendButton());
    ASSERT_EQ(keeper->sent.size(), 1u);
    EXPECT_EQ(keeper->sent[0].ids, (Ids{"2", "3", "4"})) << "in list order, hidden ones included";
    EXPECT_EQ(keeper->sent[0].type, "episode");
    EXPECT_EQ(keeper->sent[0].message, "Help me open the chapter");
}

// "select_all" sets every friend of the list, not only those a search shows, and shows them all.
TEST_F(FriendPickerTest, SelectAllActsOnTheWholeListAndDropsTheFilter) {
    signIn(SNConnection::PLATFORM_OK);
    appFriends(NAMES);
    RequestFriendsPanel& panel = panelOf(openHelp());
    ASSERT_NE(panel.selectAllBox(), nullptr);
    EXPECT_FALSE(panel.selectAllBox()->checked());
    EXPECT_EQ(checkedOf(ALL), Ids{});

    enter(panel, "bob");
    ASSERT_EQ(shown(panel), Ids{"3"});
    d().tap(panel.selectAllBox());
    EXPECT_EQ(checkedOf(ALL), ALL);
    EXPECT_EQ(shown(panel), ALL);
    EXPECT_EQ(panel.searchPanel()->text(), "bob") << "the text stays in its field";
    for (InviteFriendRenderer* t : panel.tiles()) EXPECT_TRUE(t->isChecked()) << t->userName();

    enter(panel, "ann");
    d().tap(panel.selectAllBox());
    EXPECT_EQ(checkedOf(ALL), Ids{});
    EXPECT_EQ(shown(panel), ALL);
    for (InviteFriendRenderer* t : panel.tiles()) EXPECT_FALSE(t->isChecked()) << t->userName();
}

// VK sends a request to one friend: the picker keeps one selected, whatever an earlier picker left,
// and also when the one selected before has scrolled out of view.
TEST_F(FriendPickerTest, OnVkOneFriendIsSelectedAtATime) {
    signIn(SNConnection::PLATFORM_VK);
    manyAppFriends(30);
    // Left by earlier pickers of the list: VK would send to the first id only.
    friendOf("7").setChecked(true);
    friendOf("9").setChecked(true);
    RequestFriendsPanel& panel = panelOf(openHelp(true));
    EXPECT_EQ(panel.selectAllBox(), nullptr);
    EXPECT_EQ(d().find("select_all"), nullptr);
    EXPECT_EQ(panel.selectedIds(), Ids{"7"}) << "the first one is kept, the callback selects nobody";
    EXPECT_TRUE(tileOf(panel, "7")->isChecked());
    EXPECT_FALSE(tileOf(panel, "9")->isChecked());

    tick(panel, "1");  // A
    EXPECT_EQ(panel.selectedIds(), Ids{"1"});
    EXPECT_FALSE(tileOf(panel, "7")->isChecked());

    platform::List& list = *panel.list();
    list.setVerticalScrollPosition(list.maxVerticalScrollPosition());
    ASSERT_EQ(tileOf(panel, "1"), nullptr) << "A has scrolled out of view";
    tick(panel, "30");  // B
    EXPECT_EQ(panel.selectedIds(), Ids{"30"});
    list.setVerticalScrollPosition(0);
    ASSERT_NE(tileOf(panel, "1"), nullptr);
    EXPECT_FALSE(tileOf(panel, "1")->isChecked());

    tick(panel, "2");
    tick(panel, "2");  // and off again: nobody
    EXPECT_EQ(panel.selectedIds(), Ids{});
    d().tap(panel.sendButton());
    EXPECT_TRUE(keeper->sent.empty()) << "nobody selected, nothing sent";

    tick(panel, "3");
    d().tap(panel.sendButton());
    ASSERT_EQ(keeper->sent.size(), 1u);
    EXPECT_EQ(keeper->sent[0].ids, Ids{"3"});
}

// A callback in the params selects every friend at once, but on VK, which sends to one friend.
TEST_F(FriendPickerTest, ACallbackPreselectsEveryoneOffVk) {
    struct Case {
        const char* network;
        bool callback;
        bool selected;
    };
    for (const Case& c :
         {Case{SNConnection::PLATFORM_FB, true, true}, Case{SNConnection::PLATFORM_OK, true, true},
          Case{SNConnection::PLATFORM_VK, true, false}, Case{SNConnection::PLATFORM_FB, false, false}}) {
        SCOPED_TRACE(std::string(c.network) + (c.callback ? " with a callback" : " without"));
        Friends::reset();
        signIn(c.network);
        appFriends(NAMES);
        RequestFriendsPanel& panel = panelOf(openHelp(c.callback));
        EXPECT_EQ(checkedOf(ALL), c.selected ? ALL : Ids{});
        if (panel.selectAllBox()) {
            EXPECT_EQ(panel.selectAllBox()->checked(), c.selected);
        }
        for (InviteFriendRenderer* t : panel.tiles()) EXPECT_EQ(t->isChecked(), c.selected) << t->userName();
        WindowHelper::closeAll();
        d().stepMs(600);
        ASSERT_EQ(WindowHelper::countShownWindows(), 0);
    }
}

// Help to open a chapter: the network sends it, the picker closes and calls back with the receivers'
// server ids at once, and the game server is told; once it answers, the requests are on record.
TEST_F(FriendPickerTest, HelpForAChapterIsRegisteredWithTheServerAndRecorded) {
    signIn(SNConnection::PLATFORM_FB);
    appFriends({{"1", "Anna", "Lee"}, {"2", "Bob", "Ray"}, {"3", "Cid", "Moe"}});
    SendRequestFriendsWindow* w = openHelp(true);
    BaseButton* send = panelOf(w).sendButton();
    d().tap(send);
    d().tap(send);  // the network is busy with the first: nobody is asked twice
    ASSERT_EQ(keeper->sent.size(), 1u);
    const Ids three{"1", "2", "3"};
    EXPECT_EQ(keeper->sent[0].ids, three);
    // A failure or a cancel leaves the picker open with its choice, to send again.
    keeper->sent[0].onFail(json{{"error", "network"}});
    d().tap(send);
    ASSERT_EQ(keeper->sent.size(), 2u);
    keeper->sent[1].onCancel();
    d().stepMs(100);
    EXPECT_EQ(WindowHelper::getActiveWindow(), w);
    EXPECT_EQ(checkedOf(three), three);
    EXPECT_TRUE(server->calls.empty());
    EXPECT_TRUE(calledBack.empty());
    d().tap(send);
    ASSERT_EQ(keeper->sent.size(), 3u);

    keeper->succeed(2, {{"request_id", 5}, {"to", {"1", 2, "3"}}});
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].cmd, "gifts/send");
    EXPECT_EQ(server->calls[0].params, (json{{"to", {"i1", "i2", "i3"}}, {"type", "episode"}}));
    EXPECT_TRUE(server->calls[0].blockScreen);
    EXPECT_EQ(calledBack, (std::vector<json>{json{"i1", "i2", "i3"}}))
        << "the window does not wait for the server";
    EXPECT_EQ(w->windowState(), BaseWindow::WindowState::Closing);
    EXPECT_EQ(checkedOf(three), Ids{});
    EXPECT_TRUE(Requests::getMyRequestToUser("episode", "1").is_null());

    server->answer(0, json::object());
    for (const std::string& id : three)
        EXPECT_FALSE(Requests::getMyRequestToUser("episode", id).is_null()) << id;
    d().stepMs(600);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
}

// Invitations go to friends who do not play yet: they have no server ids, so the callback gets an
// empty list, and no server command goes out. An answer whose `to` is missing or no list names nobody.
TEST_F(FriendPickerTest, ReceiversWithoutServerIdsGiveTheCallbackAnEmptyList) {
    signIn(SNConnection::PLATFORM_FB);
    invitableFriends({{"7", "Inv", "Ite"}, {"8", "Dee", "Dum"}});
    appFriends({{"1", "Anna", "Lee"}});
    for (const json& answer :
         {json{{"to", {"7", "8"}}}, json{{"to", "1"}}, json::object(), json{{"to", nullptr}},
          json{{"to", {json::object(), nullptr}}}, json("sent")}) {
        SCOPED_TRACE(answer.dump());
        calledBack.clear();
        keeper->sent.clear();
        open({{"title", "enjoy_game_with_friends"},
              {"requestType", "invite"},
              {"users", Ids{"7", "8", "1"}},
              // A callback may take the ids as a list of texts.
              {"onOnSendRequest", [this](const Ids& iIds) { calledBack.push_back(iIds); }}});
        ASSERT_TRUE(WindowHelper::isWndShown<SendRequestFriendsWindow>());
        d().tap(d().find("send"));
        ASSERT_EQ(keeper->sent.size(), 1u);
        EXPECT_EQ(keeper->sent[0].ids, (Ids{"7", "8", "1"}));
        EXPECT_EQ(keeper->sent[0].message, "Come and play");
        keeper->succeed(0, answer);
        EXPECT_EQ(calledBack, std::vector<json>{json::array()});
        EXPECT_TRUE(server->calls.empty());
        d().stepMs(600);
        EXPECT_FALSE(WindowHelper::isWndShown<SendRequestFriendsWindow>());
    }
}

// The selection lives with the friends: a picker closed without sending shows it again, a sent request
// clears it; and a second opening while one is open changes nothing.
TEST_F(FriendPickerTest, TheSelectionOutlivesAClosedPickerUntilARequestGoesOut) {
    signIn(SNConnection::PLATFORM_FB);
    appFriends(NAMES);
    SendRequestFriendsWindow* w = openHelp();
    tick(panelOf(w), "2");
    tick(panelOf(w), "5");
    EXPECT_EQ(WindowHelper::show<SendRequestFriendsWindow>({{"title", "x"}}), nullptr);
    SendRequestFriendsWindow::show(SendRequestFriendsWindow::MODE_ASK_HELP_LEVEL_FAILED);
    EXPECT_EQ(WindowHelper::countShownWindows(), 1);
    EXPECT_EQ(WindowHelper::getActiveWindow(), w);
    EXPECT_EQ(panelOf(w).requestType(), "episode");

    d().tap(w->closeButton());
    d().stepMs(600);
    ASSERT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_TRUE(keeper->sent.empty()) << "the close button sends nothing";

    w = openHelp();
    EXPECT_EQ(panelOf(w).selectedIds(), (Ids{"2", "5"}));
    EXPECT_TRUE(tileOf(panelOf(w), "2")->isChecked());
    d().tap(panelOf(w).sendButton());
    keeper->succeed(0, {{"to", {"2", "5"}}});
    d().stepMs(600);
    w = openHelp();
    EXPECT_EQ(panelOf(w).selectedIds(), Ids{});
    for (InviteFriendRenderer* t : panelOf(w).tiles()) EXPECT_FALSE(t->isChecked());
}

// Tiles are reused while the list scrolls: each must show its own entry's friend and mark only.
TEST_F(FriendPickerTest, ScrolledTilesShowTheirOwnEntry) {
    signIn(SNConnection::PLATFORM_FB);
    manyAppFriends(60);
    for (int i = 1; i <= 60; i += 3) friendOf(std::to_string(i)).setChecked(true);
    RequestFriendsPanel& panel = panelOf(openHelp());
    platform::List& list = *panel.list();
    ASSERT_GT(list.maxVerticalScrollPosition(), 0);
    const size_t made = panel.tiles().size();
    ASSERT_LT(made, 60u);

    const auto check = [&] {
        for (InviteFriendRenderer* t : panel.tiles()) {
            const std::string id = panel.collection()->itemAt(t->index())["userId"];
            SCOPED_TRACE(id);
            ASSERT_TRUE(t->user());
            EXPECT_EQ(t->user()->userId(), id);
            EXPECT_EQ(t->nameField()->text(), "Friend" + id + " Test");
            EXPECT_EQ(t->isChecked(), (std::stoi(id) - 1) % 3 == 0);
            EXPECT_TRUE(t->photo()->userPhoto());
        }
    };
    const float step = list.viewHeight() / 3;
    for (float y = 0; y < list.maxVerticalScrollPosition() + step; y += step) {
        list.setVerticalScrollPosition(y);
        check();
    }
    EXPECT_TRUE(tileOf(panel, "60"));
    for (float y = list.maxVerticalScrollPosition(); y >= -step; y -= step) {
        list.setVerticalScrollPosition(y);
        check();
    }
    EXPECT_TRUE(tileOf(panel, "1"));
    EXPECT_LE(panel.tiles().size(), made + 4) << "tiles are reused, not made anew";
}

// Without a connector nothing can carry a request; an empty list or no choice sends nothing either.
TEST_F(FriendPickerTest, SendDoesNothingWithoutANetworkOrAChoice) {
    invitableFriends({{"7", "Inv", "Ite"}});
    struct Case {
        const char* network;  // nullptr: none chosen
        bool connector;
    };
    for (const Case& c : {Case{nullptr, false}, Case{SNConnection::PLATFORM_NO, false},
                          Case{SNConnection::PLATFORM_VK, false}}) {
        SCOPED_TRACE(c.network ? c.network : "none");
        SNConnection::reset();
        SNConnection::setFactory([](const std::string&) { return nullptr; });
        if (c.network) SNConnection::create(c.network);
        AppLog::clear();
        SendRequestFriendsWindow::show();
        d().stepMs(600);
        auto* w = dynamic_cast<SendRequestFriendsWindow*>(WindowHelper::getActiveWindow());
        ASSERT_NE(w, nullptr);
        tick(panelOf(w), "7");
        d().tap(panelOf(w).sendButton());
        EXPECT_TRUE(logged("[RequestFriendsPanel] send :: no social network"));
        EXPECT_EQ(WindowHelper::getActiveWindow(), w);
        EXPECT_TRUE(friendOf("7").checked());
        friendOf("7").setChecked(false);
        WindowHelper::closeAll();
        d().stepMs(600);
    }

    signIn(SNConnection::PLATFORM_FB);
    open({{"title", "enjoy_game_with_friends"}, {"requestType", "invite"}, {"users", Ids{}}});
    auto* w = dynamic_cast<SendRequestFriendsWindow*>(WindowHelper::getActiveWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(panelOf(w).tiles().empty());
    d().tap(panelOf(w).sendButton());
    EXPECT_TRUE(keeper->sent.empty());
}

// The network may answer after the player closed the picker: the help is still registered and the
// selection cleared, and nothing of the closed window is touched.
TEST_F(FriendPickerTest, AnAnswerAfterThePickerClosedStillRegistersTheHelp) {
    signIn(SNConnection::PLATFORM_FB);
    appFriends({{"1", "Anna", "Lee"}, {"2", "Bob", "Ray"}});
    SendRequestFriendsWindow* w = openHelp(true);
    d().tap(panelOf(w).sendButton());
    d().tap(w->closeButton());
    d().stepMs(600);
    ASSERT_EQ(WindowHelper::countShownWindows(), 0);

    keeper->succeed(0, {{"to", {"2"}}});
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].params["to"], json({"i2"}));
    server->answer(0, json::object());
    EXPECT_FALSE(Requests::getMyRequestToUser("episode", "2").is_null());
    EXPECT_TRUE(Requests::getMyRequestToUser("episode", "1").is_null());
    EXPECT_EQ(checkedOf({"1", "2"}), Ids{});
    EXPECT_TRUE(calledBack.empty()) << "the window that would call back is gone";
}

// The entry "-100" is nobody: its tile offers an invitation instead of a friend, and a tile reused
// for a friend after it shows that friend whole.
TEST_F(FriendPickerTest, ThePlaceholderTileInvitesAndAReusedTileShowsItsFriendWhole) {
    signIn(SNConnection::PLATFORM_FB);
    manyAppFriends(40);
    invitableFriends({{"70", "Inv", "Ite"}});
    auto* list = stage().addChild(std::make_unique<platform::List>(300.f, 340.f));
    list->setItemRendererFactory([] { return std::make_unique<InviteFriendRenderer>(); });
    std::vector<json> items{{{"userId", "-100"}}};
    for (const std::string& id : Friends::appFriendIds()) items.push_back({{"userId", id}});
    auto collection = std::make_shared<platform::ListCollection>(std::move(items));
    list->setDataProvider(collection);

    auto* first = dynamic_cast<InviteFriendRenderer*>(list->rendererAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first->userName(), "");
    ASSERT_NE(first->inviteButton(), nullptr);
    EXPECT_TRUE(first->inviteButton()->visible());
    EXPECT_FALSE(first->checkBox()->visible());
    EXPECT_FALSE(first->nameField()->visible());
    EXPECT_FALSE(first->photo()->visible());

    for (const std::string& id : Friends::appFriendIds()) friendOf(id).setChecked(true);
    list->setVerticalScrollPosition(list->maxVerticalScrollPosition());
    ASSERT_GT(first->index(), 0) << "the placeholder's tile shows a friend now";
    const std::string id = collection->itemAt(first->index())["userId"];
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_FALSE(first->inviteButton()->visible());
    EXPECT_TRUE(first->checkBox()->visible());
    EXPECT_TRUE(first->photo()->visible());
    EXPECT_EQ(first->nameField()->text(), "Friend" + id + " Test");
    EXPECT_TRUE(first->isChecked());

    first->disableButton();
    EXPECT_FALSE(first->isChecked());
    first->check(true);
    EXPECT_FALSE(first->isChecked()) << "a tile that takes no touches stays unmarked";
    first->check(false);
    EXPECT_FALSE(friendOf(id).checked());

    list->setVerticalScrollPosition(0);
    InviteFriendRenderer* placeholder = dynamic_cast<InviteFriendRenderer*>(list->rendererAt(0));
    ASSERT_NE(placeholder, nullptr);
    ASSERT_TRUE(placeholder->isPlaceholder());
    d().tap(placeholder->inviteButton());
    d().stepMs(600);
    auto* picker = dynamic_cast<SendRequestFriendsWindow*>(WindowHelper::getActiveWindow());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->params().value<std::string>("requestType"), "invite");
    EXPECT_EQ(shown(*picker->panel()), Ids{"70"});
    EXPECT_EQ(picker->title()->text(), "Play together with friends");
}
