#include "net/LocalConnection.h"

#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"
#include "support/TempDir.h"

class LocalConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override { LocalConnection::open(dir.path()); }
    void TearDown() override { LocalConnection::reset(); }
    TempDir dir;
};

TEST_F(LocalConnectionTest, ValuesAreReadAsCopiesAndSurviveARestart) {
    const nlohmann::json user = {
        {"external_id", "e1"}, {"coins", 10}, {"lives", platform::StoredDate::make(99)}};
    LocalConnection::saveData(LocalConnection::USER_DB, user);
    // A caller that changes what it loaded changes nothing stored until it saves.
    auto loaded = LocalConnection::loadData(LocalConnection::USER_DB);
    loaded["coins"] = 0;
    LocalConnection::saveData(LocalConnection::LOCAL_SOUND, false);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::USER_DB), user);

    LocalConnection::reset();
    LocalConnection::open(dir.path());
    EXPECT_TRUE(LocalConnection::persistent());
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::USER_DB), user);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::LOCAL_SOUND), false);
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::LOCAL_MUSIC).is_null());
}

TEST_F(LocalConnectionTest, KeepsNoSignInTokens) {
    LocalConnection::saveData(LocalConnection::ACCESS_TOKEN, {{"token", "t"}, {"secret", "s"}});
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::ACCESS_TOKEN).is_null());
}
