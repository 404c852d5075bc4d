#include <gtest/gtest.h>

#include <regex>

#include "fakeServerPkg/LocalServerFixture.h"

using nlohmann::json;

class DeviceDatabaseTest : public LocalServerFixture {
  protected:
    static json storedUser() { return LocalConnection::loadData(LocalConnection::USER_DB); }
};

TEST_F(DeviceDatabaseTest, FreshInstallGetsAStableRandomIdentifier) {
    EXPECT_TRUE(storedUser().is_null());
    const UserDB first = FakeServer::getUserDB();
    static const std::regex v4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(first.external_id, v4)) << first.external_id;
    EXPECT_EQ(storedUser().at("external_id"), first.external_id);  // stored at once
    EXPECT_EQ(FakeServer::getUserDB().external_id, first.external_id);
    EXPECT_TRUE(platform::StoredDate::is(storedUser().at("lives")));

    // Another device gets another one; the log never shows it.
    LocalConnection::openInMemory();
    EXPECT_NE(FakeServer::getUserDB().external_id, first.external_id);
    EXPECT_EQ(AppLog::text().find(first.external_id), std::string::npos);
    EXPECT_NE(AppLog::text().find("[FakeServer] getUserDB"), std::string::npos);
}

TEST_F(DeviceDatabaseTest, StoredRecordWithoutUsableIdGetsANewOne) {
    for (const json& id : {json(nullptr), json(""), json("0")}) {
        LocalConnection::saveData(LocalConnection::USER_DB, {{"external_id", id}, {"coins", 70}});
        const UserDB r = FakeServer::getUserDB();
        EXPECT_FALSE(UserDB::isNoId(r.external_id)) << id;
        EXPECT_EQ(r.coins, 70) << id;
        EXPECT_EQ(storedUser().at("external_id"), r.external_id) << id;
    }
}

TEST_F(DeviceDatabaseTest, SignInIdentityReplacesTheGuestAndKeepsProgress) {
    editUser([](UserDB& r) {
        r.coins = 90;
        r.level = 12;
    });
    FakeServer::saveUserDB({{"external_id", "vk-777"},
                            {"platform", "vk"},
                            {"name", "Ann Lee"},
                            {"locale", "ru"},
                            {"gender", "female"}});
    UserDB r = FakeServer::getUserDB();
    EXPECT_EQ(r.external_id, "vk-777");
    EXPECT_EQ(r.platform, "vk");
    EXPECT_EQ(r.coins, 90);
    EXPECT_EQ(r.level, 12);

    FakeServer::saveUserDB({{"external_id", nullptr}, {"coins", 95}});
    r = FakeServer::getUserDB();
    EXPECT_EQ(r.external_id, "vk-777");
    EXPECT_EQ(r.coins, 95);
}

TEST_F(DeviceDatabaseTest, CorruptRecordsReadAsNone) {
    LocalConnection::saveData(LocalConnection::USER_DB, "garbage");
    LocalConnection::saveData(LocalConnection::LEVELS_COMPLETED_DB, {{"id", 1}});
    const UserDB r = FakeServer::getUserDB();
    EXPECT_EQ(r.coins, 0);
    EXPECT_FALSE(UserDB::isNoId(r.external_id));
    EXPECT_NE(AppLog::text().find("no object"), std::string::npos);

    FakeServer::saveLevelCompletedDB({{"id", 4}, {"score", 10}, {"stars", 1}});
    EXPECT_EQ(FakeServer::getLevelsCompleted(), json::parse(R"([{"id":4,"score":10,"stars":1,"chest":0}])"));
}

TEST_F(DeviceDatabaseTest, LevelResultKeepsTheBestAndTheChestMark) {
    EXPECT_TRUE(FakeServer::getLevelsCompleted().is_null());
    FakeServer::saveLevelCompletedDB({{"id", 3}, {"score", 900}, {"stars", 1}, {"chest", 1}});
    FakeServer::saveLevelCompletedDB({{"id", 3}, {"score", 400}, {"stars", 3}, {"chest", 0}});
    FakeServer::saveLevelCompletedDB({{"id", 8}, {"score", 100}, {"stars", 1}, {"level", 8}});
    EXPECT_EQ(FakeServer::getLevelsCompleted(), json::parse(R"([{"id":3,"score":900,"stars":3,"chest":1},
        {"id":8,"score":100,"stars":1,"chest":0}])"));

    FakeServer::saveLevelCompletedDB({{"id", 8}, {"score", 50}, {"stars", 1}, {"chest", 1}});
    EXPECT_EQ(FakeServer::getLevelsCompleted().at(1).at("chest"), 1);
}

