#pragma once
#include <nlohmann/json.hpp>

// The settings files the local server plays from, set once at start when the "settings" folder is
// loaded: the level records of "levels", the episodes {episode, min, max} of "episodes" and the
// store object of "store".
class LocalSettings {
  public:
    // Anything but a list (an object for the store) is refused with a log line and leaves an empty one.
    static void initLevels(const nlohmann::json& levels);
    static void initEpisodes(const nlohmann::json& episodes);
    static void initStore(const nlohmann::json& store);

    static const nlohmann::json& levels() { return _levels; }
    static const nlohmann::json& episodes() { return _episodes; }
    static const nlohmann::json& store() { return _store; }

    static void reset();

  private:
    static inline nlohmann::json _levels = nlohmann::json::array();
    static inline nlohmann::json _episodes = nlohmann::json::array();
    static inline nlohmann::json _store = nlohmann::json::object();
};
