/*
 * Signs a player in through a scripted Facebook layer and checks the requests made, the player and
 * friend data filled in, and the callbacks of sign-in, dialogs and sign-out. Loading runs from
 * sign-in to the profile and then to two friend lists, and the layer's answers arrive on the turns
 * that settle() runs. An event queued under a request's name takes the place of its usual answer.
 * The outcomes are written to one list of texts, so their order and number can be compared
 * together.
 */
#include "net/social/FBConnection.h"

#include "AppLog.h"
#include "managers/Language.h"
#include "net/social/SocialFixture.h"

using nlohmann::json;
using platform::SocialSdk;
using Kind = SocialSdk::EventKind;

class FBConnectionTest : public SocialFixture {
  protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // These texts show up again in the requests: app_name as the title of a request dialog,
        // posting_fb_description as the description of a wall post.
        Language::init({{"app_name", "Quorva"}, {"posting_fb_description", "Come and play"}});
        // The host becomes part of the picture address of a wall post.
        Connection::setHost("game.example");
    }
    void TearDown() override {
        Language::reset();
        Connection::setHost("");
        SocialFixture::TearDown();
    }

    // A sign-in through a fresh connector, its callbacks written down in order.
    void signIn() {
        // Uses whatever layer fb holds now, so a test must replace or script it before calling
        // this.
        connector = std::make_shared<FBConnection>(fb);
        connector->connect([this] { calls.push_back("loaded"); }, [this] { calls.push_back("start"); },
                           [this] { calls.push_back("error"); });
        // The sign-in never ends inside the call.
        EXPECT_TRUE(calls.empty() || calls == std::vector<std::string>{"start"});
        settle();
    }
    // Keeps the order of the calls, so comparing the list also checks the sequence of the steps.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : fb->calls()) out.push_back(c.name);
        return out;
    }
    // The outcome of a dialog, written down as "ok <data>", "fail <data>" or "cancel".
    ISNConnection::OnAnswer ok() {
        return [this](const json& d) { calls.push_back("ok " + d.dump()); };
    }
    ISNConnection::OnAnswer failed() {
        return [this](const json& d) { calls.push_back("fail " + d.dump()); };
    }
    ISNConnection::Callback cancelled() {
        return [this] { calls.push_back("cancel"); };
    }

    std::shared_ptr<FBConnection> connector;
    std::vector<std::string> calls;
};

