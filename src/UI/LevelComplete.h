#pragma once
#include <memory>

class LevelInfoData;

// The sequence that follows a won level on the lobby. For now it has no windows: a second after the
// lobby comes, the map redraws the level's stars and the player's marker glides to his new level (or
// the map of the second episode loads when the win opened it).
class LevelComplete {
  public:
    static constexpr double START_DELAY_SECONDS = 1;

    // The player's level before the play that was won, handed over when the level was built.
    static int prevUserLevel() { return _prevUserLevel; }
    static void setPrevUserLevel(int level) { _prevUserLevel = level; }

    // The won level's wrapper, whether it was played as a challenge, and its score in this play.
    static void start(std::shared_ptr<LevelInfoData> level, bool challenge, int curScore);

    static void reset() { _prevUserLevel = 0; }

  private:
    static inline int _prevUserLevel = 0;
};
