/*
 * Checks what merging a JSON object does to a player's or a friend's record: which key wins, which
 * values are refused, which events go out, and what reaches the sound manager and the current
 * episode. Several tests are tables with a fresh User per row, so that rows cannot affect each
 * other; the level table keeps one User on purpose, because its rows build on the ones before.
 * Event checks read the words that the fixture's recordEvents() collects.
 */
#include <gtest/gtest.h>

#include "netuser/Friend.h"
#include "netuser/PlayerDataFixture.h"

using nlohmann::json;
using Events = std::vector<std::string>;

class UserMerge : public PlayerDataFixture {};

TEST_F(UserMerge, KeysFeedingOneFieldTakeTheLastPresent) {
    struct Case {
        json obj;
        std::string userId, gender, photo;
    };
    // "Last" means the record's own order of keys, not the object's: nlohmann::json sorts keys by
    // name, which puts "photo_100" before "pic_1", and "photo_100" still wins. A null counts as
    // absent, so {"uid": 22, "user_id": null} gives "22", with the number turned into text.
    const std::vector<Case> cases = {
        {{{"id", 11}, {"uid", "22"}, {"user_id", "33"}}, "33", "", ""},
        {{{"uid", 22}, {"user_id", nullptr}}, "22", "", ""},
        {{{"gender", "male"}, {"sex", 2}}, "", "2", ""},
        {{{"pic_1", "http://a/1"}, {"photo_100", "http://a/100"}}, "", "", "http://a/100"},
        {{{"photo_50", "http://a/50"}, {"picture", {{"data", {{"url", "https://fb/p"}}}}}},
         "",
         "",
         "https://fb/p"},
        // a picture without data counts for nothing
        {{{"photo_50", "http://a/50"}, {"picture", "https://fb/p"}}, "", "", "http://a/50"},
        // values that are no text are refused, not written
        {{{"id", {{"x", 1}}}, {"pic_2", json::array()}}, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obj.dump());
        User user;
        user.loadFromObject(c.obj);
        EXPECT_EQ(user.userId(), c.userId);
        EXPECT_EQ(user.gender(), c.gender);
        EXPECT_EQ(user.photoSmall(), c.photo);
    }
}

TEST_F(UserMerge, LocaleKeepsOnlyTheKnownLanguage) {
    // The rows follow the part before the underscore: "ru_" gives "ru", while "_ru" has nothing
    // there and falls back to "en", as the unknown "de_DE" does.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en_US", "en"}, {"ru_RU", "ru"}, {"ru", "ru"}, {"de_DE", "en"},
        {"", "en"},      {"ru_", "ru"},   {"_ru", "en"}};
    for (const auto& [locale, lang] : cases) {
        User user;
        // Starting from "ru" shows that an unknown locale is written as "en" and does not just
        // leave the old value.
        user.loadFromObject({{"locale", "ru"}});
        user.loadFromObject({{"locale", locale}});
        EXPECT_EQ(user.locale(), lang) << locale;
    }
}

