/*
 * Tests the friends list that belongs to the level card, inside the whole running game. The order
 * of the helpers matters: toLobby starts the game, signIn then replaces the connector and loads
 * the friends' scores, and openCard shows the card that lists them. A coin request stops in
 * keeper->sent until the test itself calls onOk, onFail or onCancel, which lets it answer late or
 * after the window has closed. The remaining tests compare rectangles on the screen to check
 * overlap, scrolling, sliding and turning in both orientations.
 */
#include <filesystem>
#include <set>

#include "UI/elements/BaseButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/elements/friendelements/RightSideFriendRenderer.h"
#include "UI/panels/RightSideFriendPanel.h"
#include "UI/panels/SideFriendsPanel.h"
#include "UI/window/LevelInfoWindow.h"
#include "net/CommandRecorder.h"
#include "netuser/Friend.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "support/GameFixture.h"
#include "support/SocialFriends.h"

namespace {

using json = nlohmann::json;

// A signed-in connector that keeps what it is asked to send, so the test answers for the network.
struct KeepingConnector : IdleConnector {
    // One request with its three possible answers. The callbacks are kept by value, so a test can
    // call them long after sendRequest has returned, and can even call two of them for one
    // request.
    struct Sent {
        std::string type;
        IdList ids;
        OnAnswer onOk, onFail;
        Callback onCancel;
    };
    // In the order of the taps: the first request is sent[0], the next sent[1], and nothing is
    // taken out.
    std::vector<Sent> sent;
    void sendRequest(const std::string&, const IdList& ids, const std::string& type, OnAnswer onOk,
                     OnAnswer onFail, Callback onCancel) override {
        // Nothing is answered here, so the row that asked stays in its waiting state until the
        // test calls back.
        sent.push_back({type, ids, std::move(onOk), std::move(onFail), std::move(onCancel)});
    }
};

// Level 1's card in the whole game with the data pack, signed in to VK with three friends who played
// it: "f1" 900, "f2" 500, "f3" 300, and the player ("me") who won it with 700.
class SideFriendsPanelTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
    void toLobby(int width, int height) {
        // Stored before the game starts. The 700 points put the player between the friends with
        // 900 and 500.
        FakeServer::saveLevelCompletedDB({{"id", 1}, {"score", 700}, {"stars", 2}});
        start(pack(), width, height);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->tap(Menu::instance()->playButton());
        // The lobby counts as ready only when its screen is on, the map has no loads pending and
        // the loader is no longer registered.
        ASSERT_TRUE(stepUntil(
            [] {
                return MainView::instance()->isScreenLobby() && Map::pendingLoads() == 0 &&
                       !InGameLoaderAnimation::registered();
            },
            600));
        driver->stepFrames(120);
    }
    void signIn() {
        keeper = std::make_shared<KeepingConnector>();
        keeper->loaded = true;
        // The factory hands out this same object, so what the game sends through SNConnection can
        // be read in keeper->sent.
        SNConnection::setFactory([this](const std::string&) { return keeper; });
        SNConnection::create(SNConnection::PLATFORM_VK);
        Match3::user().loadFromObject({{"id", "me"}, {"first_name", "Ann"}});
        Friends::reset();
        // The two ids differ on purpose: the network knows a friend as "f1", while the server is
        // sent the internal id, 11 for the same friend.
        const auto entry = [](const char* id, int internalId, int score) {
            return json{{"id", id},
                        {"internal_id", internalId},
                        {"first_name", std::string("Friend ") + id},
                        {"levels_completed", {{{"level_id", 1}, {"score", score}}}}};
        };
        // Added as f3, f1, f2, which is not the order of their scores, so a list that kept the
        // order of arrival would fail the score test.
        for (const char* id : {"f3", "f1", "f2"}) addAppFriend(id);
        Friends::updateFriends(
            json::array({entry("f3", 13, 300), entry("f1", 11, 900), entry("f2", 12, 500)}));
        // A request to f3 is on record before the card opens, so that row must come up with its
        // coin button already off.
        Requests::addRequests(Requests::TYPE_COIN, {"f3"});
    }
    LevelInfoWindow* openCard() {
        LevelInfoWindow::show(packLevel(1));
        // The cast gives null when the active window is of another type, so callers assert the
        // result before using it.
        return dynamic_cast<LevelInfoWindow*>(WindowHelper::getActiveWindow());
    }
    // Keeps the list's own order; the score test relies on that when it expects row i to show
    // place i + 1.
    static std::vector<SideFriendRenderer*> rows(const SideFriendsPanel& panel) {
        std::vector<SideFriendRenderer*> out;
        for (platform::ItemRenderer* r : panel.list()->list()->renderers())
            out.push_back(dynamic_cast<SideFriendRenderer*>(r));
        return out;
    }
    // Rows that have no user are passed over, and null means that no row shows this id.
    static SideFriendRenderer* rowOf(const SideFriendsPanel& panel, const std::string& id) {
        for (SideFriendRenderer* r : rows(panel))
            if (r->user() && r->user()->userId() == id) return r;
        return nullptr;
    }
    // The body covers the panel's inner edge: every row's photo must stand clear of the body's
    // background (the first picture in the body, behind which only the panel stands), seen whole.
    static void expectPhotosClearOfTheBody(const BaseWindowWithFriends& window) {
        ASSERT_TRUE(window.res() && window.friendsPanel());
        const platform::Image* background = nullptr;
        for (int i = 0; i < window.res()->numChildren() && !background; ++i)
            background = dynamic_cast<const platform::Image*>(window.res()->childAt(i));
        ASSERT_TRUE(background);
        const platform::Rect body = background->bounds(nullptr);
        const auto all = rows(*window.friendsPanel());
        // With no rows the loop below would measure nothing and the check would pass unnoticed.
        ASSERT_FALSE(all.empty());
        // The first row's frame, which stands out of the row, is not cut by the list's top.
        const platform::List* list = window.friendsPanel()->list()->list();
        EXPECT_GE(all.front()->photo()->bounds(nullptr).y, list->localToGlobal({0, 0}).y - 0.5f);
        for (SideFriendRenderer* row : all) {
            const std::string who = row->user() ? row->user()->userId() : "?";
            const platform::Rect photo = row->photo()->bounds(nullptr);
            const platform::Rect under = photo.intersection(body);
            // An overlap thinner than one pixel either way counts as rounding: 0.4x90 passes, 3x90
            // fails.
            EXPECT_TRUE(under.width < 1 || under.height < 1)
                << who << ": " << under.width << "x" << under.height << " of the photo behind the body";
            // The place's digits, between the body and the photo's frame, are seen whole too.
            const ProportionTextField* place = row->placeField();
            // The text's own rectangle is used in place of the field's box. Mapping two opposite
            // corners to the screen takes the scale of the row and its parents into account.
            const platform::Rect local = place->textBounds();
            const platform::Point a = place->localToGlobal({local.x, local.y});
            const platform::Point b = place->localToGlobal({local.right(), local.bottom()});
            const platform::Rect digits{a.x, a.y, b.x - a.x, b.y - a.y};
            EXPECT_TRUE(digits.intersection(body).empty() && digits.intersection(photo).empty())
                << who << ": place " << digits.x << "+" << digits.width << ", body ends at " << body.right()
                << ", photo from " << photo.x;
        }
    }
    void snapshot(const std::string& name) {
        const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot(dir + "/" + name + ".png"));
    }

    void slidesOutAndRotates(int width, int height, bool landscape);

    // Held by the test as well as by the factory, so its list can still be read after SNConnection
    // has moved on to another connector.
    std::shared_ptr<KeepingConnector> keeper;
};

