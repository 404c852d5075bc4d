/*
 * Drives the store against real SQLite files in temporary folders and checks both what it returns
 * and what is left on disk. Saved values are read through a freshly opened store or through SQLite
 * itself, so one held only in memory cannot pass for a saved one. Where a file, folder, table or
 * value cannot be used, persistent() must turn false and a log line appear, while set and get go
 * on working from memory. AppLog is shared by the whole process, so these tests clear it before
 * the step whose message they look for.
 */
#include "platform/store/KeyValueStore.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <filesystem>
#include <functional>

#include "AppLog.h"
#include "support/TempDir.h"

using nlohmann::json;
using platform::KeyValueStore;
using platform::StoredDate;

namespace {
// The store appends the file extension to this base name. Tests that plant or inspect files spell
// out local_data_.sqlite, so a change here has to be made there too.
constexpr const char* NAME = "local_data_";

// One shared list serves both the writing and the reading loop. Its keys must stay unique: a
// second entry under the same key would overwrite the first and fail the comparison after the
// reopen.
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
        // This store goes out of scope before the second one opens, so the values read later must
        // have come through the file.
        auto store = KeyValueStore::open(dir.path(), NAME);
        ASSERT_TRUE(store->persistent());
        for (const auto& [k, v] : everyKind()) ASSERT_TRUE(store->set(k, v)) << k;
        EXPECT_TRUE(store->set("gone", 1));
        // Null acts as a removal: after the reopen the key must read as null, just like one that
        // was never set.
        EXPECT_TRUE(store->set("gone", nullptr));
    }
    auto store = KeyValueStore::open(dir.path(), NAME);
    for (const auto& [k, v] : everyKind()) EXPECT_EQ(store->get(k), v) << k;
    EXPECT_TRUE(StoredDate::is(store->get("date")));
    EXPECT_EQ(StoredDate::ms(store->get("date")), 1700000000123);
    // The date inside an object is checked on its own and with a negative value, so both the
    // nesting and the sign have to survive.
    EXPECT_EQ(StoredDate::ms(store->get("user")["lives"]), -5);
    EXPECT_TRUE(store->get("never").is_null());
    EXPECT_TRUE(store->get("gone").is_null());
}

