#pragma once
#include <functional>

// The level map's lasting state, which outlives the lobby that shows it: the episode shown, the
// level of the player's marker, and the pending load. The map view itself (its picture, buttons,
// marker and doors) is not built yet: until it is, loading a map fills the level table and calls
// back, with no picture.
class Map {
  public:
    // The level the player's marker stands on; it lags behind the player's level until the marker
    // has been moved.
    static int currentLevel() { return _currentLevel; }
    static void setCurrentLevel(int level) { _currentLevel = level; }
    static int currentEpisode() { return _currentEpisode; }

    // Shows the map of an episode. The level list is asked for when the table is empty or
    // overrideLevels is set. One load is pending at a time: a second call before the first has
    // completed replaces its callback, which then never runs.
    static void loadMap(int episode, std::function<void()> callback = {}, bool overrideLevels = false);

    static void reset();

  private:
    static void onLevelsLoaded();

    static inline int _currentLevel = 1;
    static inline int _currentEpisode = 1;
    static inline std::function<void()> _callback;
    static inline bool _overrideLevels = false;
};
