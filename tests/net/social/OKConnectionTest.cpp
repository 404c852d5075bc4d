/*
 * Runs sign-ins against a loopback REST server and fake web views, then checks the callbacks, the
 * requests the server recorded, and the player and friend lists they filled. A test prepares a
 * stored pair or an account, calls connect(), plays the network's part with agree() when a page is
 * shown, and pumps until a final callback arrives. OkMobile, Friends, SNConnection and the
 * protected store keep static state, so the fixture resets them both before and after a test. A
 * test that connects more than once has to clear the views or friend lists it compares, because
 * connect() empties only the callbacks and the recorded requests.
 */
#include "net/social/OKConnection.h"

#include <algorithm>
#include <optional>

#include "UI/elements/BaseButton.h"
#include "managers/Friends.h"
#include "net/Connection.h"
#include "net/social/PlayerShell.h"
#include "net/social/SNConnection.h"
#include "net/social/utils/WebPageLayer.h"
#include "net/support/LoopbackGameServer.h"
#include "net/support/NetPump.h"
#include "netuser/User.h"
#include "platform/core/Random.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/standins/webview/FakeWebView.h"
#include "platform/store/ProtectedStore.h"
#include "platform/text/TextField.h"
#include "support/UiFixture.h"

using nlohmann::json;

namespace {

// A headless stage, the loopback peer as the network's REST address with the account of
// ok_account.json, fake web views, no stored sign-in and a fresh player record.
class OKConnectionTest : public UiFixture {
  protected:
    // State left by an earlier test is dropped before anything new is installed, and the shell is
    // in place before a connector can ask for the player. The fatal assertions end the setup early
    // when the server or the account is unavailable, so the lines after them may rely on both.
    void SetUp() override {
        UiFixture::SetUp();
        SNConnection::reset();
        Friends::reset();
        OkMobile::reset();
        platform::ProtectedStore::reset();
        AppLog::forgetSecrets();
        newPlayer();
        ASSERT_TRUE(server.running());
        account = LoopbackOkRest::accountFixture();
        ASSERT_TRUE(account.is_object());
        server.okRest.setAccount(account);
        // The sessions object maps a token to its secret. Its first entry becomes the pair that
        // the tests treat as valid.
        token = account["sessions"].items().begin().key();
        secret = account["sessions"][token];
        // The address is static and outlives the test, so the old value is kept for TearDown() to
        // put back.
        savedRest = OkMobile::restAddress;
        OkMobile::restAddress = server.okRestAddress();
        // Each view is also held in views, so a test can still inspect it after the connector has
        // let go of it. The lambda captures this, which is why TearDown() replaces the factory
        // while the fixture still exists.
        platform::IWebView::setFactory([this] {
            auto v = std::make_shared<platform::FakeWebView>();
            views.push_back(v);
            return v;
        });
    }
    // The connector goes first, while the services it works with are still in place. The player
    // record goes only after the shell, which holds a raw pointer to it, has been taken away.
    void TearDown() override {
        connector.reset();
        platform::IWebView::setFactory({});
        OkMobile::reset();
        OkMobile::restAddress = savedRest;
        platform::HttpClient::reset();
        platform::ProtectedStore::reset();
        AppLog::forgetSecrets();
        Friends::reset();
        SNConnection::reset();
        Connection::setShell(nullptr);
        player.reset();
        UiFixture::TearDown();
    }

    // The shell has only a raw pointer to the record, so the two are replaced together. No
    // connector may run between the two assignments, when an earlier shell would still point at
    // the old record.
    void newPlayer() {
        auto s = std::make_shared<PlayerShell>();
        player = std::make_unique<User>();
        s->me = player.get();
        Connection::setShell(s);
    }
    // update() replaces whole top-level keys: a key given here takes the place of the original
    // value and the others stay. It works on a copy, so successive calls do not build on each
    // other and a "gone" list from one call is not carried into the next.
    void setAccount(const json& changes) {
        json a = account;
        a.update(changes);
        server.okRest.setAccount(a);
    }

