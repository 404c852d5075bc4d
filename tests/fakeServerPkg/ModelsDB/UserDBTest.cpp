#include <gtest/gtest.h>

#include "fakeServerPkg/LocalServerFixture.h"

using nlohmann::json;

class UserDBTest : public LocalServerFixture {
  protected:
    UserDB recordWithLivesIn(int64_t d) {
        UserDB r;
        r.lives = now + d;
        return r;
    }
};

TEST_F(UserDBTest, LivesPairFromTheFullLivesMoment) {
    struct Case {
        int64_t d;  // full-lives moment minus now
        int count, timer;
    } cases[] = {
        {-1, 5, 0},    {0, 5, 0},       {1, 4, 1},       {T - SECOND, 4, 899},
        {T, 4, 900},  // rounded up: a full timer, never {3, 0}
        {T + 1, 3, 1}, {2 * T, 3, 900}, {5 * T, 0, 900}, {5 * T - SECOND, 0, 899},
    };
    for (const auto& c : cases) {
        const auto l = recordWithLivesIn(c.d).getLives();
        EXPECT_EQ(l.count, c.count) << "d = " << c.d;
        EXPECT_EQ(l.timer, c.timer) << "d = " << c.d;
    }
}

TEST_F(UserDBTest, NoPairWithLivesMissingAndTheTimerRunOut) {
    for (int64_t d = -3 * SECOND; d <= 5 * T; d += 997) {
        const auto l = recordWithLivesIn(d).getLives();
        if (l.count < UserDB::MAX_LIVES) {
            ASSERT_GE(l.timer, 1) << "d = " << d;
            ASSERT_LE(l.timer, 900) << "d = " << d;
        } else {
            ASSERT_EQ(l.timer, 0) << "d = " << d;
        }
    }
}

TEST_F(UserDBTest, ServerLivesPairBecomesTheFullLivesMoment) {
    UserDB r;
    r.loadFromObject({{"lives", lives(0, 900)}});
    EXPECT_EQ(r.lives, now + 75 * 60 * SECOND);
    now += SECOND;
    EXPECT_EQ(r.getLives().toObject(), lives(0, 899));

    r.loadFromObject({{"lives", lives(5, 0)}});
    EXPECT_EQ(r.getLives().toObject(), lives(5, 0));
}

TEST_F(UserDBTest, AddingAndSpendingLivesOnAFullRecord) {
    UserDB full;
    full.addLives(1);
    EXPECT_LE(full.lives, now);
    EXPECT_EQ(full.getLives().toObject(), lives(5, 0));

    UserDB spent;
    spent.lives = now - 3 * T;  // full long ago: spending starts from now
    spent.subLives(1);
    EXPECT_EQ(spent.lives, now + T);
    now += SECOND;
    EXPECT_EQ(spent.getLives().toObject(), lives(4, 899));

    // Overspent below zero: a life given back counts from five lives missing.
    UserDB overspent = recordWithLivesIn(7 * T);
    overspent.addLives(1);
    EXPECT_EQ(overspent.getLives().toObject(), lives(1, 900));
}

TEST_F(UserDBTest, MergeTakesOnlyWhatItsKeysMayCarry) {
    UserDB r;
    r.external_id = "guest-1";
    r.bonus_day = 3;
    const int64_t movesTaken = r.bonus_moves;
    r.loadFromObject({{"coins", 120},
                      {"level", "7"},
                      {"booster_2", 4},
                      {"sound", 0},
                      {"music", 1},
                      {"bonus_day", 0},  // the player record's meaning: taken today
                      {"bonus_moves", true},
                      {"bonus", 1},
                      {"platform", "vk"},
                      {"locale", nullptr}});
    EXPECT_EQ(r.coins, 120);
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.booster_2, 4);
    EXPECT_FALSE(r.sound);
    EXPECT_TRUE(r.music);
    EXPECT_EQ(r.bonus_day, 3);
    EXPECT_EQ(r.bonus_moves, movesTaken);
    EXPECT_EQ(r.bonus, now);
    EXPECT_EQ(r.platform, "vk");
    EXPECT_EQ(r.locale, "en_US");

    // The stored record carries the day counter back; a stored date is taken as it is.
    UserDB back;
    back.setVars(r.toObject());
    EXPECT_EQ(back.toObject(), r.toObject());
}