TEST_F(SideFriendsPanelTest, RowsByScoreAndACoinRequestThroughTheNetworkAndTheServer) {
    // A failed ASSERT inside a helper returns from that helper alone; this wrapper makes it end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(toLobby(960, 640));
    signIn();
    LevelInfoWindow* card = openCard();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->friendsPanel());
    // Time for the card to drop in and for the panel to slide out from behind it, so that the taps
    // reach the coin buttons.
    driver->stepFrames(80);
    SideFriendsPanel& panel = *card->friendsPanel();
    EXPECT_TRUE(dynamic_cast<RightSideFriendPanel*>(panel.list()));

    const auto all = rows(panel);
    ASSERT_EQ(all.size(), 4u);
    // By score this is 900, 700, 500, 300, so the player stands second.
    const char* order[] = {"f1", "me", "f2", "f3"};
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_TRUE(all[i]->user());
        EXPECT_EQ(all[i]->user()->userId(), order[i]);
        EXPECT_EQ(all[i]->placeField()->text(), std::to_string(i + 1));
        EXPECT_TRUE(dynamic_cast<RightSideFriendRenderer*>(all[i]));
    }
    EXPECT_EQ(all[0]->scoreField()->text(), "900");
    EXPECT_EQ(all[1]->nameField()->color(), SideFriendRenderer::OWN_COLOR);
    EXPECT_FALSE(all[1]->coinButton()->visible());
    EXPECT_EQ(all[0]->nameField()->color(), SideFriendRenderer::OTHER_COLOR);
    EXPECT_FALSE(rowOf(panel, "f3")->coinButton()->touchable()) << "a coin already asked for";

    // Sent and answered: the server hears of the app friends' internal ids, and the button stays off.
    SideFriendRenderer* f1 = rowOf(panel, "f1");
    driver->tap(f1->coinButton());
    ASSERT_EQ(keeper->sent.size(), 1u);
    EXPECT_EQ(keeper->sent[0].type, "coin");
    EXPECT_EQ(keeper->sent[0].ids, (ISNConnection::IdList{"f1"}));
    // Off from the tap on, before any answer, so a second tap cannot send the same request again.
    EXPECT_FALSE(f1->coinButton()->touchable());
    // With the log emptied here, the "gifts/send" found below can only come from this answer.
    AppLog::clear();
    keeper->sent[0].onOk({{"to", {"f1", "stranger"}}});
    driver->stepFrames(5);
    EXPECT_TRUE(logHas("gifts/send")) << AppLog::text();
    // A null value stands for no request on record.
    EXPECT_FALSE(Requests::getMyRequestToUser(Requests::TYPE_COIN, "f1").is_null());
    EXPECT_FALSE(f1->coinButton()->touchable());

    // A failure and a cancellation give the button back.
    SideFriendRenderer* f2 = rowOf(panel, "f2");
    driver->tap(f2->coinButton());
    ASSERT_EQ(keeper->sent.size(), 2u);
    EXPECT_FALSE(f2->coinButton()->touchable());
    keeper->sent[1].onFail(json::object());
    EXPECT_TRUE(f2->coinButton()->touchable());
    driver->tap(f2->coinButton());
    ASSERT_EQ(keeper->sent.size(), 3u);
    keeper->sent[2].onCancel();
    EXPECT_TRUE(f2->coinButton()->touchable());

    // An answer after the window is gone touches nothing of it.
    driver->tap(f2->coinButton());
    ASSERT_EQ(keeper->sent.size(), 4u);
    WindowHelper::closeAll();
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<LevelInfoWindow>(); }, 120));
    // The row that asked is gone by now, so neither callback may reach for its button. The success
    // must still put the coin on record, since that does not depend on the window.
    keeper->sent[3].onFail(json::object());
    keeper->sent[3].onOk({{"to", {"f2"}}});
    driver->stepFrames(5);
    EXPECT_FALSE(Requests::getMyRequestToUser(Requests::TYPE_COIN, "f2").is_null())
        << "the network did send it";
}

