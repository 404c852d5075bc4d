/*
 * Plays the server's part for the challenge cache: a test makes a call, answers or fails it by its
 * index, then reads back the stored lists, the two flags and the number of update events. Ids and
 * flags arrive as numbers, strings or booleans, and the cache has to treat the forms alike. One
 * rule runs through the tests: before a first list is stored there is no state at all, which
 * differs from an empty list.
 */
#include <gtest/gtest.h>

#include "managers/SocialCachesFixture.h"

using nlohmann::json;

// Friends "a" (server id 1) and "b" (server id 2) play; server id 9 is nobody the game knows.
class ChallengesTest : public SocialCachesFixture {
  protected:
    void SetUp() override {
        SocialCachesFixture::SetUp();
        // One server id is a number and the other a string, so finding a friend by it must work
        // for both forms.
        confirm({"a", "b"},
                json::array({{{"id", "a"}, {"internal_id", 1}}, {{"id", "b"}, {"internal_id", "2"}}}));
        // Points at the fixture's own counter, so reading it later gives the current count.
        updates = &countEvents(UserEvent::CHALLENGE_UPDATE);
    }
    // One entry of the server's flat list, a line per challenge and invited player. The score
    // follows from the level, so level 3 gives 300. The ids are json values so that a test can
    // pass a number or a string, and "extra" must not reach the stored list.
    static json mine(json challengeId, json userId, int levelId, int winnerScore) {
        return {{"challenge_id", challengeId},
                {"user_id", userId},
                {"level_id", levelId},
                {"score", 100 * levelId},
                {"coins", 10},
                {"winner_score", winnerScore},
                {"status", "wait"},
                {"extra", "ignored"}};
    }
    int* updates = nullptr;
};

TEST_F(ChallengesTest, LoadStoresTheListGroupingMyChallengesInTheirOrder) {
    int called = 0;
    Challenges::load([&] { ++called; });
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].cmd, "challenge/list");
    EXPECT_EQ(server->calls[0].params, json::object());
    EXPECT_TRUE(server->calls[0].blockScreen);

    // This list is stored just as it came, including the sender nobody knows and the level sent as
    // a string.
    const json toMe = json::array({
        {{"id", 70}, {"level_id", 4}, {"score", 300}, {"coins", 5}, {"user_id", 9}},  // kept: unknown
        {{"id", 71}, {"level_id", "5"}, {"score", 200}, {"coins", 5}, {"user_id", 1}},
        {{"id", 72}, {"level_id", 5}, {"score", 900}, {"coins", 5}, {"user_id", 2}},
    });
    // Four lines make two groups. The first 20 opens a group but its player 9 is unknown, so no
    // user is added; "10" opens the second; the next two lines join them, number 10 matching
    // string "10". A group keeps the id form of its first line, and groups stay in order of first
    // appearance.
    server->answer(0, {{"challenges_to_me", toMe},
                       {"challenges_from_me", json::array({
                                                  mine(20, 9, 3, 0),  // starts the group, adds nobody
                                                  mine("10", 2, 6, 50),
                                                  mine(20, "1", 3, 70),
                                                  mine(10, 1, 6, 0),
                                              })},
                       {"can_try", 1},
                       {"can_send", false}});
    EXPECT_EQ(called, 1);
    EXPECT_EQ(*updates, 1);
    EXPECT_EQ(Challenges::challengesToMe(), toMe);
    EXPECT_EQ(Challenges::challengesFromMe(), json::parse(R"([
        {"challenge_id":20,"level_id":3,"score":300,"coins":10,
         "users":[{"user_id":"1","uid":"a","winner_score":70,"status":"wait"}]},
        {"challenge_id":"10","level_id":6,"score":600,"coins":10,
         "users":[{"user_id":2,"uid":"b","winner_score":50,"status":"wait"},
                  {"user_id":1,"uid":"a","winner_score":0,"status":"wait"}]}])"));
    // Challenges 71 and 72 are both on level 5; the earlier one in the list is returned, and its
    // level "5" matches the number 5.
    EXPECT_EQ(Challenges::getChallengeByLevelID(5)["id"], 71);
    EXPECT_TRUE(Challenges::getChallengeByLevelID(6).is_null());
    EXPECT_TRUE(Challenges::canTry());
    EXPECT_FALSE(Challenges::canSend());

    // An id that is not in the list is ignored. The string "10" then removes its whole group with
    // both users.
    Challenges::deleteMyChallenge("404");
    Challenges::deleteMyChallenge("10");
    ASSERT_EQ(Challenges::challengesFromMe().size(), 1u);
    EXPECT_EQ(Challenges::challengesFromMe()[0]["challenge_id"], 20);
}

