#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

#include "AppLog.h"
#include "platform/core/Json.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace platform {
namespace {

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

// A file we may open: absent, empty (a store created but never written) or an SQLite database.
// Anything else is left alone rather than handed to SQLite, which might rewrite its header.
bool looksLikeStore(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    if (fs::file_size(file, ec) == 0 && !ec) return true;
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    return in.gcount() == 16 && std::string_view(header, 16) == std::string_view("SQLite format 3\0", 16);
}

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

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

bool checkIntegrity(sqlite3* db, std::string& why) {
    Statement st(db, "PRAGMA quick_check");
    if (!st) {
        why = sqlite3_errmsg(db);
        return false;
    }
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
    for (uint8_t b : v.get_binary()) u = (u << 8) | b;
    return static_cast<int64_t>(u);
}

std::string KeyValueStore::encode(const json& value) {
    return toDisk(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<json> KeyValueStore::decode(std::string_view text) {
    auto j = parseJson(text);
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
    auto fallback = [&](const std::string& why) {
        AppLog::tr("[KeyValueStore] cannot use", file.string(), ":", why,
                   "; the file is kept as it is and this run's data stays in memory");
        return inMemory();
    };
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return fallback("cannot create the folder: " + ec.message());
        ::chmod(folder.c_str(), 0700);
    }
    if (!looksLikeStore(file)) return fallback("not a database file");
    if (!fs::exists(file, ec)) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return fallback("cannot create the file");
        if (fd >= 0) ::close(fd);
    }
    ::chmod(file.c_str(), 0600);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : "open failed";
        sqlite3_close(db);
        return fallback(why);
    }
    sqlite3_busy_timeout(db, 2000);
    std::string why;
    if (!checkIntegrity(db, why)) {
        sqlite3_close(db);
        return fallback(why);
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, true));
    if (!store->exec("PRAGMA journal_mode=WAL") || !store->exec("PRAGMA synchronous=FULL") ||
        !store->exec(SCHEMA)) {
        why = sqlite3_errmsg(db);
        store.reset();
        return fallback(why);
    }
    // A table of another shape under our name is not ours to change.
    bool usable = false;
    {
        Statement probe(db, "SELECT key, value FROM kv LIMIT 1");
        usable = static_cast<bool>(probe);
        if (!usable) why = sqlite3_errmsg(db);
    }
    if (!usable) {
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

json KeyValueStore::readFailed(std::string_view key) const {
    if (!_readFailed)
        AppLog::tr("[KeyValueStore] reading", std::string(key), "failed:", sqlite3_errmsg(_db),
                   "; the file is kept as it is and this run's data stays in memory");
    _readFailed = true;
    return nullptr;
}

json KeyValueStore::get(std::string_view key) const {
    if (_readFailed)
        if (const auto it = _sinceReadFailed.find(key); it != _sinceReadFailed.end()) return it->second;
    Statement st(_db, "SELECT value FROM kv WHERE key = ?1");
    if (!st) return readFailed(key);
    sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st.s);
    if (rc == SQLITE_DONE) return nullptr;
    if (rc != SQLITE_ROW) return readFailed(key);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    const int len = sqlite3_column_bytes(st.s, 0);
    auto v = decode(std::string_view(text ? text : "", static_cast<size_t>(len)));
    if (!v) {
        AppLog::tr("[KeyValueStore] unreadable value under", std::string(key), "; read as nothing");
        return nullptr;
    }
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
