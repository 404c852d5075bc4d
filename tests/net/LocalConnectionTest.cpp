/*
 * Checks that saved values come back as independent copies, outlast a reset followed by an open of
 * the same folder, and stay in memory when no home folder is known. The fixture opens the static
 * store on a temporary folder before a test and resets it afterwards, so tests leave no values to
 * each other. The last test does without the fixture, because there the store must choose its own
 * place from the environment.
 */
#include "net/LocalConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "AppLog.h"
#include "platform/core/Folders.h"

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
    // Saving another key after the copy was changed gives a leaked change a chance to reach the
    // store, where the next comparison would show it.
    LocalConnection::saveData(LocalConnection::LOCAL_SOUND, false);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::USER_DB), user);

    // A reset and an open on the same folder play the restart: what is read next has to come from
    // the folder.
    LocalConnection::reset();
    LocalConnection::open(dir.path());
    EXPECT_TRUE(LocalConnection::persistent());
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::USER_DB), user);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::LOCAL_SOUND), false);
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::LOCAL_MUSIC).is_null());
}

TEST_F(LocalConnectionTest, KeepsNoSignInTokens) {
    LocalConnection::saveData(LocalConnection::ACCESS_TOKEN, {{"token", "t"}, {"secret", "s"}});
    // Null is also what a key that was never saved gives, as with LOCAL_MUSIC above.
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::ACCESS_TOKEN).is_null());
}

// Without a home folder nothing is kept in a folder that every account shares.
TEST(LocalConnectionNoHome, TheStoreLivesInMemory) {
    struct Env {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}};
    for (auto& e : saved) {
        // The value is copied because the pointer from getenv may not outlive the unsetenv; a
        // variable that was not set keeps an empty optional and is not restored at the end.
        if (const char* v = std::getenv(e.name)) e.value = v;
        ::unsetenv(e.name);
    }
    platform::Folders::reset();
    LocalConnection::reset();
    AppLog::clear();

    EXPECT_TRUE(platform::Folders::data().empty());
    EXPECT_TRUE(platform::Folders::documents().empty());
    EXPECT_FALSE(LocalConnection::persistent());
    EXPECT_NE(AppLog::text().find("[LocalConnection] neither XDG_DATA_HOME nor HOME is set"),
              std::string::npos);
    LocalConnection::saveData(LocalConnection::LOCAL_SOUND, false);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::LOCAL_SOUND), false);

    LocalConnection::reset();
    for (const auto& e : saved)
        if (e.value) ::setenv(e.name, e.value->c_str(), 1);
}