// The server refusing "gifts/send" does not take back what the network carried: the coin is on
// record and the button stays off, as in the other gift windows.
TEST_F(SideFriendsPanelTest, ACoinTheServerRefusedIsStillOnRecord) {
    ASSERT_NO_FATAL_FAILURE(toLobby(960, 640));
    signIn();
    LevelInfoWindow* card = openCard();
    ASSERT_TRUE(card && card->friendsPanel());
    driver->stepFrames(80);
    // Kept so that the game's own command client can be put back once the recorder has caught the
    // call.
    const auto client = ServerCommands::current();
    auto server = CommandRecorder::install();
    SideFriendRenderer* f1 = rowOf(*card->friendsPanel(), "f1");
    ASSERT_TRUE(f1);
    driver->tap(f1->coinButton());
    ASSERT_EQ(keeper->sent.size(), 1u);
    keeper->sent[0].onOk({{"to", {"f1", "stranger"}}});
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].cmd, "gifts/send");
    // The network's answer is translated for the server: "f1" becomes its internal id 11, and
    // "stranger", who is not among the app friends, is dropped.
    EXPECT_EQ(server->calls[0].params, (json{{"to", {"11"}}, {"type", "coin"}}));
    EXPECT_FALSE(server->calls[0].blockScreen);
    EXPECT_TRUE(Requests::getMyRequestToUser(Requests::TYPE_COIN, "f1").is_null()) << "not before the answer";
    server->fail(0);
    ServerCommands::install(client);
    EXPECT_FALSE(Requests::getMyRequestToUser(Requests::TYPE_COIN, "f1").is_null());
    EXPECT_FALSE(f1->coinButton()->touchable());
}

