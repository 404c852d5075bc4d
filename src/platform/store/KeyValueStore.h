#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace platform {

// A date kept as a date: a JSON binary value of its own subtype holding the milliseconds since the
// epoch, so that no text, number or object of the game can pass for one.
struct StoredDate {
    static constexpr uint8_t SUBTYPE = 0xDA;
    static nlohmann::json make(int64_t msSinceEpoch);
    static bool is(const nlohmann::json& v);
    static int64_t ms(const nlohmann::json& v);  // 0 when v is no date
};

// The persistent key-value store: one SQLite table of key and JSON value. Every set is one
// transaction, in WAL mode with synchronous=FULL, so a crash or a kill leaves either the old or the
// new value. Values keep their kinds (texts, numbers, flags, lists, objects, dates) and are handed
// out as copies. A file that is not a sound store of ours, or a folder that is a link, another
// user's or writable by others, is logged and left untouched, and the store then lives in memory for
// the run. A value that cannot be read back counts as a failed read (see _readFailed).
class KeyValueStore {
  public:
    // Opens or creates <folder>/<name>.sqlite; the folder is made with mode 0700 and the file 0600,
    // and neither is reached through a link.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& folder, std::string_view name);
    static std::unique_ptr<KeyValueStore> inMemory();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The value stored under key, or null when none was stored (or the file could not be read).
    nlohmann::json get(std::string_view key) const;
    // Stores the value; a null value removes the key. False (and a log line) when the write failed.
    bool set(std::string_view key, const nlohmann::json& value);
    bool persistent() const { return _persistent && !_readFailed; }

    // The on-disk text of a value: JSON where a date is {"$date": ms} and an object key that begins
    // with '$' gets one more '$', so that the two never meet.
    static std::string encode(const nlohmann::json& value);
    static std::optional<nlohmann::json> decode(std::string_view text);

  private:
    KeyValueStore(sqlite3* db, bool persistent) : _db(db), _persistent(persistent) {}
    bool exec(const char* sql) const;
    nlohmann::json readFailed(std::string_view key, std::string_view why) const;
    sqlite3* _db;
    bool _persistent;
    // Once a read of the file has failed, the caller took that key for absent and may store a fresh
    // record over the player's; from then on the run's writes stay in memory, and reads see them
    // first, so the file keeps what it held.
    mutable bool _readFailed = false;
    std::map<std::string, nlohmann::json, std::less<>> _sinceReadFailed;
};

}  // namespace platform