TEST_F(UserDBTest, MergeNeverTakesAwayTheIdentifier) {
    for (const json& id : {json(nullptr), json(""), json("0"), json(0)}) {
        UserDB r;
        r.external_id = "guest-1";
        r.loadFromObject({{"external_id", id}});
        EXPECT_EQ(r.external_id, "guest-1") << id;
        r.setVars({{"external_id", id}});
        EXPECT_EQ(r.external_id, "guest-1") << id;
    }
    UserDB r;
    r.loadFromObject({{"external_id", 12345}});  // a social network's numeric id
    EXPECT_EQ(r.external_id, "12345");
}

// The chest was taken at 10:00 on 14 May; bonus_day says day 3 of the chain waits next.
TEST_F(UserDBTest, DailyChestCountsCalendarDays) {
    UserDB r;
    r.bonus = localMs(2024, 5, 14, 10, 0);
    r.bonus_day = 3;
    struct Case {
        int64_t at;
        int day;
    } cases[] = {
        {localMs(2024, 5, 14, 10, 0), 0}, {localMs(2024, 5, 14, 23, 59, 59, 999), 0},  // still the same day
        {localMs(2024, 5, 15, 0, 0), 3},  {localMs(2024, 5, 15, 23, 59, 59, 999), 3},
        {localMs(2024, 5, 16, 0, 0), 1},   // a day was missed
        {localMs(2024, 5, 13, 12, 0), 0},  // the clock went back: nothing to take
    };
    for (const auto& c : cases) {
        now = c.at;
        EXPECT_EQ(r.getBonusDay(), c.day) << c.at;
    }
    r.bonus_day = 6;
    now = localMs(2024, 5, 15, 9, 0);
    EXPECT_EQ(r.getBonusDay(), 6);
    now = localMs(2024, 6, 1, 9, 0);
    EXPECT_EQ(r.getBonusDay(), 6);
}

TEST_F(UserDBTest, DailyChestOnDaylightSavingDays) {
    UserDB r;
    r.bonus_day = 2;
    // 31 March 2024 has 23 hours: taking the chest on the 30th and coming back on 1 April skips a day.
    r.bonus = localMs(2024, 3, 30, 0, 30);
    now = localMs(2024, 4, 1, 0, 30);
    EXPECT_EQ(now - r.bonus, 47 * HOUR);
    EXPECT_EQ(r.getBonusDay(), 1);
    // 27 October 2024 has 25 hours: its last half hour is still the day after the 26th.
    r.bonus = localMs(2024, 10, 26, 10, 0);
    now = localMs(2024, 10, 27, 23, 30);
    EXPECT_EQ(r.getBonusDay(), 2);
    r.bonus = localMs(2024, 10, 27, 0, 30);
    now = localMs(2024, 10, 27, 23, 59, 59, 999);
    EXPECT_EQ(r.getBonusDay(), 0);
}

TEST_F(UserDBTest, FreeMovesAndBoosterOncePerCalendarDay) {
    UserDB r;  // made now: both were "taken" today
    EXPECT_FALSE(r.isBonusMoves());
    EXPECT_FALSE(r.isBonusBooster());
    now = localMs(2024, 5, 14, 23, 59, 59, 999);
    EXPECT_FALSE(r.isBonusMoves());
    now = localMs(2024, 5, 15, 0, 0);
    EXPECT_TRUE(r.isBonusMoves());
    EXPECT_TRUE(r.isBonusBooster());
}

TEST_F(UserDBTest, ServerFormOfTheRecord) {
    UserDB r;
    r.external_id = "guest-1";
    r.coins = 40;
    r.booster_3 = 2;
    r.subLives(2);
    now = localMs(2024, 5, 15, 8, 0);  // a new day; the lives came back overnight
    EXPECT_EQ(r.toServerProtocol(), json::parse(R"({"external_id":"guest-1","coins":40,"level":1,
        "booster_1":0,"booster_2":0,"booster_3":2,"sound":true,"music":true,"bonus_day":1,
        "bonus_moves":true,"bonus_booster":true,"lives":{"count":5,"timer":0}})"));

    // Sent whole for synchronising: dates as UTC text; 10:00 in Berlin's summer is 08:00 UTC.
    const json sync = r.toSyncObject();
    EXPECT_EQ(sync["bonus"], "2024-05-14T08:00:00.000Z");
    EXPECT_EQ(sync["lives"], "2024-05-14T08:30:00.000Z");
    EXPECT_EQ(sync["bonus_day"], 1);
    EXPECT_NO_THROW(sync.dump());
}
