#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The level records of the level list, grouped by episode. Records are shared: a result the level
// screen writes into one is seen here and by the map, until the next load replaces them all.
class Levels {
  public:
    using Record = std::shared_ptr<nlohmann::json>;
    using EpisodeMap = std::map<std::string, std::vector<Record>>;  // episode number as text

    // Calls back at once when the episode is held and no reload is asked for; otherwise asks the
    // server for the level list and calls back once its answer has replaced the held records. Every
    // call is called back exactly once, also when calls overlap.
    static void loadLevels(int episode, std::function<void()> callback = {}, bool reload = false);

    static const EpisodeMap& levels() { return _levels; }
    // The episode's records in the order of the answer, or none when the episode is not held.
    static const std::vector<Record>* episodeLevels(int episode);
    static Record getLevelsByID(int id);
    static bool isComplete(int id);

    static void reset();

  private:
    static void onLevelsList(const nlohmann::json& answer);

    static inline EpisodeMap _levels;
};
