#pragma once
#include <optional>

#include <nlohmann/json.hpp>

// What the end of a turn decides and what a won level keeps: one set of rules for the level screen
// and the play without a screen, so that both end a level alike.
namespace LevelEndRules {

// Bombs made of leftover moves per wave, and seconds per bomb on a timed level.
inline constexpr int MAX_BOMBS_PER_WAVE = 4;
inline constexpr int SECONDS_PER_BOMB = 5;
// Chest prizes known to the servers and the win window: ids 0 to 6; 5 and 6 carry a booster kind.
inline constexpr int PRIZE_COUNT = 7;
inline constexpr int PRIZE_BOOSTER = 5;
inline constexpr int PRIZE_BOOSTERS = 6;
inline constexpr int BOOSTER_KINDS = 3;

// The level as a turn leaves it.
struct State {
    bool timed = false;
    // A timed level's clock still runs (or stands paused); false once the time ran out or the
    // leftover seconds became bombs.
    bool clockExists = false;
    // Moves left, or seconds on a timed level.
    int moves = 0;
    // The main targets are met with at least one star.
    bool mainComplete = false;
    bool secondaryComplete = false;
    // A barrel's fuse ran out this turn.
    bool barrelOut = false;
    // The result is already decided: nothing more happens.
    bool decided = false;
};

enum class Action {
    PlayOn,
    // Deliver the secondary task's award; its end asks again.
    Award,
    // Turn leftover moves into a wave of bombs; the wave's turn asks again.
    Bombs,
    Win,
    // Offer more moves or seconds before losing; with `counters` a barrel went off and only losing
    // is offered.
    OutOfMoves,
};

struct Decision {
    Action action = Action::PlayOn;
    // For Bombs: the wave, and the counter after it.
    int bombs = 0;
    int movesAfter = 0;
    bool counters = false;
    bool operator==(const Decision&) const = default;
};

struct Wave {
    int bombs = 0;
    int movesAfter = 0;
    bool operator==(const Wave&) const = default;
};

// One bomb per leftover move (per started five seconds when timed), at most four a wave.
Wave bombWave(int moves, bool timed);

Decision decide(const State& s);

// The level result record {score, stars, prevScore, chest} a win writes: the better of the stored
// best and this run (the stored one only when its score is higher), the previous best score, and the
// previous chest flag unchanged. A stored record that is absent or malformed counts as zeros.
nlohmann::json bestResult(const nlohmann::json* stored, int score, int stars);

// A prize {id[, booster_id]} drawn over `random_chest` with the game's random source; none for an
// empty list or a draw outside its bands. Entries past the seventh never win: the servers know no
// such prize.
std::optional<nlohmann::json> drawChestPrize(const nlohmann::json* randomChest);

}  // namespace LevelEndRules