// Upright the list shows under the card, above the invite button: scrolled to either end, every row
// that shows is whole inside the list, the list stays on the screen, and the button's Russian label
// keeps to one line.
TEST_F(SideFriendsPanelTest, UprightEveryRowScrollsIntoViewAndTheInviteFitsInRussian) {
    // Saved before the game starts, so that the interface comes up in Russian.
    LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, "ru");
    ASSERT_NO_FATAL_FAILURE(toLobby(640, 960));
    signIn();
    LevelInfoWindow* card = openCard();
    ASSERT_TRUE(card && card->friendsPanel());
    driver->stepFrames(80);
    SideFriendsPanel& panel = *card->friendsPanel();
    platform::List* list = panel.list()->list();
    // Allows half a pixel of rounding at each edge of the 640x960 screen.
    const auto onScreen = [](const platform::Rect& r) {
        return r.x >= -0.5f && r.y >= -0.5f && r.right() <= 640.5f && r.bottom() <= 960.5f;
    };
    // Taken once, before any scrolling: the rows move, while the list's window on the screen stays
    // where it is.
    const platform::Rect view = list->bounds(nullptr);
    EXPECT_TRUE(onScreen(view)) << view.y << "+" << view.height;
    auto* invite = dynamic_cast<BaseButton*>(driver->find("friends_panel_invite"));
    ASSERT_TRUE(invite && invite->labelField());
    EXPECT_EQ(invite->labelField()->text(), "Пригласить друга");
    EXPECT_EQ(invite->labelField()->layout().lines.size(), 1u);
    EXPECT_LE(view.bottom(), invite->bounds(nullptr).y + 0.5f) << "the list runs under the invite button";
    EXPECT_TRUE(onScreen(invite->bounds(nullptr))) << "the invite button hangs off the screen";
    EXPECT_GE(card->res()->y(), 0) << "the card rose off the screen";
    snapshot("level_card_friends_ru_640x960");
    std::set<std::string> seen;
    // The top and the bottom end of the scroll range. A row has to be whole at one of them only,
    // because seen gathers the ids over both passes and must name all four in the end.
    for (const float at : {0.f, list->maxVerticalScrollPosition()}) {
        list->setVerticalScrollPosition(at);
        driver->stepFrames(2);
        for (platform::ItemRenderer* r : list->renderers()) {
            auto* row = dynamic_cast<SideFriendRenderer*>(r);
            if (!row || !row->visible() || !row->user()) continue;
            const platform::Rect place = row->placeField()->bounds(nullptr);
            // A row scrolled right out of the window is no fault; only one that shows at least in
            // part is held to the limits below.
            if (place.intersection(view).empty()) continue;
            EXPECT_GE(place.y, view.y - 0.5f) << row->user()->userId();
            EXPECT_LE(place.bottom(), view.bottom() + 0.5f) << row->user()->userId();
            if (place.y >= view.y - 0.5f && place.bottom() <= view.bottom() + 0.5f)
                seen.insert(row->user()->userId());
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"f1", "me", "f2", "f3"}));
}

