/*
 * Feeds whole server answers to Requests and checks the lists it builds: requests to the player,
 * requests from the player and helpers for an episode. Senders are looked up by server id in the
 * Friends cache, so friends must be confirmed before an answer comes, and entries of unknown ids
 * are dropped. The tests also count update events, which follow an accepted answer or a taken
 * request but not a locally added one.
 */
#include <gtest/gtest.h>

#include "managers/SocialCachesFixture.h"

using nlohmann::json;
using Ids = Friends::IdList;

// Friends "a" (server id 1, sent as a number) and "b" (server id "2", sent as text) play; "c" is
// invitable; server id 9 is nobody the game knows.
class RequestsTest : public SocialCachesFixture {
  protected:
    void SetUp() override {
        SocialCachesFixture::SetUp();
        confirm({"a", "b"},
                json::array({{{"id", "a"}, {"internal_id", 1}}, {{"id", "b"}, {"internal_id", "2"}}}));
        Friends::addInvitableFriend(friendOf("c"));
        // Counting starts after the friends are set up. The pointer stays valid because the base
        // fixture keeps the counter alive.
        updates = &countEvents(UserEvent::REQUESTS_UPDATE);
    }
    // The id is taken as json so that a test can send it as a number or as text.
    static json gift(json serverId, const char* type) { return {{"user_id", serverId}, {"type", type}}; }
    int* updates = nullptr;
};

TEST_F(RequestsTest, RequestsToMeAreGroupedBySenderAndType) {
    Requests::updateRequests({{"gifts_to_me", json::array({
                                                  gift(1, "coin"),
                                                  gift(9, "coin"),  // unknown sender: dropped
                                                  gift("2", "episode"),
                                                  gift("1", "coin"),  // text and number: one sender
                                                  gift(1, "episode"),
                                              })}});
    EXPECT_EQ(*updates, 1);
    // Groups stand in the order of their first request and keep the id in the form that request
    // used. The ids 1 and "1" both mean a, hence one coin group with count 2 and the number 1.
    const json expected = json::array({
        {{"internal_id", 1}, {"user_id", "a"}, {"type", "coin"}, {"count", 2}},
        {{"internal_id", "2"}, {"user_id", "b"}, {"type", "episode"}, {"count", 1}},
        {{"internal_id", 1}, {"user_id", "a"}, {"type", "episode"}, {"count", 1}},
    });
    EXPECT_EQ(Requests::requestsToMe(), expected);
    EXPECT_EQ(Requests::getMyRequestsToAccept(), json::parse(R"([{"type":"coin","ids":[1]},
                                                                  {"type":"episode","ids":["2",1]}])"));
    // One entry comes from each group, so a, with a coin and an episode group, is listed twice.
    EXPECT_EQ(Friends::getRequestedMeFriends(), (Ids{"a", "b", "a"}));

    // "gifts/take" took a's episode request (its id named as text) and nothing that is not there.
    Requests::requestAccepted(json::parse(R"([{"type":"episode","ids":["1"]},
                                              {"type":"coin","ids":[2, 9]}])"));
    EXPECT_EQ(*updates, 2);
    // Sender and type must both match: b was named for coins but has only an episode group, so
    // that group stays.
    EXPECT_EQ(Requests::requestsToMe(), json::array({expected[0], expected[1]}));
    Requests::requestAccepted(Requests::getMyRequestsToAccept());
    EXPECT_EQ(Requests::requestsToMe(), json::array());
}

TEST_F(RequestsTest, SentRequestsAndHelpersKeepOnlyKnownFriends) {
    Requests::addRequests(Requests::TYPE_INVITE, {"c"});  // replaced by the next answer
    Requests::updateRequests({
        {"gifts_from_me", json::array({gift(2, "coin"), gift(9, "coin")})},
        {"helpers_unlock_episode", json::array({{{"user_id", 9}}, {{"user_id", 1}, {"episode", 2}}})},
        // gifts_to_me is missing: none
    });
    EXPECT_EQ(Requests::requestsToMe(), json::array());
    // The number 2 finds b, whose confirmed id is the text "2". The server id moves to
    // internal_id, and user_id becomes the friend's own id.
    EXPECT_EQ(Requests::requestsFromMe(),
              json::array({{{"internal_id", 2}, {"user_id", "b"}, {"type", "coin"}}}));
    EXPECT_EQ(Requests::helpersUnlock(),
              json::array({{{"internal_id", 1}, {"user_id", "a"}, {"episode", 2}}}));

    Requests::addRequests(Requests::TYPE_EPISODE, {"a", "b"});
    EXPECT_EQ(*updates, 1);  // sending announces nothing
    // A locally added request has no internal_id, unlike the coin request below, which came from
    // the server.
    EXPECT_EQ(Requests::getMyRequestToUser("episode", "b"), json({{"type", "episode"}, {"user_id", "b"}}));
    EXPECT_EQ(Requests::getMyRequestToUser("coin", "b")["internal_id"], 2);
    EXPECT_TRUE(Requests::getMyRequestToUser("coin", "a").is_null());

    Requests::setHelpersUnlock(json::array());
    EXPECT_EQ(Requests::helpersUnlock(), json::array());
}

TEST_F(RequestsTest, BrokenOrNoNetworkAnswersLeaveSafeLists) {
    Requests::updateRequests({{"gifts_to_me", json::array({gift(1, "coin")})}});
    // Without a social network the answer is ignored as a whole: the one request stays and no
    // event is sent.
    SNConnection::create(SNConnection::PLATFORM_NO);
    Requests::updateRequests({{"gifts_to_me", json::array()}});
    EXPECT_EQ(Requests::requestsToMe().size(), 1u);
    EXPECT_EQ(*updates, 1);

    SNConnection::create(SNConnection::PLATFORM_VK);
    // On a network, text in place of a list counts as an empty list, and entries that are not
    // objects are skipped.
    Requests::updateRequests({{"gifts_to_me", "oops"}, {"gifts_from_me", json::array({1, nullptr})}});
    EXPECT_EQ(Requests::requestsToMe(), json::array());
    EXPECT_EQ(Requests::requestsFromMe(), json::array());
    Requests::updateRequests(nullptr);
    // One event from the first answer, one from the broken one and one from null: even an answer
    // without content is announced.
    EXPECT_EQ(*updates, 3);
}
