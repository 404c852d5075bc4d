/*
 * Follows friends from the social network's report, through the server's confirmation, to the
 * places that use them. Reported friends wait in a temporary set; updateFriends moves those the
 * server names into the confirmed list, in the server's order, and drops the set. Requests, level
 * look-ups and score rankings then draw on the confirmed friends, while invitable friends are held
 * apart and have no server id. Confirming therefore has to come after reporting and before the
 * rest.
 */
#include <gtest/gtest.h>

#include "managers/SocialCachesFixture.h"

using nlohmann::json;
using Ids = Friends::IdList;

class FriendsTest : public SocialCachesFixture {
  protected:
    // Friend "a" (server id 1) and "b" (server id 2) confirmed, "c" and "d" invitable.
    static void twoAppTwoInvitable() {
        confirm({"a", "b"},
                json::array({{{"id", "a"}, {"internal_id", 1}}, {{"id", "b"}, {"internal_id", 2}}}));
        Friends::addInvitableFriend(friendOf("c"));
        Friends::addInvitableFriend(friendOf("d"));
    }
};

TEST_F(FriendsTest, TheServerConfirmsOnlyReportedFriendsOnceInItsOrder) {
    Friends::addAppFriend(friendOf("a"));
    auto second = friendOf("a");
    second->loadFromObject({{"first_name", "Second"}});
    Friends::addAppFriend(second);  // the first report wins
    Friends::addAppFriend(friendOf("b"));
    Friends::addAppFriend(friendOf("unconfirmed"));
    ASSERT_NE(Friends::appTmpFriendIds(), nullptr);
    EXPECT_EQ(*Friends::appTmpFriendIds(), (Ids{"a", "b", "unconfirmed"}));

    // Only ids found on both sides pass: the stranger was not reported and "unconfirmed" is not in
    // the answer. The result is b, a, following this array and not the order of the reports.
    Friends::updateFriends(json::array({
        {{"id", "b"},
         {"internal_id", 20},
         {"level", 7},
         {"levels_completed", {{{"level_id", 3}, {"score", 90}}}}},
        {{"id", "stranger"}, {"internal_id", 30}},  // never reported: nobody to confirm
        {{"id", "a"}, {"internal_id", "10"}},
    }));

    EXPECT_EQ(Friends::appFriendIds(), (Ids{"b", "a"}));
    EXPECT_EQ(Friends::getFriendIds(Friends::appFriends()), (Ids{"b", "a"}));
    const auto b = Friends::appFriendsObj().at("b");
    EXPECT_EQ(b->internalId(), "20");
    EXPECT_EQ(b->level(), 7);
    EXPECT_EQ(b->getCompletedLevel(3)->score, 90);
    // The name is still empty, which shows that the second report of "a" did not replace the
    // first.
    EXPECT_EQ(Friends::appFriendsObj().at("a")->firstName(), "");
    EXPECT_EQ(Friends::getFiendByID("unconfirmed"), nullptr);
    EXPECT_EQ(Friends::findUserByInternalId("30"), nullptr);

    // The temporary set is gone: the next "me/common" carries no ids and confirms nobody.
    EXPECT_EQ(Friends::appTmpFriendIds(), nullptr);
    Friends::addAppFriend(friendOf("late"));
    Friends::updateFriends(json::array({{{"id", "late"}}, {{"id", "a"}, {"internal_id", 99}}}));
    EXPECT_EQ(Friends::appFriendIds(), (Ids{"b", "a"}));
    EXPECT_EQ(Friends::appFriendsObj().at("a")->internalId(), "10");

    // Reset brings back an empty set, so friends can be reported and confirmed again. Null means
    // the round is over; empty means nobody has been reported yet.
    Friends::reset();
    EXPECT_TRUE(Friends::appFriends().empty());
    ASSERT_NE(Friends::appTmpFriendIds(), nullptr);
    EXPECT_TRUE(Friends::appTmpFriendIds()->empty());
}

TEST_F(FriendsTest, WithoutASocialNetworkTheAnswerChangesNothing) {
    // With no network selected the answer is ignored altogether, so the temporary set stays and is
    // not used up.
    SNConnection::create(SNConnection::PLATFORM_NO);
    Friends::addAppFriend(friendOf("a"));
    Friends::updateFriends(json::array({{{"id", "a"}, {"internal_id", 1}}}));
    EXPECT_TRUE(Friends::appFriends().empty());
    ASSERT_NE(Friends::appTmpFriendIds(), nullptr);
    EXPECT_EQ(*Friends::appTmpFriendIds(), (Ids{"a"}));
}

TEST_F(FriendsTest, InvitableFriendsAreHeldOnceAndHaveNoServerIds) {
    twoAppTwoInvitable();
    Friends::addInvitableFriend(friendOf("c"));
    EXPECT_EQ(Friends::invitableFriendIds(), (Ids{"c", "d"}));
    // Confirmed friends come first, then the invitable ones; the repeated "c" appears once.
    EXPECT_EQ(Friends::getFriendIds(Friends::allFriends()), (Ids{"a", "b", "c", "d"}));
    EXPECT_EQ(Friends::getFiendByID("d"), Friends::invitableFriendsObj().at("d"));

    EXPECT_EQ(Friends::getInternalIds({"c", "d"}), Ids{});
    // The result follows the order of the ids asked for and leaves out those without a server id,
    // so four names give two ids.
    EXPECT_EQ(Friends::getInternalIds({"b", "c", "a", "nobody"}), (Ids{"2", "1"}));
    // An entry without a server id must not land on an invitable friend, who has none either.
    EXPECT_EQ(Friends::findUserByInternalId(""), nullptr);
    EXPECT_EQ(Friends::findUserByInternalId("2"), Friends::appFriendsObj().at("b"));
}

