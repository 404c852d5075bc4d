/*
 * Sets up the state shared by the whole process that the local-server tests depend on, and clears
 * it afterwards so that nothing reaches the next test. SetUp fixes the zone and the time, then
 * opens the store and loads the settings. A test edits the player with editUser, sends commands
 * with call, and compares the answer or the stored record with the expected JSON.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "fakeServerPkg/FakeServer.h"
#include "fakeServerPkg/ModelsDB/LocalSettings.h"
#include "fakeServerPkg/ModelsDB/UserDB.h"
#include "net/LocalConnection.h"
#include "platform/store/KeyValueStore.h"

// Every local-server test runs in Berlin's time zone (with its daylight-saving days) on a clock of its
// own, against an empty in-memory store, the repository's store file and the six shipped episodes.
class LocalServerFixture : public testing::Test {
  public:
    // Milliseconds in which one life comes back, 900 s: a record with lives at now + 2 * T lacks
    // two lives and reads as count 3, timer 900.
    static constexpr int64_t T = UserDB::TIME_RECOVERY;
    static constexpr int64_t SECOND = 1000;
    static constexpr int64_t HOUR = 3600 * SECOND;

    // A local time of the test zone as ms since the epoch.
    static int64_t localMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        // Lets mktime find out whether daylight saving holds on that date; a fixed 0 would put a
        // summer time an hour off.
        t.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&t)) * 1000 + ms;
    }

  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) _savedTz = tz;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        // Must follow tzset, since mktime reads the zone: 10:00 here is 08:00 UTC.
        now = localMs(2024, 5, 14, 10, 0);
        // Reads the member at each call, so assigning now moves the time at once. The lambda holds
        // this, so TearDown has to remove it before the fixture is gone.
        UserDB::setClock([this] { return now; });
        LocalConnection::openInMemory();
        FakeServer::reset();
        LocalSettings::initEpisodes(shippedEpisodes());
        LocalSettings::initStore(repositoryStore());
        LocalSettings::initLevels(levelFile());
        // Comes last so that a test searching the log finds no lines from the setup.
        AppLog::clear();
    }
    void TearDown() override {
        LocalConnection::reset();
        LocalSettings::reset();
        FakeServer::reset();
        UserDB::setClock(nullptr);
        // An unset TZ is not the same as an empty one, so it is unset again rather than set to "".
        if (_savedTz)
            setenv("TZ", _savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        AppLog::clear();
    }

    // The answer of one command, which must come before callMethod returns, exactly once.
    static nlohmann::json call(const std::string& cmd,
                               const nlohmann::json& params = nlohmann::json::object()) {
        // The callback writes to locals of this function, so it may not run after the return. The
        // count tells a missing answer, 0, from a repeated one, 2.
        int answers = 0;
        nlohmann::json answer;
        FakeServer::callMethod(cmd, params, [&](const nlohmann::json& a) {
            ++answers;
            answer = a;
        });
        EXPECT_EQ(answers, 1) << cmd;
        return answer;
    }

    // Changes the stored record as a test needs it.
    template <class F>
    static void editUser(F change) {
        // On an empty store this first creates a record with an identifier, so a test may edit
        // before any command.
        UserDB r = FakeServer::getUserDB();
        change(r);
        LocalConnection::saveData(LocalConnection::USER_DB, r.toObject());
    }
    static nlohmann::json lives(int count, int timer) { return {{"count", count}, {"timer", timer}}; }
    // Worked out from the stored moment and now, so the pair changes as a test moves the clock.
    static nlohmann::json storedLives() { return FakeServer::getUserDB().getLives().toObject(); }

    static nlohmann::json shippedEpisodes() {
        return nlohmann::json::parse(R"([{"episode":1,"min":1,"max":5},{"episode":2,"min":6,"max":30},
            {"episode":3,"min":31,"max":55},{"episode":4,"min":56,"max":80},{"episode":5,"min":81,"max":105},
            {"episode":6,"min":106,"max":130}])");
    }
    static nlohmann::json repositoryStore() {
        std::ifstream in(std::string(MATCH3_SOURCE_DIR) + "/data/settings/store.json");
        // Throws if the file can't be read, which fails the test in SetUp.
        return nlohmann::json::parse(in);
    }
    static nlohmann::json levelFile() {
        return nlohmann::json::parse(
            R"([{"id":1,"episode":1,"move_limit":20},{"id":2,"episode":1,"move_limit":25},
            {"id":3,"episode":1,"move_limit":30}])");
    }

    int64_t now = 0;

  private:
    std::optional<std::string> _savedTz;
};
