#include "platform/store/KeyValueStore.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "AppLog.h"
#include "support/TempDir.h"

using nlohmann::json;
using platform::KeyValueStore;
using platform::StoredDate;

namespace {
constexpr const char* NAME = "local_data_";

const std::vector<std::pair<std::string, json>>& everyKind() {
    static const std::vector<std::pair<std::string, json>> values = {
        {"text", "русский текст"},
        {"empty text", ""},
        {"int", 42},
        {"big int", int64_t{1} << 53},
        {"negative", -7},
        {"double", 0.1},
        {"bool", false},
        {"list", json::array({1, "two", 3.5, true, json::array()})},
        {"object", {{"a", 1}, {"b", {{"c", json::array({"x"})}}}}},
        {"date", StoredDate::make(1700000000123)},
        {"user", {{"external_id", "abc"}, {"lives", StoredDate::make(-5)}, {"coins", 10}}},
        // Objects whose keys look like the date form must come back as they were.
        {"dollar keys", {{"$date", 5}, {"$$x", 1}, {"$", 2}}},
        {"date lookalike", {{"$date", "soon"}}},
    };
    return values;
}
}  // namespace

TEST(KeyValueStore, EveryValueKindSurvivesAReopen) {
    TempDir dir;
    {
        auto store = KeyValueStore::open(dir.path(), NAME);
        ASSERT_TRUE(store->persistent());
        for (const auto& [k, v] : everyKind()) ASSERT_TRUE(store->set(k, v)) << k;
        EXPECT_TRUE(store->set("gone", 1));
        EXPECT_TRUE(store->set("gone", nullptr));
    }
    auto store = KeyValueStore::open(dir.path(), NAME);
    for (const auto& [k, v] : everyKind()) EXPECT_EQ(store->get(k), v) << k;
    EXPECT_TRUE(StoredDate::is(store->get("date")));
    EXPECT_EQ(StoredDate::ms(store->get("date")), 1700000000123);
    EXPECT_EQ(StoredDate::ms(store->get("user")["lives"]), -5);
    EXPECT_TRUE(store->get("never").is_null());
    EXPECT_TRUE(store->get("gone").is_null());
}

TEST(KeyValueStore, FilesAreTheUsersOnly) {
    TempDir dir;
    auto store = KeyValueStore::open(dir / "nested", NAME);
    store->set("k", 1);
    for (const char* f : {"local_data_.sqlite", "local_data_.sqlite-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / "nested" / f).c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
    struct stat st {};
    ::stat((dir / "nested").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(KeyValueStore, CorruptFileIsLoggedKeptAndReplacedByMemory) {
    std::string sqliteHeaderThenJunk("SQLite format 3\0", 16);
    sqliteHeaderThenJunk += std::string(4080, '\x5a');
    for (const std::string& bytes : {std::string("this is no database, just text"), sqliteHeaderThenJunk}) {
        TempDir dir;
        const auto file = dir.write("local_data_.sqlite", bytes);
        AppLog::clear();
        auto store = KeyValueStore::open(dir.path(), NAME);
        EXPECT_FALSE(store->persistent());
        EXPECT_NE(AppLog::text().find("[KeyValueStore] cannot use"), std::string::npos);
        EXPECT_TRUE(store->set("k", "v"));
        EXPECT_EQ(store->get("k"), "v");
        store.reset();
        EXPECT_EQ(TempDir::read(file), bytes) << "the broken file stays as it was";
    }
}

// A read that fails (here the table is away for a moment, as a busy or failing disk would do) must
// not let the fresh record the caller then stores take the place of the player's in the file.
TEST(KeyValueStore, AfterAFailedReadTheRunsWritesStayInMemory) {
    TempDir dir;
    auto store = KeyValueStore::open(dir.path(), NAME);
    ASSERT_TRUE(store->set("user", {{"external_id", "abc"}, {"level", 40}}));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "local_data_.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE kv RENAME TO kv_away", nullptr, nullptr, nullptr), SQLITE_OK);
    AppLog::clear();

    EXPECT_TRUE(store->get("user").is_null());
    EXPECT_NE(AppLog::text().find("[KeyValueStore] reading user failed"), std::string::npos);
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE kv_away RENAME TO kv", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->set("user", {{"external_id", "fresh"}}));
    EXPECT_TRUE(store->set("coins", 5));
    EXPECT_EQ(store->get("user")["external_id"], "fresh");
    EXPECT_EQ(store->get("coins"), 5);
    EXPECT_TRUE(store->set("coins", nullptr));
    EXPECT_TRUE(store->get("coins").is_null());

    store = KeyValueStore::open(dir.path(), NAME);
    EXPECT_EQ(store->get("user"), (json{{"external_id", "abc"}, {"level", 40}}));
    EXPECT_TRUE(store->get("coins").is_null());
}

// The writer runs in a child process that is killed at some moment of its saves; whatever the
// moment, the store must then hold one whole value, never a torn one.
TEST(KeyValueStore, WriterKilledMidSaveLeavesOldOrNewValue) {
    TempDir dir;
    auto payload = [](int n) {
        return json{{"n", n}, {"fill", json::array()}, {"when", StoredDate::make(n)}};
    };
    auto full = [&](int n) {
        json v = payload(n);
        for (int i = 0; i < 3000; ++i) v["fill"].push_back(n);
        return v;
    };
    KeyValueStore::open(dir.path(), NAME)->set("k", full(0));
    int last = 0;
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            auto store = KeyValueStore::open(dir.path(), NAME);
            for (int i = 1;; ++i) {
                store->set("k", full(last + i));
                if (i == 2 && ::write(ready[1], "x", 1) != 1) ::_exit(2);
            }
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(round * 1700));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto store = KeyValueStore::open(dir.path(), NAME);
        ASSERT_TRUE(store->persistent());
        const json v = store->get("k");
        ASSERT_TRUE(v.is_object());
        const int n = v["n"].get<int>();
        EXPECT_GE(n, last + 2) << "the saves before the signal are kept";
        EXPECT_EQ(v, full(n)) << "round " << round;
        last = n;
    }
}
