/*
 * Opens an SQLite file only after its folder, the file itself, its integrity and its tables have
 * been checked in that order; a failure at one of these steps leads to a store in memory. Values
 * pass through toDisk() and JSON text on the way in, and through the parser and fromDisk() on the
 * way out. The first failed read sets _readFailed, which get() and set() both consult: from then
 * on writes go to a map, and reads look there before the file.
 */
#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "AppLog.h"
#include "platform/core/Json.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace platform {
namespace {

// The value column can be NOT NULL because set() turns a null into a deletion, so a missing row is
// the one form of an absent key.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

// Whether the open file is one we may hand to SQLite: empty (a store created but never written) or
// an SQLite database. Anything else is left alone rather than handed to SQLite, which might rewrite
// its header.
bool looksLikeStore(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (st.st_size == 0) return true;
    char header[16] = {};
    // The sixteenth byte of the header is a zero, which is why both views are given their length.
    // A file shorter than 16 bytes fails on the count pread returns.
    return ::pread(fd, header, sizeof header, 0) == 16 &&
           std::string_view(header, 16) == std::string_view("SQLite format 3\0", 16);
}

// Why the folder must not hold the store, or "": it has to be a real folder (no link to somewhere
// else), the user's own, and writable by nobody else, or another account could plant files in it.
std::string folderProblem(const fs::path& folder) {
    struct stat st {};
    // lstat describes a link itself; stat would follow it, and the S_ISLNK test below could never
    // succeed.
    if (::lstat(folder.c_str(), &st) != 0) return "the folder cannot be read";
    if (S_ISLNK(st.st_mode)) return "the folder is a link";
    if (!S_ISDIR(st.st_mode)) return "the folder is no folder";
    if (st.st_uid != ::geteuid()) return "the folder belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "the folder is writable by others";
    return "";
}

// Dates are tested first because they are binary values, which JSON text cannot hold. A date of 5
// ms becomes {"$date":5}, while an ordinary object with the key "$date" becomes {"$$date":5}, so
// fromDisk() can tell them apart.
json toDisk(const json& v) {
    if (StoredDate::is(v)) return json{{"$date", StoredDate::ms(v)}};
    if (v.is_object()) {
        json out = json::object();
        for (const auto& [k, x] : v.items()) out[k.starts_with('$') ? "$" + k : k] = toDisk(x);
        return out;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const auto& x : v) out.push_back(toDisk(x));
        return out;
    }
    return v;
}

json fromDisk(const json& v) {
    if (v.is_object()) {
        // Only an object with this single key and an integer is a date. Another object keeps its
        // shape, and a key loses one '$' where it has two: "$$date" returns to "$date", and "$$$a"
        // to "$$a".
        if (v.size() == 1 && v.contains("$date") && v["$date"].is_number_integer())
            return StoredDate::make(v["$date"].get<int64_t>());
        json out = json::object();
        for (const auto& [k, x] : v.items()) out[k.starts_with("$$") ? k.substr(1) : k] = fromDisk(x);
        return out;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const auto& x : v) out.push_back(fromDisk(x));
        return out;
    }
    return v;
}

// Ties a prepared statement to a scope, so early returns finalize it too. When preparing fails, s
// stays null, the bool test is false, and finalizing null does nothing.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

// The names of the columns of a table, in order; none when there is no such table.
std::vector<std::string> columnsOf(sqlite3* db, const char* table) {
    std::vector<std::string> out;
    Statement st(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    if (!st) return out;
    sqlite3_bind_text(st.s, 1, table, -1, SQLITE_STATIC);
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        out.emplace_back(name ? name : "");
    }
    return out;
}