TEST_F(UserMerge, EventsOfAMerge) {
    struct Case {
        json obj;
        Events events;
    };
    // Several booster counts in one object make a single event, and a booster number outside 1 to
    // 3 or a null count makes none. Zero is a value like the others: a bonus_day of 0 still sends
    // its event.
    const std::vector<Case> cases = {
        {{{"booster_2", 4}}, {"boosters"}},
        {{{"booster_1", 1}, {"booster_2", 2}, {"booster_3", "3"}}, {"boosters"}},
        {{{"first_name", "Ann"}, {"internal_id", 7}}, {}},
        {{{"booster_4", 1}, {"booster_1", nullptr}}, {}},
        {{{"coins", 12}}, {"coins"}},
        {{{"bonus_day", 0}}, {"bonus"}},
        // in the order of the key table, whatever the order of the object
        {{{"booster_3", 1}, {"bonus_day", 2}, {"coins", 1}}, {"coins", "bonus", "boosters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obj.dump());
        events.clear();
        User user;
        recordEvents();
        user.loadFromObject(c.obj);
        EXPECT_EQ(events, c.events);
        // The dispatcher outlives the row, so listeners left on it would record the next row's
        // events a second time.
        subscriptions.clear();
    }
}

TEST_F(UserMerge, FieldsOfAServerObject) {
    User user;
    user.loadFromObject(json::parse(R"({"first_name":"Ann","last_name":"Lee","internal_id":77,"coins":"40",
        "level":12,"bonus_day":3,"etasks":[1,0,1],"earn":1,"bonus_moves":true,"bonus_booster":false,
        "booster_1":0,"booster_2":"5"})"));
    EXPECT_EQ(user.fullName(), "Ann Lee");
    EXPECT_EQ(user.internalId(), "77");
    EXPECT_EQ(user.coins(), 40);
    EXPECT_EQ(user.level(), 12);
    EXPECT_EQ(user.bonusReady(), 3);
    EXPECT_EQ(user.etasks(), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(user.earn());
    EXPECT_EQ(user.bonusMoves(), 1);
    EXPECT_EQ(user.bonusBooster(), 0);
    // Booster 3 is not in the object and keeps the 20 a new record starts with; booster 1 was
    // merged as 0 and stays in the map with that count.
    EXPECT_EQ(user.boosters(), (std::map<int, int>{{1, 0}, {2, 5}, {3, 20}}));

    // absent and null keys leave the fields alone
    user.loadFromObject({{"coins", nullptr}, {"level", nullptr}});
    user.loadFromObject(json());
    EXPECT_EQ(user.coins(), 40);
    EXPECT_EQ(user.level(), 12);
}

// A number no count can hold is a broken answer, not a balance: wrapped to 32 bits it would turn
// into some other count, a negative one included.
TEST_F(UserMerge, NumbersBeyondTheRangeOfACountAreSkipped) {
    // Wrapped to 32 bits, 4,294,967,306 (2^32 + 10) would pass for a believable 10, 3,000,000,000
    // would become -1,294,967,296, and the last one, the largest unsigned 64-bit number, would
    // become -1.
    for (const json& huge : {json(3'000'000'000LL), json(4'294'967'306LL), json(-3e9), json(1e21),
                             json(18'446'744'073'709'551'615ULL)}) {
        User user;
        // The lives and the booster count differ from a new record's 2 and 10, so the checks tell
        // a skipped number from a field put back to its start.
        user.loadFromObject({{"coins", 40}, {"level", 12}, {"booster_2", 5}, {"lives", {{"count", 3}}}});
        user.loadFromObject(
            {{"coins", huge}, {"level", huge}, {"booster_2", huge}, {"lives", {{"count", huge}}}});
        EXPECT_EQ(user.coins(), 40) << huge;
        EXPECT_EQ(user.level(), 12) << huge;
        EXPECT_EQ(user.boosterCount(2), 5) << huge;
        EXPECT_EQ(user.lifes(), 3) << huge;
    }
}

TEST_F(UserMerge, SoundAndMusicReachTheSoundManager) {
    User user;
    user.loadFromObject({{"sound", 1}, {"music", true}});
    EXPECT_TRUE(user.sound());
    EXPECT_TRUE(user.music());
    EXPECT_EQ(shell->playMusicCalls, 1);
    EXPECT_EQ(shell->stopAllCalls, 0);

    user.loadFromObject({{"sound", 0}, {"music", "1"}});  // music unchanged: not asked again
    EXPECT_FALSE(user.sound());
    EXPECT_EQ(shell->stopAllCalls, 1);
    EXPECT_EQ(shell->playMusicCalls, 1);

    user.loadFromObject({{"music", 0}});
    EXPECT_FALSE(user.music());
    // Turning music off goes through playMusic() too, so the counter follows changes of the
    // setting, not starts of the music.
    EXPECT_EQ(shell->playMusicCalls, 2);
}

TEST_F(UserMerge, TheLevelMovesTheCurrentEpisodeAndOpensBoosters) {
    // The catalogue has to be there before a level is merged, since the episode is found by the
    // level's place in it.
    Episodes::updateEpisodes(shippedEpisodes());
    User user;
    struct Case {
        int level;
        int episode;
        std::vector<bool> opened;  // boosters 1, 2, 3
    };
    // Booster n opens with episode n + 1: level 6 is in episode 2 and opens booster 1, level 31
    // opens booster 2 and level 56 booster 3.
    const std::vector<Case> cases = {
        {1, 1, {false, false, false}}, {6, 2, {true, false, false}}, {31, 3, {true, true, false}},
        {56, 4, {true, true, true}},   {999, 4, {true, true, true}},  // no episode holds it: stays
        {30, 2, {true, false, false}},
    };
    // The order of the rows matters. 999 can only show that the episode stays because 56 has just
    // set it to 4, and 30 then shows that a lower level moves it back and closes boosters again.
    for (const auto& c : cases) {
        user.loadFromObject({{"level", c.level}});
        EXPECT_EQ(Episodes::currentUserEpisode(), c.episode) << c.level;
        for (int id = 1; id <= 3; ++id)
            EXPECT_EQ(user.isBoosterOpened(id), c.opened[id - 1]) << c.level << " " << id;
        EXPECT_FALSE(user.isBoosterOpened(4));
    }
}

TEST_F(UserMerge, TutorialBoosterIsLentAndTakenBack) {
    User user;
    recordEvents();
    user.addTutorBooster(3);
    EXPECT_EQ(user.boosterCount(3), 21);
    EXPECT_EQ(user.testBooster(), 1);
    user.removeTutorBooster(3);
    EXPECT_EQ(user.boosterCount(3), 20);
    EXPECT_EQ(user.testBooster(), 0);
    // taking back what was never lent takes nothing
    user.removeTutorBooster(3);
    EXPECT_EQ(user.boosterCount(3), 20);
    // One event for the loan and one for its return; the third call changed nothing and sent
    // nothing.
    EXPECT_EQ(events, (Events{"boosters", "boosters"}));
}

TEST_F(UserMerge, MergedCountsOfTheLentBoosterEndTheLoan) {
    User user;
    user.addTutorBooster(2);
    user.loadFromObject({{"booster_3", 7}});  // another booster's count: the loan goes on
    EXPECT_EQ(user.testBooster(), 1);
    EXPECT_EQ(user.boosterCount(2), 11);
    // The loan had raised 10 to 11. If it outlived this merge, the removal below would bring the
    // count down to 9 and cost the player a booster of their own.
    user.loadFromObject({{"booster_2", 10}});  // the server's count, which never held the loan
    EXPECT_EQ(user.testBooster(), 0);
    EXPECT_EQ(user.boosterCount(2), 10);
    user.removeTutorBooster(2);
    EXPECT_EQ(user.boosterCount(2), 10) << "a loan already ended takes nothing back";
}

TEST_F(UserMerge, FriendRecordsArePassive) {
    Episodes::updateEpisodes(shippedEpisodes());
    Friend mate;
    recordEvents();
    // In a User these keys would send events, start a countdown, reach the sound manager and move
    // the current episode; the checks below go through each of those.
    mate.loadFromObject(json::parse(R"({"id":"5","coins":3,"level":60,"sound":0,"music":1,"bonus_day":2,
        "booster_1":4,"lives":{"count":7,"timer":300}})"));
    EXPECT_EQ(mate.lifes(), 7);  // stored as it came: no clamp
    EXPECT_EQ(mate.recoveryLifeTime(), 0);
    EXPECT_EQ(mate.level(), 60);
    EXPECT_EQ(mate.boosterCount(1), 4);
    mate.setLifes(1);
    mate.setRecoveryLifeTime(100);
    EXPECT_EQ(mate.recoveryLifeTime(), 0);
    // A User given this pair receives the due life at once and ends with 3; a friend keeps the 2.
    mate.loadFromObject({{"lives", {{"count", 2}, {"timer", 0}}}});
    EXPECT_EQ(mate.lifes(), 2);

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(shell->stopAllCalls + shell->playMusicCalls, 0);
    // Level 60 belongs to episode 4, so an episode still at 1 shows that the friend's level did
    // not move the player's.
    EXPECT_EQ(Episodes::currentUserEpisode(), 1);
    EXPECT_EQ(platform::Clocks::runtime().pendingCount(), 0u);
}

TEST_F(UserMerge, FriendCompletedLevelSkipsEntriesWithoutAScore) {
    Friend mate;
    mate.loadFromObject(
        json::parse(R"({"levels_completed":[{"level_id":4,"score":null},{"level_id":"4","score":900},
        {"level_id":4,"score":1200},{"level_id":5}]})"));
    // The null score is passed over, the text "4" matches the number 4, and the first entry with a
    // score wins: 900, although 1200 follows.
    const auto level4 = mate.getCompletedLevel(4);
    ASSERT_TRUE(level4);
    EXPECT_EQ(level4->score, 900);
    EXPECT_FALSE(mate.getCompletedLevel(5));
    EXPECT_FALSE(mate.getCompletedLevel(6));
    mate.loadFromObject({{"levels_completed", "bad"}});
    // A value that is not a list leaves the old one in place. All four entries are still there, so
    // those without a score are skipped at lookup and not dropped on loading.
    EXPECT_EQ(mate.levelsCompleted().size(), 4u);
}