TEST_F(FBConnectionTest, SignInAsksInOrderAndFillsThePlayerAndBothLists) {
    signIn();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    EXPECT_TRUE(connector->isLoaded());
    EXPECT_EQ(fb->appId(), FBConnection::appId);
    // The profile is asked for only after the sign-in, and the friend lists only after the
    // profile.
    EXPECT_EQ(names(), (std::vector<std::string>{"create", "init", "signIn", "requestProfile",
                                                 "requestFriends", "graphGet"}));
    EXPECT_EQ(fb->callsOf("requestProfile")[0].params,
              (json{"first_name", "last_name", "picture.width(100).height(100)", "locale", "gender",
                    "currency", "name", "link", "age_range"}));
    EXPECT_EQ(fb->callsOf("requestFriends")[0].params,
              (json{{"fields", "id, first_name, last_name,picture.width(100).height(100)"}}));
    EXPECT_EQ(fb->callsOf("graphGet")[0].params,
              (json{{"path", "/me/invitable_friends"},
                    {"params", {{"fields", "id, first_name, last_name, picture.width(100).height(100)"}}}}));

    EXPECT_EQ(player->userId(), "77");
    EXPECT_EQ(player->fullName(), "Ann Lee");
    EXPECT_EQ(player->photoSmall(), "http://p/77");
    // These ids are the answer to requestFriends; the invitable friends below come from the
    // graphGet request.
    EXPECT_EQ(*Friends::appTmpFriendIds(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(userIds(Friends::invitableFriends()), (std::vector<std::string>{"3", "4"}));
    // The sign-in event is logged without its token.
    EXPECT_NE(AppLog::text().find("signed_in"), std::string::npos);
    EXPECT_EQ(AppLog::text().find("scripted-token"), std::string::npos);
}

TEST_F(FBConnectionTest, APlayerSignedInAlreadySeesNoSignInScreen) {
    fb->setSignedIn(true);
    signIn();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    // Only the signIn step drops out; "start" and "loaded" still come in the same order.
    EXPECT_TRUE(fb->callsOf("signIn").empty());
    EXPECT_EQ(player->userId(), "77");
}

TEST_F(FBConnectionTest, EveryRefusedSignInEndsInOneErrorAndLoadsNothing) {
    struct Case {
        const char* name;
        // Sets up the layer before the sign-in; the two fields below hold the callbacks expected
        // and whether the sign-in gets as far as asking for the profile.
        std::function<void(platform::ScriptedSocialSdk&)> script;
        std::vector<std::string> calls;
        bool profileAsked;
    };
    // "start" marks that loading has begun: a refusal up to the sign-in gives "error" alone, while
    // a failed profile gives "start" and then "error".
    const std::vector<Case> cases{
        {"layer not supported", [](auto& s) { s.setSupported(false); }, {"error"}, false},
        {"Facebook not supported", [](auto& s) { s.setFacebookSupported(false); }, {"error"}, false},
        {"sign-in cancelled",
         [](auto& s) {
             s.queueEvent("signIn", {Kind::SignInCancelled, {}});
         },
         {"error"},
         false},
        {"sign-in failed",
         [](auto& s) {
             s.queueEvent("signIn", {Kind::SignInFailed, {}});
         },
         {"error"},
         false},
        {"profile failed",
         [](auto& s) {
             s.queueEvent("requestProfile", {Kind::ProfileFailed, {}});
         },
         {"start", "error"},
         true},
        {"profile without id",
         [](auto& s) {
             // The answer itself arrives, but without an id there is no player to load, so it must
             // end like a failed profile.
             s.queueEvent("requestProfile", {Kind::ProfileAnswer, {{"first_name", "X"}}});
         },
         {"start", "error"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The friend lists are static, so they are emptied for each round along with the new
        // layer.
        Friends::reset();
        fb = std::make_shared<platform::ScriptedSocialSdk>(fbFixture());
        c.script(*fb);
        calls.clear();
        signIn();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(fb->callsOf("requestProfile").empty(), !c.profileAsked);
        EXPECT_TRUE(fb->callsOf("requestFriends").empty());
        EXPECT_FALSE(connector->isLoaded());
        // A sign-in that ended in an error must not leave a player id behind.
        EXPECT_EQ(player->userId(), "");
    }
    // A late sign-in event of the layer does not start the loading of an ended sign-in.
    fb->signIn();
    settle();
    // This is still the list of the last case; a sign-in taken up again would have added a second
    // "start".
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "error"}));
}

TEST_F(FBConnectionTest, ABrokenTextInAnEventStillEndsTheSignInAndTheDialog) {
    // The layer hands on texts as the device gave them, not always whole UTF-8: every event is
    // logged, and a line that cannot be written must not stop the event from being handled.
    json broken = fbFixture();
    // The byte 0xff occurs in no valid UTF-8 text, and the JSON library throws by default when it
    // has to write such a string out.
    broken["profile"]["first_name"] = std::string("An\xff");
    fb = std::make_shared<platform::ScriptedSocialSdk>(broken);
    signIn();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    EXPECT_EQ(player->userId(), "77");

    // 0xc3 opens a two-byte character whose second byte is missing, a text cut off in the middle.
    fb->queueEvent("requestDialog", {Kind::DialogFinished, {{"to", {"1"}}, {"note", std::string("\xc3")}}});
    int oks = 0;
    connector->sendRequest("Hi", {"1"}, "invite", [&](const json&) { ++oks; });
    settle();
    EXPECT_EQ(oks, 1);
}

TEST_F(FBConnectionTest, FailedFriendListsDoNotFailTheSignIn) {
    // Both lists fail, and the sign-in still ends in "loaded": it needs the answers, not their
    // success.
    fb->queueEvent("requestFriends", {Kind::FriendsFailed, {}});
    fb->queueEvent("graphGet", {Kind::GraphFailed, {}});
    signIn();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    EXPECT_TRUE(connector->isLoaded());
    // The list is there but empty, so code that reads it after a failure finds no friends and no
    // null.
    EXPECT_TRUE(Friends::appTmpFriendIds()->empty());
    EXPECT_TRUE(Friends::invitableFriends().empty());
}

TEST_F(FBConnectionTest, ARequestGoesToTheFirstFiftyRecipients) {
    signIn();
    calls.clear();
    ISNConnection::IdList ids;
    // Ten ids more than a request takes, so that "51" to "60" have to be left out.
    for (int i = 1; i <= 60; ++i) ids.push_back(std::to_string(i));
    connector->sendRequest("Help me", ids, "life", ok(), failed(), cancelled());
    settle();
    const auto dialogs = fb->callsOf("requestDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    std::string first50;
    // Builds the text "1,2,...,50", since the layer takes the recipients as one text joined by
    // commas.
    for (int i = 1; i <= 50; ++i) first50 += (i > 1 ? "," : "") + std::to_string(i);
    EXPECT_EQ(dialogs[0].params, (json{{"message", "Help me"}, {"title", "Quorva"}, {"to", first50}}));
    ASSERT_EQ(calls.size(), 1u);
    // Skips the three characters "ok " that the callback wrote in front of the JSON.
    const json answer = json::parse(calls[0].substr(3));
    // The answer names the recipients as a list, unlike the joined text sent, and ends with the
    // last one kept.
    EXPECT_EQ(answer["to"].size(), 50u);
    EXPECT_EQ(answer["to"].back(), "50");
}

TEST_F(FBConnectionTest, EachDialogEndsInTheOneCallbackOfItsOutcome) {
    signIn();
    struct Case {
        Kind kind;
        std::string outcome;
    };
    for (const Case& c :
         {Case{Kind::DialogFinished, R"(ok {"post_id":"9"})"}, Case{Kind::DialogCancelled, "cancel"},
          Case{Kind::DialogFailed, R"(fail {"error":"x"})"}}) {
        SCOPED_TRACE(c.outcome);
        // A cancelled dialog carries the error data too, yet "cancel" is written without any, as
        // that callback takes no argument.
        const json data = c.kind == Kind::DialogFinished ? json{{"post_id", "9"}} : json{{"error", "x"}};
        // The same outcome is queued for both kinds of dialog, so the share and the request below
        // must give two equal entries.
        fb->queueEvent("shareDialog", {c.kind, data});
        fb->queueEvent("requestDialog", {c.kind, data});
        calls.clear();
        connector->sendNoticeOnWall({{"name", "I won"}}, "320_320_level", ok(), failed(), cancelled());
        // Asked for before the share dialog has answered, so the two outcomes must not be mixed up
        // or lost.
        connector->sendRequest("Hi", {"1"}, "invite", ok(), failed(), cancelled());
        settle();
        EXPECT_EQ(calls, (std::vector<std::string>{c.outcome, c.outcome}));
    }
    // A callback not given is skipped, and the dialog still ends.
    fb->queueEvent("requestDialog", {Kind::DialogCancelled, {}});
    connector->sendRequest("Hi", {"1"});
    settle();
    calls.clear();
    // The request before this one was cancelled with no callback to tell; if it had stayed open,
    // this one could not end normally.
    connector->sendRequest("Hi", {"2"}, "invite", ok());
    settle();
    EXPECT_EQ(calls.size(), 1u);

    // The caller's fields are joined with the description, a link and a picture. The picture
    // address is made of the host, the name given and the language: "320_320_level" becomes
    // 320_320_level_en.jpg on game.example.
    EXPECT_EQ(fb->callsOf("shareDialog")[0].params,
              (json{{"name", "I won"},
                    {"description", "Come and play"},
                    {"link", FBConnection::appPage + "?ref=post"},
                    {"picture", "http://game.example/client/posting/320_320_level_en.jpg"}}));
}

TEST_F(FBConnectionTest, LogoutCallsBackWhenTheLayerHasSignedOut) {
    signIn();
    bool done = false;
    connector->logout([&] { done = true; });
    // Still false right after the call: the callback waits for the layer's event, which comes with
    // settle().
    EXPECT_FALSE(done);
    settle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(fb->isSignedIn());
    EXPECT_EQ(fb->callsOf("signOut").size(), 1u);
}