    // Expectations made after this cover one sign-in alone, as both records start empty. The
    // views, the friend lists and the stored pair stay as they were.
    void connect() {
        calls.clear();
        server.okRest.clearCalls();
        connector = std::make_shared<OKConnection>();
        connector->connect([this] { calls.push_back("loaded"); }, [this] { calls.push_back("start"); },
                           [this] { calls.push_back("error"); });
    }
    // Either final callback counts as the end. "start" does not, because one sign-in can report it
    // twice. The sum becomes true as soon as it is above zero.
    bool ended() const {
        return std::count(calls.begin(), calls.end(), "loaded") +
               std::count(calls.begin(), calls.end(), "error");
    }
    // The extra pumping lets a surplus callback land in calls, where the exact comparisons made by
    // the tests would show it. A sign-in that does not end is recorded as a failure here, but
    // control still returns to the test.
    void runToEnd() {
        EXPECT_TRUE(pumpUntil([this] { return ended(); }));
        pumpFor(20);  // nothing more may follow
    }

    // The latest page. A view must exist, since back() on an empty vector is undefined.
    platform::FakeWebView& view() { return *views.back(); }
    // Takes the state from the first address the page loaded; at() throws if there was no load or
    // no such variable. agree() sends the same value back, so the redirect matches the running
    // sign-in.
    std::string stateOf(platform::FakeWebView& v) {
        const auto url = platform::Url::parse(v.loaded().at(0));
        return platform::Url::variables(url->query).at("state");
    }
    // The network's redirect after the player agreed, with a pair.
    void agree(const std::string& t, const std::string& s) {
        // The values travel in the fragment after #. Token and secret are encoded so that an & or
        // = inside them cannot split the list.
        view().goTo(OkMobile::redirectAddress + "#access_token=" + platform::Url::encode(t) +
                    "&session_secret_key=" + platform::Url::encode(s) + "&state=" + stateOf(view()));
    }
    // The order matters: storedSignIn() reads the token first and the secret second.
    void storePair(const std::string& t, const std::string& s) {
        platform::ProtectedStore::write(OkMobile::STORED_SIGN_IN, {t, s});
    }
    // Sums up each users.getInfo request by its first and last id. "1,2,...,100" becomes "1..100".
    // A single id such as "101" has no comma: the first substr() then takes the whole string, and
    // npos + 1 wraps to 0 in the second, which gives "101..101".
    std::vector<std::string> uidsAskedFor() const {
        std::vector<std::string> out;
        for (const auto& c : server.okRest.callsOf("users.getInfo")) {
            const std::string& s = c.params.at("uids");
            out.push_back(s.substr(0, s.find(',')) + ".." + s.substr(s.rfind(',') + 1));
        }
        return out;
    }
    // The ids are strings: ids(1, 3) gives "1", "2", "3", and a count of 0 gives an empty array
    // rather than null.
    static json ids(int from, int count) {
        json out = json::array();
        for (int i = 0; i < count; ++i) out.push_back(std::to_string(from + i));
        return out;
    }
    static std::vector<std::string> userIds(const Friends::FriendList& list) {
        std::vector<std::string> out;
        for (const auto& f : list) out.push_back(f->userId());
        return out;
    }

    LoopbackGameServer server;
    // The unchanged account, the base to which setAccount() applies its changes.
    json account;
    // The valid pair, and the REST address to restore at the end.
    std::string token, secret, savedRest;
    // In order of creation, one for each page shown, so the size tells whether the player was
    // asked at all.
    std::vector<std::shared_ptr<platform::FakeWebView>> views;
    std::shared_ptr<OKConnection> connector;
    // The callbacks by name, in the order in which they came.
    std::vector<std::string> calls;
    std::unique_ptr<User> player;
    // A fixed seed makes the random values drawn during a test the same on each run.
    platform::Random::Scope random{std::make_shared<platform::SeededRandom>(7)};
};

}  // namespace

