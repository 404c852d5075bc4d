/*
 * Isolates player-data tests from one another: the clocks, the dispatcher, the shell, the
 * catalogues and the log are shared by the whole process, so resetAll() runs both before and after
 * each test. A test calls recordEvents() to collect events as short words in `events`, and moves
 * time itself with advanceSeconds().
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppLog.h"
#include "managers/Episodes.h"
#include "managers/Levels.h"
#include "managers/StoreBuys.h"
#include "net/ServerCommands.h"
#include "netuser/FakeUserShell.h"
#include "netuser/User.h"
#include "platform/core/Calls.h"

// Every player-data test starts from empty catalogues, stopped clocks, no listeners and a fake shell.
class PlayerDataFixture : public testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        // Made after resetAll(), which sets User's shell to null. The test and User share this
        // object, so its counters show what User asked for.
        shell = std::make_shared<FakeUserShell>();
        User::setShell(shell);
    }
    void TearDown() override {
        // Listeners go first, while the dispatcher they were added to still has them; their
        // handlers write into this fixture.
        subscriptions.clear();
        resetAll();
    }

    // Writes down every event of User's dispatcher; an update carries its seconds ("update:299").
    void recordEvents() {
        // Each call adds a further set of listeners, so a test that records in a loop clears
        // `subscriptions` between rounds to keep events from being written twice.
        for (const char* type :
             {UserEvent::RECOVERY_TIMER_UPDATE, UserEvent::RECOVERY_TIMER_COMPLETE, UserEvent::LIFES_UPDATE,
              UserEvent::COINS_UPDATE, UserEvent::BOOSTERS_UPDATE, UserEvent::BONUS_UPDATE}) {
            subscriptions.push_back(User::dispatcher().add(type, [this](const UserEvent& e) {
                events.push_back(e.params().contains("currentTime")
                                     ? "update:" + std::to_string(e.params()["currentTime"].get<int>())
                                     : short_(e.type()));
            }));
        }
    }

    static std::string short_(const std::string& type) {
        if (type == UserEvent::RECOVERY_TIMER_COMPLETE) return "complete";
        if (type == UserEvent::LIFES_UPDATE) return "lifes";
        if (type == UserEvent::COINS_UPDATE) return "coins";
        if (type == UserEvent::BOOSTERS_UPDATE) return "boosters";
        if (type == UserEvent::BONUS_UPDATE) return "bonus";
        // An update that carries no seconds ends up here and shows under its full type.
        return type;
    }

    // The long long factor keeps the product from overflowing an int, which it would from
    // 2,147,484 seconds on.
    static void advanceSeconds(int s) { platform::Clocks::runtime().advanceMs(1000LL * s); }

    // The shipped episodes: 1 = levels 1-5, 2 = 6-30, 3 = 31-55, 4 = 56-80, 5 = 81-105, 6 = 106-130.
    static nlohmann::json shippedEpisodes() {
        return nlohmann::json::parse(R"([{"episode":1,"min":1,"max":5},{"episode":2,"min":6,"max":30},
            {"episode":3,"min":31,"max":55},{"episode":4,"min":56,"max":80},{"episode":5,"min":81,"max":105},
            {"episode":6,"min":106,"max":130}])");
    }

    std::shared_ptr<FakeUserShell> shell;
    std::vector<std::string> events;
    std::vector<platform::Subscription> subscriptions;

  private:
    static void resetAll() {
        platform::Clocks::reset();
        User::dispatcher().clear();
        User::setShell(nullptr);
        ServerCommands::install(nullptr);
        Episodes::reset();
        Levels::reset();
        StoreBuys::reset();
        AppLog::clear();
    }
};
