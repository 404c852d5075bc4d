#pragma once
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

// The table of episodes (chapters) and the episode that holds the player's level.
class Episodes {
  public:
    struct Episode {
        int episode = 0;
        int min = 0;  // first level
        int max = 0;  // last level
        // The coins a challenge on one of its levels is played for, when the record names them.
        std::optional<int> challengeCoins;
    };

    // Replaces the table with the episodes of a server answer, then recomputes the current episode.
    // Anything but a list is refused with a log line and the table stays as it was.
    static void updateEpisodes(const nlohmann::json& table);
    // The episode that holds the level becomes current; a level no episode holds changes nothing.
    // The player record calls it whenever its level is set, and the level is kept for the next table.
    static void updateCurrentEpisode(int playerLevel);
    static void updateCurrentEpisode() { updateCurrentEpisode(_playerLevel); }

    static int currentUserEpisode() { return _currentUserEpisode; }
    static const std::vector<Episode>& episodes() { return _episodes; }
    static std::optional<Episode> getEpisodeByLevel(int level);
    static std::optional<Episode> getEpisodeById(int episode);
    static bool isLastEpisode();
    static bool isLastEpisodeLevel(int level);

    static void reset();

  private:
    static inline std::vector<Episode> _episodes;
    static inline int _currentUserEpisode = 1;
    static inline int _playerLevel = 1;
};