// With nothing stored, connect() opens the page before it returns, so the layer is examined
// without pumping. Friends 11 and 12 play while 13 and 14 do not, which decides how the two
// users.getInfo requests divide the ids.
TEST_F(OKConnectionTest, ThePageSignsInAndSignedCallsFillThePlayerAndBothLists) {
    connect();
    ASSERT_EQ(views.size(), 1u);
    WebPageLayer* layer = connector->layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(WebPageLayer::instance(), layer);
    EXPECT_EQ(layer->parent(), &stage());
    EXPECT_EQ(stage().childAt(stage().numChildren() - 1), layer);  // over everything
    EXPECT_EQ(layer->message(), nullptr);
    // The close button 5 units in from the top right corner, the page below it to the bottom.
    BaseButton* close = layer->closeButton();
    EXPECT_FLOAT_EQ(close->x() + close->width(), 640 - 5);
    EXPECT_FLOAT_EQ(close->y(), 5);
    // The stage is 640 by 960, and the page gets what the button and its gaps leave. With a button
    // 50 high, top would be 5 + 50 + 10 = 65 and the page 960 - 65 = 895 high.
    const float top = 5 + close->height() + 10;
    EXPECT_EQ(view().viewPort(), (platform::Rect{0, top, 640, 960 - top}));

    // The redirect by itself ends the page: the view is disposed before any pumping, while the
    // final callback is still to come.
    agree(token, secret);
    EXPECT_TRUE(view().disposed());
    runToEnd();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    EXPECT_TRUE(connector->isLoaded());
    EXPECT_EQ(connector->layer(), nullptr);
    EXPECT_EQ(WebPageLayer::instance(), nullptr);

    // Each users.getInfo takes its ids from the list request just before it. The friends who play
    // have to be known before friends.get is answered, or they could not be left out of the second
    // batch.
    EXPECT_EQ(server.okRest.methods(),
              (std::vector<std::string>{"users.getCurrentUser", "friends.getAppUsers", "users.getInfo",
                                        "friends.get", "users.getInfo"}));
    for (const auto& c : server.okRest.calls()) EXPECT_TRUE(c.signatureValid) << c.method;
    const auto info = server.okRest.callsOf("users.getInfo");
    EXPECT_EQ(info[0].params.at("fields"), OKConnection::PROFILE_FIELDS);
    // Friends who play are not asked for again as friends to invite.
    EXPECT_EQ(info[0].params.at("uids"), "11,12");
    EXPECT_EQ(info[1].params.at("uids"), "13,14");

    EXPECT_EQ(player->userId(), "577001");
    EXPECT_EQ(player->fullName(), "Olga Ivanova");
    EXPECT_EQ(player->photoSmall(), "http://p/577001");
    EXPECT_EQ(*Friends::appTmpFriendIds(), (std::vector<std::string>{"11", "12"}));
    EXPECT_EQ(userIds(Friends::invitableFriends()), (std::vector<std::string>{"13", "14"}));

    // The pair is kept in the protected storage, never in the key-value store.
    EXPECT_EQ(OkMobile::storedSignIn(), std::make_pair(token, secret));
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::ACCESS_TOKEN).is_null());
}

