#pragma once
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {
class KeyValueStore;
}

// The local key-value store "local_data_": the player's choices and the device database, kept on
// the device across runs. Values keep their kinds (dates through platform::StoredDate) and are read
// as copies: changing a loaded value changes nothing stored until it is saved.
class LocalConnection {
  public:
    static constexpr const char* LOCAL_DATA = "local_data_";

    static constexpr const char* USER_DB = "user";
    static constexpr const char* LEVELS_COMPLETED_DB = "levels_completed";
    static constexpr const char* LEVELS = "levels";
    static constexpr const char* SOCIAL_NETWORK = "sn";
    static constexpr const char* SOCIAL_NETWORK_LOGGED_OUT = "sn_logged_out";
    static constexpr const char* LOCAL_LANGUAGE = "local_lang";
    static constexpr const char* LOCAL_SOUND = "local_sound";
    static constexpr const char* LOCAL_MUSIC = "local_music";
    static constexpr const char* IS_FIRST_CONNECTED = "is_first_connected";
    static constexpr const char* DATA_TUTORIAL = "tutorial";
    static constexpr const char* DATA_COMICS_HISTORY = "comics_history";
    static constexpr const char* DATA_ENCICLOPEDIA_HISTORY = "enciclopedia_history";
    // The name under which the OK sign-in keeps its token in the protected storage; this store
    // refuses it.
    static constexpr const char* ACCESS_TOKEN = "access_token";

    // The value stored under key, or null when none was stored.
    static nlohmann::json loadData(std::string_view key);
    // Stores value under key and writes it to the device at once, in one transaction.
    static void saveData(std::string_view key, const nlohmann::json& value);

    // The store file lives in the user's data folder (platform::Folders::data()) unless opened
    // elsewhere first; tests open their own folder or an in-memory store.
    static void open(const std::filesystem::path& folder);
    static void openInMemory();
    static bool persistent();
    static void reset();  // closes the store; the next use opens the default one

  private:
    static platform::KeyValueStore& store();
};