TEST_F(SideFriendsPanelTest, ANetworkWithoutAConnectorSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(toLobby(960, 640));
    signIn();
    LevelInfoWindow* card = openCard();
    ASSERT_TRUE(card && card->friendsPanel());
    driver->stepFrames(80);
    // Swapped while the card is already open: the platform is still VK, but there is no connector
    // behind it. The tap must then leave the button usable, as no answer would ever come to give
    // it back.
    SNConnection::setFactory([](const std::string&) { return nullptr; });
    SNConnection::create(SNConnection::PLATFORM_VK);
    ASSERT_FALSE(SNConnection::isNO());
    ASSERT_FALSE(SNConnection::snApi());
    SideFriendRenderer* f1 = rowOf(*card->friendsPanel(), "f1");
    ASSERT_TRUE(f1);
    driver->tap(f1->coinButton());
    EXPECT_TRUE(keeper->sent.empty());
    EXPECT_TRUE(f1->coinButton()->touchable());
    EXPECT_TRUE(logHas("[SideFriendRenderer] coin :: no connector"));
}

// The panel waits behind the body while it drops in, then slides out over 0.4 s: to the right in
// landscape, downwards in portrait; turning the screen rebuilds its list for the other orientation at
// the place it has there.
void SideFriendsPanelTest::slidesOutAndRotates(int width, int height, bool landscape) {
    ASSERT_NO_FATAL_FAILURE(toLobby(width, height));
    signIn();
    LevelInfoWindow* card = openCard();
    ASSERT_TRUE(card && card->friendsPanel());
    SideFriendsPanel* panel = card->friendsPanel();
    const platform::Point hidden = card->hiddenPlace(), shownAt = card->shownPlace();
    // The axis of the slide: x in landscape, y in portrait. Both slides run towards larger values,
    // so the same comparisons serve either way.
    const auto along = [landscape](platform::Point p) { return landscape ? p.x : p.y; };
    EXPECT_FLOAT_EQ(panel->x(), hidden.x);
    EXPECT_FLOAT_EQ(panel->y(), hidden.y);
    ASSERT_TRUE(stepUntil([&] { return card->windowState() == BaseWindow::WindowState::Open; }, 120));
    EXPECT_FLOAT_EQ(along({panel->x(), panel->y()}), along(hidden));
    // The middle of the 0.4 s slide, where the panel must be strictly between its two places. The
    // 250 ms that follow make 450 in all, which is past the end.
    driver->stepMs(200);
    EXPECT_GT(along({panel->x(), panel->y()}), along(hidden));
    EXPECT_LT(along({panel->x(), panel->y()}), along(shownAt));
    driver->stepMs(250);
    EXPECT_FLOAT_EQ(panel->x(), shownAt.x);
    EXPECT_FLOAT_EQ(panel->y(), shownAt.y);
    snapshot(std::string("level_card_friends_") + std::to_string(width) + "x" + std::to_string(height));
    expectPhotosClearOfTheBody(*card);

    driver->rotate();
    driver->stepFrames(2);
    // The panel object itself must survive the turn, with only its list replaced. A
    // RightSideFriendPanel belongs to landscape, so after the turn it is expected exactly when the
    // test began upright.
    ASSERT_EQ(card->friendsPanel(), panel);
    EXPECT_EQ(dynamic_cast<RightSideFriendPanel*>(panel->list()) != nullptr, !landscape);
    // The place is asked for again, because shownAt was worked out for the old orientation.
    EXPECT_FLOAT_EQ(panel->x(), card->shownPlace().x);
    EXPECT_FLOAT_EQ(panel->y(), card->shownPlace().y);
    EXPECT_EQ(panel->list()->collection()->items().size(), 4u);
    expectPhotosClearOfTheBody(*card);
}

TEST_F(SideFriendsPanelTest, WideThePanelSlidesOutToTheRight) {
    slidesOutAndRotates(960, 640, true);
}

TEST_F(SideFriendsPanelTest, UprightThePanelSlidesOutDownwards) {
    slidesOutAndRotates(640, 960, false);
}

}  // namespace
