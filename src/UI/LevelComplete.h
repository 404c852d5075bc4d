#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/Calls.h"

class LevelInfoData;

// The sequence that follows a won level on the lobby, one step after the other: the win window, the
// notice of a friend whose score was overtaken, the notice of a friend passed on the map, the map's
// stars and the marker's way to the player's level (or the next episode's map), the level's comic,
// and last the card of the player's level or the window that opens the next chapter. A won
// challenge shows the challenge result instead.
//
// The lobby takes no touches from the start until the comic step has ended (for a challenge, until
// its result closes); the windows do. A step that touches the lobby or the map acts only while the
// lobby is the current screen; once it is gone the sequence ends there.
class LevelComplete {
  public:
    static constexpr double START_DELAY_SECONDS = 1;
    static constexpr double LAST_STEP_DELAY_SECONDS = 1;

    // The player's level before the play that was won, handed over when the level was built.
    static int prevUserLevel() { return _prevUserLevel; }
    static void setPrevUserLevel(int level) { _prevUserLevel = level; }

    // The won level's wrapper, whether it was played as a challenge, and its score in this play. A
    // sequence under way is dropped: its pending steps never run.
    static void start(std::shared_ptr<LevelInfoData> level, bool challenge, int curScore);
    // A sequence has started and not yet ended.
    static bool running() { return _running; }

    static void reset();  // drops the sequence under way; for tests

  private:
    struct Run {
        std::shared_ptr<LevelInfoData> level;
        std::shared_ptr<nlohmann::json> record;
        bool challenge = false;
        int curScore = 0;
    };

    // A step's callback that does nothing once a newer sequence started or this one was dropped.
    template <class F>
    static auto step(F f) {
        return [generation = _generation, f = std::move(f)]() mutable {
            if (generation == _generation) f();
        };
    }
    static bool lobbyCurrent();
    static void setLobbyTouchable(bool touchable);
    static void end();
    static void openFirstWindow();
    static void afterWinWindow();
    static void afterScoreBeaten();
    static void moveOnMap();
    static void afterMap();
    static void afterComics();
    static void offerNextStep();

    static inline int _prevUserLevel = -1;
    static inline unsigned _generation = 0;
    static inline bool _running = false;
    static Run _run;
    static inline platform::CallHandle _pending;
};
