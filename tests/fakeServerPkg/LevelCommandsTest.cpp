/*
 * Drives the level/list, level/start and level/save commands of the local server and checks their
 * answers and the records they leave in the store. A start spends a life; a save with status win
 * gives it back, can raise the player's level, merges the result into the completed list and
 * credits chest prizes, while a lost level leaves the stored records as they were. Tests prepare
 * the player with editUser, send commands through call and read the list back with completed. The
 * cases of a table share one store, so each first sets the fields it depends on.
 */
#include <gtest/gtest.h>

#include "fakeServerPkg/LocalServerFixture.h"

using nlohmann::json;

class LevelCommandsTest : public LocalServerFixture {
  protected:
    static json win(int id, int score, int stars, json prizes = nullptr) {
        // The parameters of a won level/save. Without prizes the chest_wins key is left out
        // altogether, not sent as null.
        json p{{"id", id}, {"score", score}, {"stars", stars}, {"status", "win"}, {"token", "t"}};
        if (!prizes.is_null()) p["chest_wins"] = std::move(prizes);
        return p;
    }
    // Null until a first result is stored, which is how a test tells "nothing saved" from an empty
    // list.
    static json completed() { return FakeServer::getLevelsCompleted(); }
};

TEST_F(LevelCommandsTest, FirstListingCopiesTheLevelFileAndLaterOnesReadTheCopy) {
    FakeServer::saveLevelCompletedDB({{"id", 2}, {"score", 800}, {"stars", 2}, {"chest", 1}});
    const json first = call("level/list");
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::LEVELS), levelFile());
    ASSERT_EQ(first.size(), 3u);
    EXPECT_FALSE(first[0].contains("complete"));
    EXPECT_EQ(first[1]["complete"], json::parse(R"({"id":2,"score":800,"stars":2,"chest":1})"));

    // Replaces the settings by one level with another move limit: three levels and a limit of 20
    // below can then come only from the stored copy.
    LocalSettings::initLevels(json::parse(R"([{"id":1,"episode":1,"move_limit":99}])"));
    const json second = call("level/list");
    EXPECT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0]["move_limit"], 20);
}

TEST_F(LevelCommandsTest, ListingBeforeTheSettingsAreLoadedStoresNoEmptyCopy) {
    LocalSettings::initLevels(json::array());
    EXPECT_EQ(call("level/list"), json::array());
    // An empty copy in the store would be read by later listings and hide the levels loaded next.
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::LEVELS).is_null());
    LocalSettings::initLevels(levelFile());
    EXPECT_EQ(call("level/list").size(), 3u);
}

TEST_F(LevelCommandsTest, StartTakesALifeAndAWinGivesItBack) {
    // A new record has full lives, so the start moves its full-lives moment to now + T, read as
    // four lives and 900 s.
    EXPECT_EQ(call("level/start", {{"id", 1}}), json({{"user", {{"lives", lives(4, 900)}}}}));
    now += 100 * SECOND;
    const json won = call("level/save", win(1, 500, 2));
    // The life given back takes T off that moment, which puts it 100 s in the past: five lives and
    // no timer left over.
    EXPECT_EQ(won["user"], json::parse(R"({"lives":{"count":5,"timer":0},"level":2,"coins":0,
        "booster_1":0,"booster_2":0,"booster_3":0})"));
    EXPECT_EQ(completed(), json::parse(R"([{"id":1,"score":500,"stars":2,"chest":0}])"));
}

TEST_F(LevelCommandsTest, LossKeepsTheLifeTakenAndStoresNothing) {
    editUser([](UserDB& r) { r.level = 4; });
    call("level/start", {{"id", 4}});
    const json before = LocalConnection::loadData(LocalConnection::USER_DB);
    const json lost = call("level/save", {{"id", 4}, {"status", "loose_no_moves"}, {"score", 900}});
    EXPECT_EQ(lost["user"]["lives"], lives(4, 900));
    EXPECT_EQ(lost["user"]["level"], 4);
    // The whole record is compared, so a loss may not touch any field; the life was already paid
    // at the start.
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::USER_DB), before);
    EXPECT_TRUE(completed().is_null());
}

TEST_F(LevelCommandsTest, WinningTheNewestLevelOpensTheNextOneInsideAnEpisode) {
    struct Case {
        // The level won, the player's level before the win, and the level expected after it. Only
        // a win of the player's own level can move it: winning 3 at level 9 leaves 9.
        int won, level, expected;
    } cases[] = {
        {7, 7, 8}, {30, 30, 30},  // the next episode's door opens it
        {5, 5, 6},                // the first episode's end opens the second
        {3, 9, 9}, {130, 130, 130}, {29, 29, 30},
    };
    for (const auto& c : cases) {
        editUser([&](UserDB& r) { r.level = c.level; });
        EXPECT_EQ(call("level/save", win(c.won, 100, 1))["user"]["level"], c.expected)
            << c.won << "@" << c.level;
    }
}