// The stored pair goes straight into users.getCurrentUser, which shows whether it still works.
// Although the player has nothing to answer, the callbacks wait for the pump, so a caller can
// finish its own setup after connect() returns.
TEST_F(OKConnectionTest, AStoredPairSkipsThePage) {
    storePair(token, secret);
    connect();
    EXPECT_TRUE(calls.empty());  // never inside connect
    EXPECT_EQ(connector->layer(), nullptr);
    runToEnd();
    EXPECT_TRUE(views.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    EXPECT_EQ(server.okRest.methods().front(), "users.getCurrentUser");
    EXPECT_TRUE(server.okRest.calls().front().signatureValid);
    EXPECT_EQ(player->userId(), "577001");
}

// The page gives a working pair in the first pass and another refused one in the second. "start"
// is reported for each attempt, so both passes have it twice and only the last callback differs.
// Ending in an error after the second refusal keeps the sign-in from going round for ever.
TEST_F(OKConnectionTest, ARefusedStoredPairIsDroppedAndThePageShownOnce) {
    for (bool pageTokenWorks : {true, false}) {
        SCOPED_TRACE(pageTokenWorks);
        // connect() leaves views alone, so the count of one below needs an empty start. The new
        // player keeps the id from the first pass from being taken for a result of the second.
        views.clear();
        newPlayer();
        storePair("revoked-token", "revoked-secret");
        connect();
        ASSERT_TRUE(pumpUntil([this] { return !views.empty(); }));
        // The refused pair is gone before the player answers the page, so it is not tried again if
        // the page is abandoned.
        EXPECT_FALSE(OkMobile::storedSignIn());
        EXPECT_NE(connector->layer(), nullptr);
        if (pageTokenWorks) {
            agree(token, secret);
        } else {
            agree("also-refused", "s");
        }
        runToEnd();
        EXPECT_EQ(views.size(), 1u);  // the page once, however the second try goes
        EXPECT_EQ(calls, pageTokenWorks ? (std::vector<std::string>{"start", "start", "loaded"})
                                        : (std::vector<std::string>{"start", "start", "error"}));
        EXPECT_EQ(player->userId(), pageTokenWorks ? "577001" : "");
        // A refused pair is not kept for the next sign-in.
        EXPECT_EQ(OkMobile::storedSignIn().has_value(), pageTokenWorks);
        EXPECT_EQ(connector->layer(), nullptr);
    }
}

// A server that cannot be reached says nothing about the pair. Unlike a refusal, this failure must
// not cost the player the stored sign-in.
TEST_F(OKConnectionTest, ATransportFailureKeepsTheStoredPairAndFailsTheSignIn) {
    storePair(token, secret);
    // A local port where no listener is expected, so the request fails without leaving the
    // machine. TearDown() restores the address.
    OkMobile::restAddress = "http://127.0.0.1:9/fb.do";
    connect();
    runToEnd();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "error"}));
    EXPECT_TRUE(views.empty());
    EXPECT_EQ(OkMobile::storedSignIn(), std::make_pair(token, secret));
}

// A batch must start after the ids already asked for, not after the profiles received. With 150
// ids and two of them gone, the first answer holds 98 profiles; counting those would start the
// second batch at id 99 instead of 101. Both lists name the same ids in the cases, so nobody is
// left to invite.
TEST_F(OKConnectionTest, FriendProfilesAreAskedForInBatchesOfExactlyAHundred) {
    struct Case {
        int appFriends;
        // Ids that the server leaves out of its answers.
        json gone;
        // The expected requests in order, written as uidsAskedFor() returns them.
        std::vector<std::string> batches;
        // The friends who play that end up listed: the ids less the gone ones, as in 150 - 2 =
        // 148.
        size_t reported;
    };
    for (const Case& t :
         {Case{100, json::array(), {"1..100"}, 100}, Case{101, json::array(), {"1..100", "101..101"}, 101},
          Case{250, json::array(), {"1..100", "101..200", "201..250"}, 250},
          // Two closed accounts shorten the first answer; the ids after them still come.
          // Not friends who play, they are asked for once more as friends to invite.
          Case{150, {"5", "6"}, {"1..100", "101..150", "5..6"}, 148}}) {
        SCOPED_TRACE(t.appFriends);
        // The lists are static and would still hold the friends of the previous case.
        Friends::reset();
        storePair(token, secret);
        setAccount({{"app_uids", ids(1, t.appFriends)}, {"friends", ids(1, t.appFriends)}, {"gone", t.gone}});
        connect();
        runToEnd();
        EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
        EXPECT_EQ(uidsAskedFor(), t.batches);
        EXPECT_EQ(Friends::appTmpFriendIds()->size(), t.reported);
        // The two closed accounts are asked for again but bring no profile, so they add no entry
        // here either.
        EXPECT_TRUE(Friends::invitableFriends().empty());
    }
    // Friends to invite come in batches too.
    Friends::reset();
    // 201 ids go one past two full batches, which gives 100, 100 and 1. The pair stored in the
    // loop is still there, so no page is needed.
    setAccount({{"app_uids", json::array()}, {"friends", ids(1, 201)}});
    connect();
    runToEnd();
    EXPECT_EQ(uidsAskedFor(), (std::vector<std::string>{"1..100", "101..200", "201..201"}));
    EXPECT_EQ(Friends::invitableFriends().size(), 201u);
}

