#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What the hint bot makes of the levels of a set, and the tuning of a level's score thresholds and
// limit toward the set's difficulty curve: within an episode the bot's one-star rate falls from
// nearly every play at its first level to about half at its last, and starts high again with the
// next episode. The level tuner (tools/level-tuner) writes the table of a set from it, and the
// shipped set's bounds test checks it with a few seeds. Plays are those of HeadlessPlay: seeded, so
// the same level and seeds give the same figures.
namespace LevelTuning {

// One play's outcome.
struct Play {
    bool won = false;  // every main target met with at least one star, within the limit
    int stars = 0;
    int score = 0;
    int left = 0;  // moves (seconds on a timed level) left at a win
};

// A level played with the seeds 1 to N.
struct Stats {
    int id = 0;
    int episode = 0;
    bool timed = false;
    int limit = 0;  // moves, or seconds on a timed level
    std::vector<int> scoreTargets;
    std::vector<Play> plays;
    std::string error;  // why the level cannot be played; no plays then

    int wins(size_t firstPlays) const;
    int threeStars(size_t firstPlays) const;
    double winRate() const;
    double threeStarRate() const;
    int medianScore() const;
    int p90Score() const;
    int medianLeft() const;  // over the won plays; 0 without any
};

Stats measure(const nlohmann::json& record, int plays);

// The one-star rate aimed at for the level at index (from 0) of an episode of count levels.
double goalRate(int index, int count);

// What the set must keep: the one-star rate of an episode's first level, of its last one and of any
// level, and the three-star rate of any level.
struct Bounds {
    double first = 0.9;
    double lastLow = 0.3;
    double lastHigh = 0.6;
    double floor = 0.2;
    double threeStars = 0.02;
};

// Where a level stands in its episode; count 0 when no episode of the table holds it.
struct Place {
    int index = 0;
    int count = 0;
};
Place placeOf(int id, const nlohmann::json& episodes);

// The one-star rates a level at that place may have.
std::pair<double, double> allowedRate(Place place, const Bounds& bounds = {});

// One line per level outside the bounds ("level 12: ..."), over the first `firstPlays` plays of each.
std::vector<std::string> faults(const std::vector<Stats>& levels, const nlohmann::json& episodes,
                                size_t firstPlays, const Bounds& bounds = {});

struct TuneOptions {
    int plays = 100;
    // The first plays, those of the bounds test, keep to the bounds too.
    int checkPlays = 20;
    // The limit is raised or lowered by this much at a time (moves; ten times as much in seconds).
    int limitStep = 2;
};

// The record with its limit and score thresholds (and a score target) set so that the bot's
// one-star rate meets the goal of its place and keeps to the bounds, and three stars come in a few
// plays. The other keys are left as they are.
nlohmann::ordered_json tune(const nlohmann::ordered_json& record, Place place,
                            const TuneOptions& options = {});

// The set's figures as a Markdown table, one row per level.
std::string table(const std::vector<Stats>& levels);

}  // namespace LevelTuning