// Why the database is not one of ours, or "": ours holds nothing yet, or our table in its shape.
std::string shapeProblem(sqlite3* db) {
    const std::vector<std::string> columns = columnsOf(db, "kv");
    if (columns == std::vector<std::string>{"key", "value"}) return "";
    if (!columns.empty()) return "its table kv has another shape";
    // Without a kv table, the database is accepted only if its schema is empty, as in a file just
    // created; open() then adds the table.
    Statement st(db, "SELECT count(*) FROM sqlite_master");
    if (!st || sqlite3_step(st.s) != SQLITE_ROW) return sqlite3_errmsg(db);
    return sqlite3_column_int(st.s, 0) == 0 ? "" : "it holds other tables";
}

bool checkIntegrity(sqlite3* db, std::string& why) {
    Statement st(db, "PRAGMA quick_check");
    if (!st) {
        why = sqlite3_errmsg(db);
        return false;
    }
    // One step is enough: a sound database gives a single row "ok", and a damaged one gives a
    // description of the damage in its first row, which becomes the reason.
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW) {
        why = sqlite3_errmsg(db);
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    if (!text || std::string_view(text) != "ok") {
        why = text ? text : "quick_check failed";
        return false;
    }
    return true;
}

}  // namespace

// Writes the number as 8 bytes, highest first: 1000 is 0x3E8, so six zero bytes are followed by 03
// and E8. The cast to unsigned keeps the bit pattern of dates before the epoch, which ms() casts
// back.
json StoredDate::make(int64_t msSinceEpoch) {
    std::vector<uint8_t> bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(msSinceEpoch) >> (56 - 8 * i));
    return json::binary(std::move(bytes), SUBTYPE);
}

bool StoredDate::is(const json& v) {
    return v.is_binary() && v.get_binary().has_subtype() && v.get_binary().subtype() == SUBTYPE &&
           v.get_binary().size() == 8;
}

int64_t StoredDate::ms(const json& v) {
    if (!is(v)) return 0;
    uint64_t u = 0;
    // Each byte moves the earlier ones up by eight bits: 03 then E8 gives 3 * 256 + 232 = 1000.
    for (uint8_t b : v.get_binary()) u = (u << 8) | b;
    return static_cast<int64_t>(u);
}

std::string KeyValueStore::encode(const json& value) {
    // With the replace handler, invalid UTF-8 in a text becomes the replacement character; the
    // default handler would throw out of set().
    return toDisk(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<json> KeyValueStore::decode(std::string_view text) {
    auto j = parseJson(text);
    // Unparsable text gives nullopt and not a JSON null, so that get() can tell damage from a
    // value.
    if (!j) return std::nullopt;
    return fromDisk(*j);
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, SCHEMA, nullptr, nullptr, nullptr);
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(db, false));
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& folder, std::string_view name) {
    const fs::path file = folder / (std::string(name) + ".sqlite");
    // Each refusal in open() ends here, so the caller gets a usable store and can learn from
    // persistent() that its data will not outlive the run.
    auto fallback = [&](const std::string& why) {
        AppLog::tr("[KeyValueStore] cannot use", file.string(), ":", why,
                   "; the file is kept as it is and this run's data stays in memory");
        return inMemory();
    };
    std::error_code ec;
    // symlink_status does not follow links, so a link to nowhere counts as existing and is refused
    // by folderProblem().
    if (!fs::exists(fs::symlink_status(folder, ec))) {
        fs::create_directories(folder.parent_path(), ec);
        // Only the last folder is made by mkdir, which sets its mode to 0700 at creation. EEXIST
        // is accepted because another process may have made it meanwhile; the check below judges
        // the result either way.
        if (ec || (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST))
            return fallback("cannot create the folder");
    }
    if (const std::string problem = folderProblem(folder); !problem.empty()) return fallback(problem);
    {
        // Opened without following a link, so that the checks and the mode apply to this very file.
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        // With O_NOFOLLOW, open reports ELOOP when the last part of the path is a link.
        if (fd < 0) return fallback(errno == ELOOP ? "the file is a link" : "cannot open the file");
        struct stat st {};
        std::string problem;
        // The chain stops at the first problem, so a refused file keeps its mode. The fchmod at
        // its end is needed for files that already existed, since the mode given to open applies
        // only to new ones.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            problem = "no regular file";
        else if (st.st_uid != ::geteuid())
            problem = "the file belongs to another user";
        else if (!looksLikeStore(fd))
            problem = "not a database file";
        else
            ::fchmod(fd, 0600);
        ::close(fd);
        if (!problem.empty()) return fallback(problem);
    }

    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE is left out because the step above has already created the file with its
    // mode.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed. The message is copied first, as closing frees it.
        const std::string why = db ? sqlite3_errmsg(db) : "open failed";
        sqlite3_close(db);
        return fallback(why);
    }
    // Waits up to 2 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 2000);
    std::string why;
    if (!checkIntegrity(db, why)) {
        sqlite3_close(db);
        return fallback(why);
    }
    // Nothing is changed (journal mode included) before the file has shown itself ours.
    if (why = shapeProblem(db); !why.empty()) {
        sqlite3_close(db);
        return fallback(why);
    }
    // From here the store owns db and closes it, so the failure path below resets the store and
    // must copy the message before that.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, true));
    if (!store->exec("PRAGMA journal_mode=WAL") || !store->exec("PRAGMA synchronous=FULL") ||
        !store->exec(SCHEMA)) {
        why = sqlite3_errmsg(db);
        store.reset();
        return fallback(why);
    }
    return store;
}

