/*
 * Checks the VK connector against a scripted layer that records each call and can be given answers
 * or errors in advance. signIn() makes a connector on the current vk object and settles the clock;
 * the tests then compare the recorded calls, the callbacks, the player and the friend lists.
 * Answers and errors have to be queued before signIn(), since it runs the sign-in to its end. It
 * clears neither the callbacks nor the layer's record, so a test that signs in repeatedly resets
 * what it compares.
 */
#include "net/social/VKConnection.h"

#include "net/social/SocialFixture.h"

using nlohmann::json;
using platform::VkSdk;
using Kind = VkSdk::EventKind;

class VKConnectionTest : public SocialFixture {
  protected:
    // A sign-in through a fresh connector, its callbacks written down in order.
    void signIn() {
        // The layer is passed in, so a test can replace vk without installing it as the shared
        // instance.
        connector = std::make_shared<VKConnection>(vk);
        connector->connect([this] { calls.push_back("loaded"); }, [this] { calls.push_back("start"); },
                           [this] { calls.push_back("error"); });
        settle();
    }
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const auto& c : vk->calls()) out.push_back(c.method);
        return out;
    }

    // Kept after signIn() returns, for the requests, posts and logouts that need a signed-in
    // connector.
    std::shared_ptr<VKConnection> connector;
    // Grows from one sign-in to the next until a test clears it.
    std::vector<std::string> calls;
};