// The lists fail in different ways: one is a string where an array is expected, the other an error
// object. Neither yields ids, so no users.getInfo follows, and the sign-in still ends in "loaded".
TEST_F(OKConnectionTest, FailedFriendListsEndTheirPhaseAndTheSignInGoesOn) {
    storePair(token, secret);
    setAccount({{"app_uids", "not a list"}, {"friends", {{"error_code", 1}, {"error_msg", "UNKNOWN"}}}});
    connect();
    runToEnd();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    EXPECT_EQ(server.okRest.methods(),
              (std::vector<std::string>{"users.getCurrentUser", "friends.getAppUsers", "friends.get"}));
}

// The first pass closes the page before the player agrees, the second while the requests after
// agree() are under way. Only the second has therefore reported "start" before the error.
TEST_F(OKConnectionTest, ClosingThePageEndsTheSignInOnceWithAnError) {
    for (bool whileLoading : {false, true}) {
        SCOPED_TRACE(whileLoading);
        Friends::reset();
        views.clear();
        connect();
        auto page = views.at(0);
        // Read before the page goes, so that the late redirect carries the right state and is not
        // turned down merely for a wrong one.
        const std::string state = stateOf(*page);
        if (whileLoading) agree(token, secret);
        d().tap(connector->layer()->closeButton());
        EXPECT_EQ(calls, whileLoading ? (std::vector<std::string>{"start", "error"})
                                      : (std::vector<std::string>{"error"}));
        EXPECT_EQ(connector->layer(), nullptr);
        EXPECT_TRUE(page->disposed());
        EXPECT_FALSE(OkMobile::pageRunning());
        // Nothing reaches the ended sign-in any more: not a late redirect, not the loading under way.
        page->goTo(OkMobile::redirectAddress + "#access_token=t&session_secret_key=s&state=" + state);
        pumpFor(100);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "error"), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "loaded"), 0);
        EXPECT_FALSE(connector->isLoaded());
        EXPECT_TRUE(Friends::invitableFriends().empty());
    }
}

// An empty factory acts as a device without a web view. The sign-in does not fail at once: the
// layer stays up with its text, and the error comes when the player closes it.
TEST_F(OKConnectionTest, WithoutAWebViewTheLayerSaysSoUntilItIsClosed) {
    platform::IWebView::setFactory({});
    connect();
    WebPageLayer* layer = connector->layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->message(), nullptr);
    EXPECT_EQ(layer->message()->text(), Language::getString(WebPageLayer::TEXT_NO_PAGE));
    EXPECT_FALSE(OkMobile::pageRunning());
    pumpFor(50);
    EXPECT_TRUE(calls.empty());
    // A turn of the screen lays it out again.
    Dimansion::init(960, 640);
    layer->updateView();
    EXPECT_FLOAT_EQ(layer->closeButton()->x() + layer->closeButton()->width(), 960 - 5);
    d().tap(layer->closeButton());
    EXPECT_EQ(calls, (std::vector<std::string>{"error"}));
    EXPECT_EQ(WebPageLayer::instance(), nullptr);
}