TEST_F(ChallengesTest, FlagsWaitForTheFirstListAndTryingAnnouncesItself) {
    // With no list to hold them, the flags are dropped rather than kept for later: they still read
    // false once the first list has arrived.
    Challenges::setCanTry(true);
    Challenges::setCanSend(true);
    EXPECT_FALSE(Challenges::canTry());
    EXPECT_FALSE(Challenges::canSend());
    EXPECT_TRUE(Challenges::challenges().is_null());
    EXPECT_EQ(*updates, 0);

    // The local server knows no challenges: its empty answer still counts as a list, and the badge
    // hears of every list stored.
    server->answerAtOnce = std::make_unique<json>(json::object());
    Challenges::load();
    EXPECT_EQ(*updates, 1);
    EXPECT_EQ(Challenges::challengesToMe(), json::array());
    EXPECT_FALSE(Challenges::canTry());

    // Changing the sending flag raises no event; only the trying flag does.
    Challenges::setCanSend(true);
    EXPECT_EQ(*updates, 1);
    Challenges::setCanTry(true);
    EXPECT_EQ(*updates, 2);
    EXPECT_TRUE(Challenges::canTry());
    EXPECT_TRUE(Challenges::canSend());
    EXPECT_EQ(Challenges::challenges()["can_try"], true);

    // An update is partial: 0 turns trying off, and a value that is not an array leaves an empty
    // list instead of being stored.
    Challenges::update({{"can_try", 0}, {"challenges_to_me", "broken"}});
    EXPECT_EQ(*updates, 3);
    EXPECT_FALSE(Challenges::canTry());
    EXPECT_EQ(Challenges::challengesToMe(), json::array());
}

TEST_F(ChallengesTest, AFailedLoadKeepsTheListAndStillCallsBack) {
    // Puts a known state in place first, so that the failed call has something it could wrongly
    // wipe. The callback still has to run, as callers wait for it either way.
    Challenges::update({{"can_try", true}});
    int called = 0;
    Challenges::load([&] { ++called; });
    server->fail(0);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Challenges::canTry());
}

TEST_F(ChallengesTest, SigningOutForgetsFriendsRequestsAndChallenges) {
    int& requestUpdates = countEvents(UserEvent::REQUESTS_UPDATE);
    Requests::updateRequests({{"gifts_to_me", json::array({{{"user_id", 1}, {"type", "coin"}}})}});
    Requests::addRequests(Requests::TYPE_COIN, {"b"});
    Challenges::update({{"can_try", true},
                        {"challenges_to_me", json::array({{{"id", 1}, {"level_id", 2}}})},
                        {"challenges_from_me", json::array({mine(5, 1, 2, 0)})}});

    // Signing out is the full clean-up: friends, both request lists and the challenges go
    // together. Challenges return to null, the state before a first list, and their listeners get
    // a second event after the one from update.
    Friends::signedOut();
    EXPECT_TRUE(Friends::appFriends().empty());
    EXPECT_EQ(Requests::requestsToMe(), json::array());
    EXPECT_EQ(Requests::requestsFromMe(), json::array());
    EXPECT_EQ(Requests::helpersUnlock(), json::array());
    EXPECT_EQ(requestUpdates, 2);
    EXPECT_TRUE(Challenges::challenges().is_null());
    EXPECT_EQ(Challenges::challengesToMe(), json::array());
    EXPECT_EQ(Challenges::challengesFromMe(), json::array());
    EXPECT_FALSE(Challenges::canTry());
    EXPECT_EQ(*updates, 2);

    // A new sign-in only starts the friends afresh.
    Requests::addRequests(Requests::TYPE_COIN, {"b"});
    // Reset clears less than signing out: the request just added survives it.
    Friends::reset();
    EXPECT_EQ(Requests::requestsFromMe().size(), 1u);
}