TEST_F(FriendsTest, RequestTargetsAndSendersComeFromAppFriends) {
    twoAppTwoInvitable();
    // A request already sent rules a friend out for that type only: "a" can no longer be asked for
    // a coin but can still be asked for an episode.
    Requests::addRequests(Requests::TYPE_COIN, {"a"});
    EXPECT_EQ(Friends::getFriendIdsToSendRequest(Requests::TYPE_COIN), (Ids{"b"}));
    EXPECT_EQ(Friends::getFriendIdsToSendRequest(Requests::TYPE_EPISODE), (Ids{"a", "b"}));
}

TEST_F(FriendsTest, FriendsOnALevel) {
    confirm(
        {"a", "b", "c"},
        json::array({{{"id", "a"}, {"level", 4}}, {{"id", "b"}, {"level", 5}}, {{"id", "c"}, {"level", 5}}}));
    // Both "b" and "c" stand on level 5; the single look-up returns the first of them in list
    // order.
    EXPECT_EQ(Friends::getFriendIds(Friends::getFriendsOnLevel(5)), (Ids{"b", "c"}));
    EXPECT_EQ(Friends::getLevelPassedUser(5), Friends::appFriendsObj().at("b"));
    EXPECT_EQ(Friends::getLevelPassedUser(6), nullptr);
}

// Level 3: friend "hi" scored 500, "mid" 300, "lo" 100; "none" played it without a score.
class FriendsScoresTest : public FriendsTest {
  protected:
    void SetUp() override {
        FriendsTest::SetUp();
        auto entry = [](const char* id, json score) {
            return json{{"id", id}, {"levels_completed", {{{"level_id", 3}, {"score", score}}}}};
        };
        // The friends are confirmed out of score order, so a correct ranking cannot come from the
        // list order alone.
        confirm({"lo", "hi", "none", "mid"},
                json::array({entry("lo", 100), entry("hi", 500), entry("none", nullptr), entry("mid", 300)}));
    }
    // The level list holds level 3 with the player's result on it.
    void playerResult(const json& complete) {
        // The answer is given within the call, so the player's result is in the level list by the
        // time this helper returns and the next step can rely on it.
        server->answerAtOnce =
            std::make_unique<json>(json::array({{{"id", 3}, {"episode", 1}, {"complete", complete}}}));
        Levels::loadLevels(1, {}, true);
    }
};

TEST_F(FriendsScoresTest, TheRankingHoldsScoredFriendsAndThePlayerWithAResult) {
    EXPECT_EQ(Friends::getFriendIds(Friends::getSortedScoreFriends(3)), (Ids{"hi", "mid", "lo"}));
    EXPECT_TRUE(Friends::getSortedScoreFriends(4).empty());

    // The player enters the ranking only once a result exists; 400 falls between 500 and 300,
    // giving second place.
    playerResult({{"score", 400}, {"stars", 2}});
    const auto ranking = Friends::getSortedScoreFriends(3);
    EXPECT_EQ(Friends::getFriendIds(ranking), (Ids{"hi", "me", "mid", "lo"}));
    EXPECT_EQ(ranking[1]->fullName(), "Ann Lee");

    // Strictly below: an equal score takes the place after the friend.
    struct Case {
        int score;
        size_t place;
    };
    // The ranking holds 500, 400, 300 and 100, and the place is the number of scores at or above
    // the one asked about, counted from 0. So 401 has one above it and gets 1, while 400 also
    // counts the player's own stored entry and gets 2.
    for (const auto& c :
         std::vector<Case>{{600, 0}, {500, 1}, {401, 1}, {400, 2}, {300, 3}, {101, 3}, {100, 4}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(Friends::getMyPlaceInTopLevel(ranking, 3, c.score), c.place);
    }
}

TEST_F(FriendsScoresTest, AWinOvertakesOnlyAFriendItNowScoresAbove) {
    struct Case {
        int prevScore, score;
        const char* beaten;  // nullptr: nobody
    };
    // Going from 50 to 400 passes "lo" at 100 and "mid" at 300, and the higher of the two is
    // returned. A friend counts as passed when the old score was not above theirs and the new one
    // is. From 310 to 350 nobody is passed, as "mid" was already below and "hi" at 500 is still
    // above.
    const std::vector<Case> cases = {
        {50, 150, "lo"},                           // past one friend
        {50, 400, "mid"},                          // past two: the best-placed one overtaken
        {0, 300, "lo"},                            // equal to "mid" does not overtake it
        {300, 350, "mid"},                         // from level with "mid" to above it
        {310, 350, nullptr}, {400, 400, nullptr},  // the score did not rise
        {600, 550, nullptr}, {600, 700, nullptr},  // already first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.prevScore) + " -> " + std::to_string(c.score));
        const json complete{{"score", c.score}, {"stars", 1}, {"prevScore", c.prevScore}};
        // The level list and the argument carry the same result, so the ranking already includes
        // the new score when the beaten friend is looked for.
        playerResult(complete);
        const auto beaten = Friends::getScoreBeatenUser({{"id", 3}, {"complete", complete}});
        if (c.beaten) {
            ASSERT_NE(beaten, nullptr);
            EXPECT_EQ(beaten->userId(), c.beaten);
        } else {
            EXPECT_EQ(beaten, nullptr);
        }
    }
    // A level without a result has no score to compare, so nobody is beaten.
    EXPECT_EQ(Friends::getScoreBeatenUser({{"id", 3}}), nullptr);
}
