#include <gtest/gtest.h>

#include "netuser/PlayerDataFixture.h"

using nlohmann::json;
using Events = std::vector<std::string>;

class UserLives : public PlayerDataFixture {};

// Merges of a lives pair into a fresh record (2 lives, no countdown): the lives, the countdown left
// running, the events in order, and what the next tick reports.
TEST_F(UserLives, MergesOfALivesPair) {
    struct Case {
        json lives;
        int lifes;
        int recovery;
        Events events;
        Events nextTick;
    };
    const std::vector<Case> cases = {
        {{{"count", 5}, {"timer", 0}}, 5, 0, {"complete", "lifes", "complete"}, {}},
        {{{"count", 7}, {"timer", 0}}, 5, 0, {"complete", "lifes", "complete"}, {}},
        // the setter's 900 s countdown is replaced at once by the server's 300 s
        {{{"count", 2}, {"timer", 300}}, 2, 300, {"lifes"}, {"update:299"}},
        {{{"count", "3"}, {"timer", "120"}}, 3, 120, {"lifes"}, {"update:119"}},
        // lives missing and nothing left to wait: the due life comes now, and a countdown follows
        // while lives are still missing, instead of a countdown started and stopped at once
        {{{"count", 4}, {"timer", 0}}, 5, 0, {"lifes", "complete", "complete", "lifes"}, {}},
        {{{"count", 2}, {"timer", 0}}, 3, 900, {"lifes", "complete", "lifes"}, {"update:899"}},
        {{{"count", 0}, {"timer", -5}}, 1, 900, {"lifes", "complete", "lifes"}, {"update:899"}},
        // a pair without its timer keeps the countdown the lives setter started
        {{{"count", 3}}, 3, 900, {"lifes"}, {"update:899"}},
        // not a pair: nothing changes
        {json(3), 2, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives.dump());
        platform::Clocks::reset();
        events.clear();
        User user;
        recordEvents();
        user.loadFromObject({{"lives", c.lives}});
        EXPECT_EQ(user.lifes(), c.lifes);
        EXPECT_EQ(user.recoveryLifeTime(), c.recovery);
        EXPECT_EQ(events, c.events);
        events.clear();
        advanceSeconds(1);
        EXPECT_EQ(events, c.nextTick);
        subscriptions.clear();
    }
}

TEST_F(UserLives, CountdownEndGivesALifeAndANewCountdownWhileLivesAreMissing) {
    User user;
    user.loadFromObject({{"lives", {{"count", 3}, {"timer", 2}}}});
    recordEvents();
    advanceSeconds(2);
    EXPECT_EQ(events, (Events{"update:1", "update:0", "complete", "lifes"}));
    EXPECT_EQ(user.lifes(), 4);
    EXPECT_EQ(user.recoveryLifeTime(), User::RECOVERY_TIME);
    EXPECT_NE(AppLog::text().find("[User] onRecoveryTimerComplete :: 4"), std::string::npos);

    events.clear();
    advanceSeconds(User::RECOVERY_TIME);
    EXPECT_EQ(events.size(), 900u + 3u);
    EXPECT_EQ(events[0], "update:899");
    EXPECT_EQ(events[899], "update:0");
    EXPECT_EQ(Events(events.begin() + 900, events.end()), (Events{"complete", "complete", "lifes"}));
    EXPECT_EQ(user.lifes(), 5);
    EXPECT_EQ(user.recoveryLifeTime(), 0);
    EXPECT_EQ(platform::Clocks::runtime().pendingCount(), 0u);
}

// Listeners of every lives event read the record; none of them may see more lives than five, from a
// count of the server above five or from a countdown that ends on full lives.
TEST_F(UserLives, NoListenerSeesLivesAboveTheMaximum) {
    User user;
    int most = 0;
    for (const char* type :
         {UserEvent::RECOVERY_TIMER_UPDATE, UserEvent::RECOVERY_TIMER_COMPLETE, UserEvent::LIFES_UPDATE})
        subscriptions.push_back(
            User::dispatcher().add(type, [&](const UserEvent&) { most = std::max(most, user.lifes()); }));
    user.loadFromObject({{"lives", {{"count", 7}, {"timer", 0}}}});
    user.loadFromObject({{"lives", {{"count", 5}, {"timer", 2}}}});
    advanceSeconds(2);
    EXPECT_EQ(user.lifes(), 5);
    EXPECT_EQ(most, 5);
}

TEST_F(UserLives, ANewTimerReplacesTheRunningCountdown) {
    User user;
    user.loadFromObject({{"lives", {{"count", 1}, {"timer", 500}}}});
    advanceSeconds(100);
    recordEvents();
    // losing a life while waiting keeps the countdown; a server pair replaces it
    user.setLifes(0);
    EXPECT_EQ(user.recoveryLifeTime(), 500);
    user.loadFromObject({{"lives", {{"count", 0}, {"timer", 10}}}});
    events.clear();
    advanceSeconds(1);
    EXPECT_EQ(events, (Events{"update:9"}));
    EXPECT_EQ(platform::Clocks::runtime().pendingCount(), 1u);
}

TEST_F(UserLives, ARecordGoneWithItsCountdownRunningLeavesNoTimer) {
    {
        User user;
        user.setLifes(1);
        EXPECT_EQ(platform::Clocks::runtime().pendingCount(), 1u);
    }
    recordEvents();
    advanceSeconds(User::RECOVERY_TIME);
    EXPECT_TRUE(events.empty());
}