// One friends.appInvite carries all the ids, and the success callback gets them back under "to".
// Both result lists live through the whole test, so each wait looks for a running total.
TEST_F(OKConnectionTest, OneInvitationGoesToEveryFriendAndPostsAreTextOnly) {
    storePair(token, secret);
    connect();
    runToEnd();
    server.okRest.clearCalls();
    std::vector<json> ok, failed;
    auto onOk = [&](const json& a) { ok.push_back(a); };
    auto onFail = [&](const json& a) { failed.push_back(a); };

    // The characters &, = and + have a meaning of their own in form data, so the text arrives
    // whole only if it is encoded.
    connector->sendRequest("Привет & =+", {"11", "12", "13"}, "coin", onOk, onFail);
    ASSERT_TRUE(pumpUntil([&] { return ok.size() + failed.size() == 1; }));
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0]["to"], (json{"11", "12", "13"}));
    auto invites = server.okRest.callsOf("friends.appInvite");
    ASSERT_EQ(invites.size(), 1u);
    EXPECT_TRUE(invites[0].signatureValid);
    EXPECT_EQ(invites[0].params.at("uids"), "11,12,13");
    EXPECT_EQ(invites[0].params.at("text"), "Привет & =+");
    EXPECT_EQ(invites[0].params.at("devices"), "ANDROID");
    // The kind given to sendRequest(), here "coin", is not passed on to the network.
    EXPECT_EQ(invites[0].params.count("type"), 0u);

    connector->sendNoticeOnWall({{"name", "Level 5 won"}}, "320_320_level", onOk, onFail);
    ASSERT_TRUE(pumpUntil([&] { return ok.size() == 2; }));
    EXPECT_EQ(ok[1], "681234567");
    const auto post = server.okRest.callsOf("mediatopic.post").at(0);
    EXPECT_TRUE(post.signatureValid);
    // The attachment is JSON inside a parameter; it is parsed first so that the order of its keys
    // does not matter. The picture name given to the call does not appear in it.
    EXPECT_EQ(
        json::parse(post.params.at("attachment")),
        (json{{"media",
               {{{"type", "text"}, {"text", "Level 5 won\n :-) " + OKConnection::storePage + " :-)"}}}}}));

    // A refusal and a request to nobody end in onFail, once each.
    server.okRest.revoke(token);
    connector->sendRequest("m", {"11"}, "invite", onOk, onFail);
    connector->sendRequest("m", {}, "invite", onOk, onFail);
    ASSERT_TRUE(pumpUntil([&] { return failed.size() == 2; }));
    // Leaves room for a surplus callback, which would push one of the counts past two.
    pumpFor(30);
    EXPECT_EQ(ok.size(), 2u);
    EXPECT_EQ(failed.size(), 2u);
}

// The connector is made by the facade's factory here, so the logout reaches it through
// SNConnection rather than through the fixture.
TEST_F(OKConnectionTest, SigningOutForgetsTheStoredPair) {
    storePair(token, secret);
    SNConnection::setFactory([](const std::string&) { return std::make_shared<OKConnection>(); });
    SNConnection::create("ok");
    // The callbacks are empty, so the end of the sign-in is read from loggined() instead.
    SNConnection::snApi()->connect({}, {}, {});
    ASSERT_TRUE(pumpUntil([] { return SNConnection::loggined(); }));
    bool done = false;
    SNConnection::logout([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(OkMobile::storedSignIn());
    // The next sign-in asks the player again.
    connect();
    // The earlier sign-in used the stored pair and made no view, so this page is the first of the
    // test.
    EXPECT_EQ(views.size(), 1u);
    EXPECT_NE(connector->layer(), nullptr);
}

// A request and a wall post follow the sign-in, so that their signatures are looked for in the log
// as well.
TEST_F(OKConnectionTest, NoTokenSecretSignatureOrLocationReachesTheLog) {
    connect();
    const std::string state = stateOf(view());
    agree(token, secret);
    runToEnd();
    // Only the success callback is given to each call, so the count reaches 2 only if both
    // succeed.
    int answers = 0;
    connector->sendRequest("hello", {"11"}, "invite", [&](const json&) { ++answers; });
    connector->sendNoticeOnWall({{"name", "hi"}}, "320_320_post", [&](const json&) { ++answers; });
    ASSERT_TRUE(pumpUntil([&] { return answers == 2; }));

    const std::string& log = AppLog::text();
    // Shows that the log was written at all. Without this the searches below would also pass on an
    // empty log.
    EXPECT_NE(log.find("[OKConnection] signed in"), std::string::npos);
    // The redaction mark is listed too: finding it would mean that a secret had been handed to the
    // log and masked there, while none should get that far.
    std::vector<std::string> never{token, secret, state, "blank.html", "access_token=", AppLog::REDACTED};
    for (const auto& c : server.okRest.calls()) never.push_back(c.params.at("sig"));
    for (const std::string& s : never) EXPECT_EQ(log.find(s), std::string::npos) << s;
}