KeyValueStore::~KeyValueStore() {
    sqlite3_close(_db);
}

bool KeyValueStore::exec(const char* sql) const {
    char* err = nullptr;
    const int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

json KeyValueStore::readFailed(std::string_view key, std::string_view why) const {
    if (!_readFailed)
        AppLog::tr("[KeyValueStore] reading", std::string(key), "failed:", std::string(why),
                   "; the file is kept as it is and this run's data stays in memory");
    _readFailed = true;
    return nullptr;
}

json KeyValueStore::get(std::string_view key) const {
    // After a failed read, a key set since then is answered from memory, and a removed one as
    // null. Keys not touched since are still looked up in the file.
    if (_readFailed)
        if (const auto it = _sinceReadFailed.find(key); it != _sinceReadFailed.end()) return it->second;
    Statement st(_db, "SELECT value FROM kv WHERE key = ?1");
    if (!st) return readFailed(key, sqlite3_errmsg(_db));
    sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st.s);
    // No row means the key was never stored or was removed; this is a normal answer and must not
    // set _readFailed.
    if (rc == SQLITE_DONE) return nullptr;
    if (rc != SQLITE_ROW) return readFailed(key, sqlite3_errmsg(_db));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    const int len = sqlite3_column_bytes(st.s, 0);
    auto v = decode(std::string_view(text ? text : "", static_cast<size_t>(len)));
    // A cut or damaged value is a failed read too: the caller takes it for absent and would store
    // fresh defaults over the player's record.
    if (!v) return readFailed(key, "the stored value is unreadable");
    return *v;
}

bool KeyValueStore::set(std::string_view key, const json& value) {
    if (_readFailed) {
        _sinceReadFailed.insert_or_assign(std::string(key), value);  // null: removed for the run
        return true;
    }
    const bool remove = value.is_null();
    Statement st(_db, remove ? "DELETE FROM kv WHERE key = ?1"
                             : "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
    if (!st) {
        AppLog::tr("[KeyValueStore] set", std::string(key), "failed:", sqlite3_errmsg(_db));
        return false;
    }
    sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (!remove) {
        // The text ends with this block, before the statement is stepped, so SQLITE_TRANSIENT is
        // needed to make SQLite take its own copy.
        const std::string text = encode(value);
        sqlite3_bind_text(st.s, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        AppLog::tr("[KeyValueStore] set", std::string(key), "failed:", sqlite3_errmsg(_db));
        return false;
    }
    return true;
}

}  // namespace platform