TEST_F(DeviceDatabaseTest, ServerLevelListIsTakenAsItStands) {
    FakeServer::saveLevelCompletedDB({{"id", 1}, {"score", 900}, {"stars", 3}, {"chest", 1}});
    FakeServer::saveLevelsCompletedDB(json::parse(R"([
        {"id":1,"complete":{"score":300,"stars":1,"chest":0}},
        {"id":2},
        {"id":5,"complete":{"score":70,"stars":2}}])"));
    EXPECT_EQ(FakeServer::getLevelsCompleted(), json::parse(R"([{"id":1,"score":300,"stars":1,"chest":0},
        {"id":5,"score":70,"stars":2,"chest":0}])"));
}

TEST_F(DeviceDatabaseTest, ObjectById) {
    const json list = json::parse(R"([{"id":"2","a":1},{"id":2,"a":2},{"x":1},7])");
    ASSERT_NE(FakeServer::getObjectById(list, 2), nullptr);
    EXPECT_EQ(FakeServer::getObjectById(list, 2)->at("a"), 1);
    EXPECT_EQ(FakeServer::getObjectById(list, 3), nullptr);
    EXPECT_EQ(FakeServer::getObjectById(json(), 2), nullptr);
}

// A server record of the wrong shape must not reach the device's progress: the player record skips
// such values too, and the device record is what the game plays from offline.
TEST_F(DeviceDatabaseTest, ServerRecordWithValuesOfTheWrongKindKeepsTheStoredOnes) {
    editUser([this](UserDB& r) {
        r.coins = 90;
        r.level = 12;
        r.booster_1 = 4;
        r.lives = now + T;  // 4 lives
    });
    const json broken[] = {
        {{"coins", json::object()}, {"level", json::array({3})}, {"booster_1", {{"n", 1}}}},
        {{"lives", {{"timer", 600}}}},                           // no count
        {{"lives", {{"count", json::array()}, {"timer", 10}}}},  // a count that is no number
        {{"lives", {{"count", nullptr}, {"timer", 10}}}},
        // numbers no count can hold, which would wrap to some other count
        {{"coins", 4'294'967'306LL}, {"level", -3e9}, {"booster_1", 1e21}, {"lives", {{"count", 3e9}}}},
    };
    for (const json& user : broken) {
        FakeServer::saveUserDB(user);
        const UserDB r = FakeServer::getUserDB();
        EXPECT_EQ(r.coins, 90) << user;
        EXPECT_EQ(r.level, 12) << user;
        EXPECT_EQ(r.booster_1, 4) << user;
        EXPECT_EQ(storedLives(), lives(4, 900)) << user;
    }
    // A count without a timer: the next life is due now.
    FakeServer::saveUserDB({{"lives", {{"count", 2}}}});
    EXPECT_EQ(storedLives(), lives(3, 900));
}

// All five lives come back within five recoveries, whatever the device clock did meanwhile: a clock
// set back, or a level started on a life the device had not yet counted, never leaves a negative
// count or a wait beyond a full refill.
TEST_F(DeviceDatabaseTest, LivesNeverFallBelowNoneNorWaitBeyondAFullRefill) {
    editUser([this](UserDB& r) { r.lives = now + 5 * T; });  // no life left
    now -= 2 * HOUR;                                         // the clock is set back
    EXPECT_EQ(storedLives(), lives(0, 900));
    now += T;
    EXPECT_EQ(storedLives(), lives(1, 900));
    now += 4 * T;
    EXPECT_EQ(storedLives(), lives(5, 0));

    editUser([this](UserDB& r) { r.lives = now + 5 * T - SECOND; });  // the player record saw one life
    EXPECT_EQ(call("level/start").at("user").at("lives"), lives(0, 900));
    EXPECT_EQ(storedLives(), lives(0, 900));
    now += T;
    EXPECT_EQ(storedLives(), lives(1, 900));
}