TEST_F(LevelCommandsTest, FirstEpisodeEndComesFromTheEpisodeTable) {
    // The table is out of order on purpose of the check: level 3 opens 4 because episode 1 ends
    // there, while 5, the end of the episode listed first, opens nothing.
    LocalSettings::initEpisodes(json::parse(R"([{"episode":2,"min":4,"max":5},{"episode":1,"min":1,"max":3},
        {"episode":3,"min":6,"max":9}])"));
    struct Case {
        int won, level, expected;
    } cases[] = {{3, 3, 4}, {5, 5, 5}, {4, 4, 5}};
    for (const auto& c : cases) {
        editUser([&](UserDB& r) { r.level = c.level; });
        EXPECT_EQ(call("level/save", win(c.won, 100, 1))["user"]["level"], c.expected)
            << c.won << "@" << c.level;
    }
}

TEST_F(LevelCommandsTest, ReplayKeepsTheBestScoreAndStars) {
    // Score and stars are kept separately: 900 comes from the first win and 3 stars from the
    // second, though no single play had both.
    call("level/save", win(2, 900, 1));
    call("level/save", win(2, 400, 3));  // more stars, lower score
    call("level/save", win(2, 300, 2));
    EXPECT_EQ(completed(), json::parse(R"([{"id":2,"score":900,"stars":3,"chest":0}])"));
}

TEST_F(LevelCommandsTest, ChestPrizesAreCreditedOnce) {
    struct Case {
        json prize;
        // What the record holds after the save. A lifeCount of 3 means that the prize gave no
        // life, since the win alone brings two lives to three.
        int coins, lifeCount, booster1, booster3;
    } cases[] = {
        {{{"id", 0}}, 5, 3, 0, 0},
        {{{"id", 1}}, 10, 3, 0, 0},
        {{{"id", 2}}, 50, 3, 0, 0},
        {{{"id", 3}}, 0, 4, 0, 0},
        {{{"id", 4}}, 0, 5, 0, 0},
        {{{"id", 5}, {"booster_id", 3}}, 0, 3, 0, 1},
        {{{"id", 6}, {"booster_id", 1}}, 0, 3, 5, 0},
        {{{"id", 6}}, 0, 3, 0, 0},                     // no booster named
        {{{"id", 5}, {"booster_id", 4}}, 0, 3, 0, 0},  // no such booster
        {{{"id", 7}}, 0, 3, 0, 0},
    };
    int level = 10;
    for (const auto& c : cases) {
        // Each case wins a level not won before, as a chest already marked on an entry would
        // credit nothing.
        ++level;
        editUser([&](UserDB& r) {
            // Starts from a blank record so that coins and boosters of the previous case don't add
            // up.
            r = UserDB();
            r.external_id = "guest";
            r.lives = now + 3 * T;  // two lives left; the win gives one back
        });
        const json user = call("level/save", win(level, 100, 1, json::array({c.prize})))["user"];
        EXPECT_EQ(user["coins"], c.coins) << c.prize;
        EXPECT_EQ(user["lives"]["count"], c.lifeCount) << c.prize;
        EXPECT_EQ(user["booster_1"], c.booster1) << c.prize;
        EXPECT_EQ(user["booster_3"], c.booster3) << c.prize;
        // The chest is marked as taken even when its prize credited nothing, as with an unknown
        // booster.
        EXPECT_EQ(FakeServer::getObjectById(completed(), level)->at("chest"), 1) << c.prize;
    }
}

TEST_F(LevelCommandsTest, ChestOfAFirstWinOrOfAnEntryWithoutOneCounts) {
    // Prize 2 is worth 50 coins and prize 0 is worth 5, so one chest adds 55.
    const json prizes = json::parse(R"([{"id":2},{"id":0}])");
    EXPECT_EQ(call("level/save", win(1, 100, 1, prizes))["user"]["coins"], 55);  // first win
    EXPECT_EQ(call("level/save", win(1, 50, 1, prizes))["user"]["coins"], 55);   // already counted
    call("level/save", win(2, 100, 1));
    // Level 2 was first won without a chest, so its entry is still unmarked and this replay adds
    // another 55, while the lower score of 10 leaves the stored 100.
    EXPECT_EQ(call("level/save", win(2, 10, 1, prizes))["user"]["coins"], 110);
    EXPECT_EQ(completed(), json::parse(R"([{"id":1,"score":100,"stars":1,"chest":1},
        {"id":2,"score":100,"stars":1,"chest":1}])"));
}