TEST(KeyValueStore, FilesAreTheUsersOnly) {
    TempDir dir;
    // The folder does not exist yet, so open must create it, with the mode checked at the end.
    auto store = KeyValueStore::open(dir / "nested", NAME);
    store->set("k", 1);
    // In WAL mode SQLite keeps the -wal file while a connection is open and normally removes it at
    // the last close. The store must therefore stay alive during these checks.
    for (const char* f : {"local_data_.sqlite", "local_data_.sqlite-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / "nested" / f).c_str(), &st), 0) << f;
        // The mask drops the file type bits, leaving only the permissions. 0600 lets the owner
        // read and write and gives nobody else access.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
    struct stat st {};
    ::stat((dir / "nested").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(KeyValueStore, CorruptFileIsLoggedKeptAndReplacedByMemory) {
    // The explicit length keeps the closing zero byte: 15 characters plus the zero make 16.
    // Without the length the string would end before it.
    std::string sqliteHeaderThenJunk("SQLite format 3\0", 16);
    // 16 + 4080 gives 4096 bytes with a right signature and junk behind it, so a look at the
    // signature alone would not catch this case.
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
        // The store is closed before the file is read, so anything written on closing would show
        // up as a difference.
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
    // The rename makes the store's next query on kv fail while the rows stay intact under the
    // other name.
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE kv RENAME TO kv_away", nullptr, nullptr, nullptr), SQLITE_OK);
    AppLog::clear();

    EXPECT_TRUE(store->get("user").is_null());
    EXPECT_NE(AppLog::text().find("[KeyValueStore] reading user failed"), std::string::npos);
    // The table is back before the store writes again. A write that still went to the file would
    // now succeed and be seen after the reopen.
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE kv_away RENAME TO kv", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->set("user", {{"external_id", "fresh"}}));
    EXPECT_TRUE(store->set("coins", 5));
    EXPECT_EQ(store->get("user")["external_id"], "fresh");
    EXPECT_EQ(store->get("coins"), 5);
    // Removal by null has to work in the memory copy as well.
    EXPECT_TRUE(store->set("coins", nullptr));
    EXPECT_TRUE(store->get("coins").is_null());

    // The right side runs first, so the new store opens while the old one still exists; the
    // assignment then destroys the old one.
    store = KeyValueStore::open(dir.path(), NAME);
    EXPECT_EQ(store->get("user"), (json{{"external_id", "abc"}, {"level", 40}}));
    EXPECT_TRUE(store->get("coins").is_null());
}

// The writer runs in a child process that is killed at some moment of its saves; whatever the
// moment, the store must then hold one whole value, never a torn one.
TEST(KeyValueStore, WriterKilledMidSaveLeavesOldOrNewValue) {
    TempDir dir;
    // The number n goes into three fields, so a mix of two saves could not equal the value built
    // for either of them.
    auto payload = [](int n) {
        return json{{"n", n}, {"fill", json::array()}, {"when", StoredDate::make(n)}};
    };
    // 3000 entries make each save longer, which gives the kill a better chance to land in the
    // middle of one.
    auto full = [&](int n) {
        json v = payload(n);
        for (int i = 0; i < 3000; ++i) v["fill"].push_back(n);
        return v;
    };
    // The temporary store is gone at the end of this statement. SQLite connections must not be
    // carried across a fork, so none may be open here when the rounds begin.
    KeyValueStore::open(dir.path(), NAME)->set("k", full(0));
    int last = 0;
    // Each round waits 1700 us longer before the kill, from 0 up to 8500, to hit different moments
    // of the saving.
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this block: it saves until it is killed, or ends by _exit, which
        // skips the exit handlers it inherited from the test process.
        if (pid == 0) {
            ::close(ready[0]);
            auto store = KeyValueStore::open(dir.path(), NAME);
            for (int i = 1;; ++i) {
                store->set("k", full(last + i));
                // The byte is sent after the second save, which lets the parent rely on at least
                // two finished saves.
                if (i == 2 && ::write(ready[1], "x", 1) != 1) ::_exit(2);
            }
        }
        ::close(ready[1]);
        char c = 0;
        // This blocks until the child reports. The parent has closed its own write end, so a child
        // that dies early gives a result of 0 here instead of a wait without end.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(round * 1700));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that left through _exit(2) was not ended by a signal and fails here.
        ASSERT_TRUE(WIFSIGNALED(status));

        auto store = KeyValueStore::open(dir.path(), NAME);
        ASSERT_TRUE(store->persistent());
        const json v = store->get("k");
        ASSERT_TRUE(v.is_object());
        // The value names its own number, from which the whole expected value is rebuilt. If the
        // last round ended at 57, the child starts at 58 and n must be at least 59.
        const int n = v["n"].get<int>();
        EXPECT_GE(n, last + 2) << "the saves before the signal are kept";
        EXPECT_EQ(v, full(n)) << "round " << round;
        last = n;
    }
}

namespace {
// Runs SQL on the file with SQLite itself, as another program would.
void sqlOn(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}
}  // namespace

// A value that cannot be read back is a failed read: the defaults the caller stores next must not
// replace the player's bytes in the file.
TEST(KeyValueStore, AnUnreadableValueIsKeptInTheFile) {
    const std::string record = R"({"external_id":"abc","level":57,"coins":12000})";
    // The last case has 100001 opening and as many closing brackets. It is well-formed, so its
    // depth is the only reason to refuse it.
    const std::string cases[] = {
        record.substr(0, record.size() - 1),  // cut by one byte
        "not json at all",
        "[" + std::string(100000, '[') + std::string(100001, ']'),  // nested too deep to copy safely
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 40));
        TempDir dir;
        const auto file = dir.path() / "local_data_.sqlite";
        // This first store makes the file and the kv table that the INSERT needs.
        KeyValueStore::open(dir.path(), NAME)->set("coins", 1);
        // The bytes are pasted into an SQL literal, so no case may contain a single quote.
        sqlOn(file, "INSERT INTO kv VALUES ('user', '" + bytes + "')");
        AppLog::clear();
        auto store = KeyValueStore::open(dir.path(), NAME);
        EXPECT_TRUE(store->get("user").is_null());
        EXPECT_NE(AppLog::text().find("[KeyValueStore] reading user failed: the stored value is unreadable"),
                  std::string::npos)
            << AppLog::text();
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(store->set("user", {{"external_id", "abc"}, {"level", 1}, {"coins", 0}}));
        EXPECT_EQ(store->get("user")["level"], 1) << "the run goes on with what it stored";
        store.reset();

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // The row is read with SQLite directly, because the store would answer null for it.
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'user'", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        // The text belongs to the statement and must be compared before sqlite3_finalize releases
        // it.
        EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), bytes);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

// Another program's database under our name is logged and left byte for byte as it was: no table
// made, no journal mode changed.
TEST(KeyValueStore, ADatabaseOfAnotherShapeIsNotChanged) {
    // The first has the right two columns plus one that must be filled, the second has other
    // column names, and the third has no kv table at all.
    const char* cases[] = {
        "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT, owner TEXT NOT NULL)",
        "CREATE TABLE kv (k TEXT, v TEXT)",
        "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)",
    };
    for (const char* schema : cases) {
        SCOPED_TRACE(schema);
        TempDir dir;
        const auto file = dir.path() / "local_data_.sqlite";
        // With the rollback journal set, a switch to WAL would alter the file's header and show in
        // the byte comparison.
        sqlOn(file, std::string(schema) + "; PRAGMA journal_mode=DELETE");
        const std::string before = TempDir::read(file);
        AppLog::clear();
        auto store = KeyValueStore::open(dir.path(), NAME);
        EXPECT_FALSE(store->persistent());
        EXPECT_NE(AppLog::text().find("[KeyValueStore] cannot use"), std::string::npos) << AppLog::text();
        EXPECT_TRUE(store->set("k", "v"));
        store.reset();
        EXPECT_EQ(TempDir::read(file), before);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "local_data_.sqlite-wal"));
    }
}