// The order follows from the data: the second users.get needs the ids from friends.getAppUsers,
// and friends.get needs the player's id from the first answer.
TEST_F(VKConnectionTest, SignInRunsTheCallsInOrderAndFillsThePlayerAndBothLists) {
    signIn();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    EXPECT_TRUE(connector->isLoaded());
    EXPECT_EQ(vk->appId(), VKConnection::appId);
    EXPECT_EQ(vk->scopes(), (std::vector<std::string>{"wall", "friends", "offline", "groups"}));
    EXPECT_EQ(methods(),
              (std::vector<std::string>{"users.get", "friends.getAppUsers", "users.get", "friends.get"}));
    const auto& c = vk->calls();
    EXPECT_EQ(c[0].params, (json{{"fields", "photo_100,sex"}}));
    EXPECT_EQ(c[2].params, (json{{"user_ids", "1,2"}, {"fields", "uid,first_name,last_name,photo_100,sex"}}));
    // The first page asks for up to 5000 friends from the start. Three come back, fewer than a
    // full page, so no second one is asked for.
    EXPECT_EQ(c[3].params,
              (json{{"count", 5000}, {"offset", 0}, {"fields", "photo_100,sex"}, {"user_id", "77"}}));

    EXPECT_EQ(player->userId(), "77");
    EXPECT_EQ(player->fullName(), "Ann Lee");
    EXPECT_EQ(player->photoSmall(), "http://p/77");
    // A friend in both lists is only a friend who plays.
    EXPECT_EQ(*Friends::appTmpFriendIds(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(userIds(Friends::invitableFriends()), (std::vector<std::string>{"3"}));
}

// An empty list and an error answer lead the same way: the users.get for profiles is left out, as
// there are no ids to put in it. With nobody known to play, all three friends can be invited,
// although the account itself names 1 and 2 as playing.
TEST_F(VKConnectionTest, NoFriendsWhoPlayGoesStraightToAllFriends) {
    for (const json& answer : {json{{"response", json::array()}}, json{{"error", {{"error_code", 7}}}}}) {
        SCOPED_TRACE(answer.dump());
        Friends::reset();
        vk = std::make_shared<platform::ScriptedVkSdk>(fixture());
        // A queued answer takes the place of the one the scripted account would give for that
        // method.
        vk->queueAnswer("friends.getAppUsers", answer);
        calls.clear();
        signIn();
        EXPECT_EQ(methods(), (std::vector<std::string>{"users.get", "friends.getAppUsers", "friends.get"}));
        EXPECT_EQ(userIds(Friends::invitableFriends()), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    }
}

// The cases lie around the limit: 1000 ids fit one request, 1001 need a second with a single id,
// and 2500 give 1000, 1000 and 500.
TEST_F(VKConnectionTest, AppFriendsComeInBatchesOfAThousandIds) {
    struct Case {
        int appFriends;
        std::vector<std::string> batches;  // the first and last id of each users.get batch
    };
    for (const Case& t : {Case{1000, {"1..1000"}}, Case{1001, {"1..1000", "1001..1001"}},
                          Case{2500, {"1..1000", "1001..2000", "2001..2500"}}}) {
        SCOPED_TRACE(t.appFriends);
        Friends::reset();
        // The player's id lies far above the friends' range, so it cannot be taken for one of
        // them.
        vk = std::make_shared<platform::ScriptedVkSdk>(json{{"profile", profile(9'000'000)},
                                                            {"app_friends", ids(1, t.appFriends)},
                                                            {"friends", profiles(1, t.appFriends)}});
        signIn();
        std::vector<std::string> batches;
        for (const auto& c : vk->callsOf("users.get")) {
            // The request for the player's own profile has no user_ids and is not a batch.
            if (!c.params.contains("user_ids")) continue;
            const std::string s = c.params["user_ids"];
            // Without a comma both halves take the whole string, so a batch of the single id 1001
            // reads "1001..1001".
            batches.push_back(s.substr(0, s.find(',')) + ".." + s.substr(s.rfind(',') + 1));
        }
        EXPECT_EQ(batches, t.batches);
        EXPECT_EQ(Friends::appTmpFriendIds()->size(), size_t(t.appFriends));
    }
}

TEST_F(VKConnectionTest, AShortBatchInTheMiddleDoesNotSkipTheIdsAfterIt) {
    vk = std::make_shared<platform::ScriptedVkSdk>(
        json{{"profile", profile(9'000'000)}, {"app_friends", ids(1, 1500)}, {"friends", profiles(1, 1500)}});
    // Two accounts of the first thousand are gone and drop out of its answer.
    json first = profiles(3, 998);
    // Queued answers are used in order: this one serves the player's profile and the next the
    // first batch. The third users.get finds nothing queued and is answered from the account.
    vk->queueAnswer("users.get", {{"response", json::array({profile(9'000'000)})}});
    vk->queueAnswer("users.get", {{"response", first}});
    signIn();
    EXPECT_EQ(vk->callsOf("users.get").size(), 3u);
    // 998 from the first batch and 500 from the second, which covers 1001 to 1500. A start counted
    // from the profiles received would have been id 999 instead.
    EXPECT_EQ(Friends::appTmpFriendIds()->size(), 998u + 500u);
    EXPECT_EQ(Friends::appTmpFriendIds()->back(), "1500");
}

// A full page of 5000 is followed by another. The first two are full; the third starts at 10,000,
// brings the one friend left and ends the run because it is short.
TEST_F(VKConnectionTest, AllFriendsComeInPagesUntilAShortOne) {
    vk = std::make_shared<platform::ScriptedVkSdk>(json{
        {"profile", profile(9'000'000)}, {"app_friends", json::array()}, {"friends", profiles(1, 10'001)}});
    signIn();
    std::vector<int> offsets;
    for (const auto& c : vk->callsOf("friends.get")) offsets.push_back(c.params["offset"]);
    EXPECT_EQ(offsets, (std::vector<int>{0, 5000, 10'000}));
    EXPECT_EQ(Friends::invitableFriends().size(), 10'001u);
}

// One list fails in transport and the other with an API error. Each stays empty, and the sign-in
// carries on to "loaded".
TEST_F(VKConnectionTest, FailedFriendListsDoNotFailTheSignIn) {
    vk->queueError("friends.getAppUsers", {VkSdk::ErrorKind::HttpFailed, 0, "down"});
    vk->queueError("friends.get", {VkSdk::ErrorKind::ApiError, 6, "too many"});
    signIn();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
    EXPECT_TRUE(Friends::appTmpFriendIds()->empty());
    EXPECT_TRUE(Friends::invitableFriends().empty());
}

// In case 0 the layer does not start, in 1 the player cancels, and in 2 the profile request fails.
// Only the last gets past authorisation, so only there does "start" come before the error.
TEST_F(VKConnectionTest, RefusedOrUnavailableSignInsEndInOneError) {
    for (int refusal : {0, 1, 2}) {
        SCOPED_TRACE(refusal);
        vk = std::make_shared<platform::ScriptedVkSdk>(fixture());
        if (refusal == 0) vk->setInitFails(true);
        if (refusal == 1) vk->queueAuthorizeResult(Kind::AccessDenied);  // the player cancels
        if (refusal == 2) vk->queueError("users.get", {VkSdk::ErrorKind::HttpFailed, 0, "down"});
        calls.clear();
        signIn();
        const std::vector<std::string> expected =
            refusal == 2 ? std::vector<std::string>{"start", "error"} : std::vector<std::string>{"error"};
        EXPECT_EQ(calls, expected);
        EXPECT_FALSE(connector->isLoaded());
        // Nothing reaches the ended sign-in any more.
        vk->emitNow({Kind::NewToken, ""});
        settle();
        EXPECT_EQ(calls.back(), "error");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "error"), 1);
    }
}

// Code 5 is VK's refusal of the authorisation. The connector answers it with one new authorisation
// and reports "start" again; here a single error is queued, so the second attempt succeeds.
TEST_F(VKConnectionTest, AuthorisationRefusedByTheApiAuthorisesOnceMore) {
    const VkSdk::Error code5{VkSdk::ErrorKind::ApiError, 5, "auth failed"};
    vk->queueError("users.get", code5);
    signIn();
    EXPECT_EQ(vk->authorizeCount(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "start", "loaded"}));

    // A layer that keeps refusing gets one more authorisation, then the sign-in fails.
    vk = std::make_shared<platform::ScriptedVkSdk>(fixture());
    // One error for each of the two attempts. With only one queued, the second attempt would get
    // the account's profile and succeed.
    vk->queueError("users.get", code5);
    vk->queueError("users.get", code5);
    calls.clear();
    signIn();
    EXPECT_EQ(vk->authorizeCount(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "start", "error"}));
}

// Without an id there is nobody to sign in as. The sign-in stops after this one request, before
// the player is filled and before a friend list is asked for.
TEST_F(VKConnectionTest, AProfileWithoutAnIdFailsTheSignIn) {
    vk->queueAnswer("users.get", {{"response", json::array({{{"first_name", "Nobody"}}})}});
    signIn();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "error"}));
    EXPECT_EQ(player->userId(), "");
    EXPECT_EQ(vk->calls().size(), 1u);
}

TEST_F(VKConnectionTest, EventsAreLoggedByKindWithoutTheirTokens) {
    signIn();
    // Shows that the event did reach the log, so the missing token below is not just the result of
    // an empty log.
    EXPECT_NE(AppLog::text().find("new_token"), std::string::npos);
    EXPECT_EQ(AppLog::text().find("scripted-token"), std::string::npos);
}

// The first connector is still waiting when signIn() connects another to the same layer. From then
// on the events go to the later one, and the first gets no callback, not even an error.
TEST_F(VKConnectionTest, ALaterConnectorTakesTheEventsOver) {
    // Held until the end of the test, so its silence does not come from its having been destroyed.
    auto first = std::make_shared<VKConnection>(vk);
    int firstCalls = 0;
    first->connect([&] { ++firstCalls; }, [&] { ++firstCalls; }, [&] { ++firstCalls; });
    signIn();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loaded"}));
}

// Of the three ids only the first is sent. "to" names just that one, so a caller can tell from the
// result who was really asked.
TEST_F(VKConnectionTest, ARequestGoesToTheFirstIdOnly) {
    signIn();
    json result;
    connector->sendRequest("text_request_coin", {"5", "6", "7"}, "coin", [&](const json& a) { result = a; });
    settle();
    const auto sent = vk->callsOf("apps.sendRequest");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params, (json{{"user_id", "5"}, {"text", "text_request_coin"}, {"type", "coin"}}));
    EXPECT_EQ(result["to"], json::array({"5"}));
}

// Each script runs once before two calls, a request and then a wall post, so a script queues one
// outcome for each of the two methods.
TEST_F(VKConnectionTest, RequestsAndPostsEndInExactlyOneCallback) {
    signIn();
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* expected;
    };
    const VkSdk::Error code5{VkSdk::ErrorKind::ApiError, 5, "auth"};
    for (const Case& t : {Case{"answer", [] {}, "ok"},
                          Case{"error answer",
                               [&] {
                                   vk->queueAnswer("apps.sendRequest", {{"error", 1}});
                                   vk->queueAnswer("wall.post", {{"error", 1}});
                               },
                               "fail"},
                          Case{"code 5",
                               [&] {
                                   vk->queueError("apps.sendRequest", code5);
                                   vk->queueError("wall.post", code5);
                               },
                               "fail"}}) {
        SCOPED_TRACE(t.name);
        t.script();
        for (int post = 0; post < 2; ++post) {
            std::vector<std::string> ends;
            auto ok = [&](const json&) { ends.push_back("ok"); };
            auto fail = [&](const json&) { ends.push_back("fail"); };
            auto cancel = [&] { ends.push_back("cancel"); };
            if (post)
                connector->sendNoticeOnWall({{"name", "win_level_posting_text"}}, "320_320_level", ok, fail,
                                            cancel);
            else
                connector->sendRequest("m", {"1"}, "invite", ok, fail, cancel);
            settle();
            // A list with a single entry shows which callback came and also that no other followed
            // it, cancel included.
            EXPECT_EQ(ends, std::vector<std::string>{t.expected});
        }
    }
    const auto posts = vk->callsOf("wall.post");
    EXPECT_EQ(
        posts[0].params,
        (json{{"message", "win_level_posting_text"},
              {"attachments", VKConnection::wallPictures["320_320_level"] + "," + VKConnection::storePage}}));
    // Code 5 asked for a new authorisation each time; the signed-in state did not change.
    EXPECT_EQ(vk->authorizeCount(), 3);
    EXPECT_TRUE(connector->isLoaded());
    std::vector<std::string> ends;
    // With nobody to send to, the failure is reported inside the call, so it is checked without
    // settle().
    connector->sendRequest("m", {}, "invite", {}, [&](const json&) { ends.push_back("fail"); });
    EXPECT_EQ(ends, std::vector<std::string>{"fail"});
}

// The callback runs before logout() returns. The layer is shared and can outlive the connector, so
// the event handler has to go as well, or later events would still be delivered to a connector
// that has signed out.
TEST_F(VKConnectionTest, LogoutSignsOutAndStopsListening) {
    signIn();
    bool done = false;
    connector->logout([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(vk->logoutCount(), 1);
    EXPECT_FALSE(vk->hasEventHandler());
}