// A folder or file that another account could have prepared is not used: the store then lives in
// memory, and what the link points at stays as it was.
TEST(KeyValueStore, AFolderOrFileThatIsNotTheUsersOwnIsRefused) {
    struct Case {
        // The name labels a failure, and why is the text the log must contain, so a refusal for
        // some other reason does not pass.
        const char* name;
        std::function<void(const TempDir&)> plant;  // prepares dir/"store" for the store
        const char* why;
    };
    const Case cases[] = {
        {"folder writable by all",
         [](const TempDir& d) {
             // The umask can take bits away from a new folder, so the chmod that follows sets the
             // exact mode.
             std::filesystem::create_directory(d / "store");
             ::chmod((d / "store").c_str(), 0777);
         },
         "writable by others"},
        {"folder writable by the group",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "store");
             ::chmod((d / "store").c_str(), 0770);
         },
         "writable by others"},
        {"folder is a link",
         [](const TempDir& d) {
             // The target is an ordinary folder of the same user, which leaves the link as the
             // reason for refusal.
             std::filesystem::create_directory(d / "elsewhere");
             std::filesystem::create_directory_symlink(d / "elsewhere", d / "store");
         },
         "the folder is a link"},
        {"file is a link",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "store");
             std::filesystem::create_symlink(d / "victim", d / "store" / "local_data_.sqlite");
         },
         "the file is a link"},
        {"file is a dangling link",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "store");
             // Creating a file through this link would bring "nothing" into being, which is
             // checked after the store is closed.
             std::filesystem::create_symlink(d / "nothing", d / "store" / "local_data_.sqlite");
         },
         "the file is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("victim", "");  // empty, as a store never written: it would pass the header check
        ::chmod((dir / "victim").c_str(), 0644);
        c.plant(dir);
        AppLog::clear();
        auto store = KeyValueStore::open(dir / "store", NAME);
        EXPECT_FALSE(store->persistent());
        EXPECT_NE(AppLog::text().find(c.why), std::string::npos) << AppLog::text();
        EXPECT_TRUE(store->set("k", "v"));
        store.reset();
        struct stat st {};
        ASSERT_EQ(::stat((dir / "victim").c_str(), &st), 0);
        // The mode was set to 0644 beforehand, so tightening it to 0600 through the link would be
        // noticed.
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_FALSE(std::filesystem::exists(dir / "nothing"));
        // Only the linked folder case makes "elsewhere"; it must not have received a database.
        if (std::filesystem::exists(dir / "elsewhere")) {
            EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
        }
    }

    // A folder of the user's own that others may only read is fine.
    TempDir dir;
    std::filesystem::create_directory(dir / "store");
    ::chmod((dir / "store").c_str(), 0755);
    EXPECT_TRUE(KeyValueStore::open(dir / "store", NAME)->persistent());
}
