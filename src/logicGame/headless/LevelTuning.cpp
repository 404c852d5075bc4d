/*
 * Measures levels by letting the bot play them over a fixed series of seeds, checks the win rates
 * against bounds, and searches for a limit and three star thresholds that give a wanted rate.
 * measure() does the playing, and its Stats feed faults(), tune() and table(). As the seeds run
 * from 1 upwards, the first plays of a long measurement are the same as a short measurement of the
 * same record, which tune() uses to satisfy a smaller check along the way. The searches take it
 * that a higher threshold never makes winning easier.
 */
#include "logicGame/headless/LevelTuning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "logicGame/headless/HeadlessLevelScreen.h"
#include "logicGame/headless/HeadlessPlay.h"
#include "utils/ConvertHelper.h"

namespace LevelTuning {
namespace {

using ojson = nlohmann::ordered_json;

// A threshold no play reaches.
constexpr int NEVER = 1'000'000'000;
// A play ends with the level's result long before this many swaps.
constexpr int MAX_TURNS = 2000;
// An entry of target_type with this number in its first place is a score target, and its second
// place holds the score needed.
constexpr int TARGET_SCORE = 1211;
// Thresholds are whole tens: the figures a player reads.
constexpr int ROUNDING = 10;

// A missing key and a value that is no number both read as 0, which the callers take as "not set".
int intOf(const ojson& r, const char* key) {
    const auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<int>() : 0;
}

// The record with these thresholds; a score target moves with the first.
ojson withThresholds(ojson r, int t1, int t2, int t3) {
    // The record comes in by value, so the caller's copy keeps its thresholds. A score target has
    // to follow t1, or the old score would still be required while a new first threshold is being
    // tried.
    r["score_targets"] = {t1, t2, t3};
    if (auto it = r.find("target_type"); it != r.end() && it->is_array())
        for (ojson& target : *it)
            if (target.is_array() && target.size() >= 2 && target[0] == TARGET_SCORE) target[1] = t1;
    return r;
}

// Tuning works on ordered JSON so that the record keeps the order of its keys, while measure()
// takes the plain kind; going through text converts one to the other.
Stats measureOrdered(const ojson& r, int plays) {
    return measure(nlohmann::json::parse(r.dump()), plays);
}

double rateOf(const Stats& s, size_t first) {
    // Asking for more plays than exist uses those there are, and no plays give a rate of 0 instead
    // of a division by zero.
    const size_t n = std::min(first, s.plays.size());
    return n ? static_cast<double>(s.wins(n)) / static_cast<double>(n) : 0;
}

int roundedDown(int v) {
    // 1237 becomes 1230. Values below ten are kept, since rounding would turn them into 0, and the
    // result is at least 1.
    return v >= ROUNDING ? v / ROUNDING * ROUNDING : std::max(v, 1);
}

// Takes the nearest rank, so the answer is a value that occurred, not an average. For four values
// and p = 0.5, ceil(2) - 1 = 1 picks the second smallest. The vector is a copy, so sorting it
// leaves the caller's order alone.
int percentile(std::vector<int> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(k, values.size() - 1)];
}

std::string percent(double rate) {
    return std::to_string(static_cast<int>(std::lround(rate * 100))) + " %";
}

}  // namespace

int Stats::wins(size_t firstPlays) const {
    const size_t n = std::min(firstPlays, plays.size());
    return static_cast<int>(std::count_if(plays.begin(), plays.begin() + static_cast<long>(n),
                                          [](const Play& p) { return p.won; }));
}

// Stars count only in plays that were won.
int Stats::threeStars(size_t firstPlays) const {
    const size_t n = std::min(firstPlays, plays.size());
    return static_cast<int>(std::count_if(plays.begin(), plays.begin() + static_cast<long>(n),
                                          [](const Play& p) { return p.won && p.stars >= 3; }));
}

double Stats::winRate() const {
    return rateOf(*this, plays.size());
}

double Stats::threeStarRate() const {
    return plays.empty() ? 0
                         : static_cast<double>(threeStars(plays.size())) / static_cast<double>(plays.size());
}

int Stats::medianScore() const {
    std::vector<int> scores;
    for (const Play& p : plays) scores.push_back(p.score);
    return percentile(std::move(scores), 0.5);
}

int Stats::p90Score() const {
    std::vector<int> scores;
    for (const Play& p : plays) scores.push_back(p.score);
    return percentile(std::move(scores), 0.9);
}

// Lost plays are left out, so a level without a win shows 0.
int Stats::medianLeft() const {
    std::vector<int> left;
    for (const Play& p : plays)
        if (p.won) left.push_back(p.left);
    return percentile(std::move(left), 0.5);
}

// Each play gets the same record and its own seed from 1 to `plays`, so two measurements of one
// record agree, and two versions of a level are compared on equal seeds.
Stats measure(const nlohmann::json& record, int plays) {
    Stats s;
    s.id = ConvertHelper::getAsInt(ConvertHelper::find(record, "id"));
    s.episode = ConvertHelper::getAsInt(ConvertHelper::find(record, "episode"));
    const int time = ConvertHelper::getAsInt(ConvertHelper::find(record, "time_limit"));
    s.timed = time > 0;
    // A positive time limit makes the level timed, and its move limit is then not read.
    s.limit = s.timed ? time : ConvertHelper::getAsInt(ConvertHelper::find(record, "move_limit"));
    s.scoreTargets = ConvertHelper::getAsArrayInt(ConvertHelper::find(record, "score_targets"))
                         .value_or(std::vector<int>{});
    const auto shared = std::make_shared<nlohmann::json>(record);
    for (int seed = 1; seed <= plays; ++seed) {
        HeadlessPlay play(shared, static_cast<uint64_t>(seed), {.turns = MAX_TURNS, .recordBoards = false});
        if (!play.ok()) {
            s.error = play.error();
            // A record that cannot be set up gives the error and no plays, so callers must look at
            // `error` before they trust the rates.
            s.plays.clear();
            return s;
        }
        play.run();
        s.plays.push_back({.won = play.result() == "win",
                           .stars = play.stars(),
                           .score = play.score(),
                           .left = play.screen().leftAtWin()});
    }
    return s;
}

// The goal falls in equal steps from 0.95 at an episode's first level to 0.45 at its last: with
// five levels, 0.95, 0.825, 0.70, 0.575 and 0.45. A lone level gets the opening rate, which also
// avoids dividing by zero.
double goalRate(int index, int count) {
    if (count <= 1) return 0.95;
    return 0.95 - 0.5 * index / (count - 1);
}

Place placeOf(int id, const nlohmann::json& episodes) {
    if (!episodes.is_array()) return {};
    for (const nlohmann::json& e : episodes) {
        const int min = ConvertHelper::getAsInt(ConvertHelper::find(e, "min"));
        const int max = ConvertHelper::getAsInt(ConvertHelper::find(e, "max"));
        // Both ends belong to the episode: with min 21 and max 40, level 25 gets index 4 of 20.
        // The first episode that fits wins.
        if (min <= id && id <= max) return {id - min, max - min + 1};
    }
    return {};
}

std::pair<double, double> allowedRate(Place place, const Bounds& bounds) {
    // The first place is tested before the last, so the only level of an episode is judged as an
    // opening level.
    if (place.index == 0) return {bounds.first, 1.0};
    if (place.index == place.count - 1) return {bounds.lastLow, bounds.lastHigh};
    return {bounds.floor, 1.0};
}

// Returns one line per problem, and an empty list when all levels keep to the bounds. A level can
// add two lines, one for its win rate and one for its three stars, but an error, a missing episode
// or a lack of plays ends its check early.
std::vector<std::string> faults(const std::vector<Stats>& levels, const nlohmann::json& episodes,
                                size_t firstPlays, const Bounds& bounds) {
    std::vector<std::string> out;
    for (const Stats& s : levels) {
        const std::string name = "level " + std::to_string(s.id) + ": ";
        if (!s.error.empty()) {
            out.push_back(name + s.error);
            continue;
        }
        const Place place = placeOf(s.id, episodes);
        if (place.count == 0) {
            out.push_back(name + "no episode holds it");
            continue;
        }
        // Only the first plays are judged, even if more were measured, so the verdict does not
        // shift with the length of the measurement.
        const size_t n = std::min(firstPlays, s.plays.size());
        if (n == 0) {
            out.push_back(name + "not played");
            continue;
        }
        const double rate = rateOf(s, n);
        const auto [low, high] = allowedRate(place, bounds);
        // The exact rate is compared and only the message rounds, so a rate of 0.896 that misses a
        // bound of 0.90 is reported as 90 %.
        if (rate < low || rate > high)
            out.push_back(name + "one star in " + percent(rate) + " of " + std::to_string(n) +
                          " plays, wanted " + percent(low) + " to " + percent(high));
        const double three = static_cast<double>(s.threeStars(n)) / static_cast<double>(n);
        if (three < bounds.threeStars)
            out.push_back(name + "three stars in " + percent(three) + " of " + std::to_string(n) +
                          " plays, wanted at least " + percent(bounds.threeStars));
    }
    return out;
}

// Works in order, as each stage builds on the one before: the limit, the first threshold, its
// correction for the check plays, then the upper two thresholds. Every trial replays all
// `options.plays` games, so the number of trials sets the running time.
ojson tune(const ojson& record, Place place, const TuneOptions& options) {
    ojson r = record;
    const bool timed = intOf(r, "time_limit") > 0;
    const char* limitKey = timed ? "time_limit" : "move_limit";
    const int step = timed ? 10 * options.limitStep : options.limitStep;
    const int minLimit = timed ? 30 : 10, maxLimit = timed ? 240 : 60;
    const double goal = goalRate(place.index, place.count);
    const auto [low, high] = allowedRate(place);
    const int n = options.plays;
    const size_t m = static_cast<size_t>(std::min(options.checkPlays, n));
    // Only the first threshold is under test here; the other two are put out of reach.
    auto at = [&](const ojson& level, int t1) {
        return measureOrdered(withThresholds(level, t1, NEVER, NEVER), n);
    };

    // A record without target_type counts as score only, and one entry of another kind, or a
    // malformed one, is enough to clear the flag.
    bool scoreOnly = true;
    if (auto it = r.find("target_type"); it != r.end() && it->is_array())
        for (const ojson& target : *it)
            if (!target.is_array() || target.empty() || target[0] != TARGET_SCORE) scoreOnly = false;

    // The limit: the targets alone are met in more plays than the goal asks, with room for the
    // score to matter; a level of score alone keeps the limit it was made with.
    const double want = std::min(0.98, goal + 0.2);
    int limit = std::clamp(intOf(r, limitKey), minLimit, maxLimit);
    r[limitKey] = limit;
    Stats s = at(r, 1);
    // With the first threshold at 1 the score hardly matters, so this rate shows what the limit
    // alone allows. The limit grows until the rate is reached or the maximum stops it.
    while (s.winRate() < want && limit < maxLimit) {
        r[limitKey] = limit = std::min(limit + step, maxLimit);
        s = at(r, 1);
    }
    // The opposite direction: the limit shrinks while the next shorter one still reaches the
    // wanted rate. The trial is made on a copy, so a failed one leaves r as it was.
    while (!scoreOnly && limit - step >= minLimit) {
        ojson shorter = r;
        shorter[limitKey] = limit - step;
        if (at(shorter, 1).winRate() < want) break;
        r = std::move(shorter);
        limit -= step;
    }

    // The first threshold: the highest that the goal's share of plays still reaches.
    int best = 0;
    for (const Play& p : at(r, NEVER).plays) best = std::max(best, p.score);
    // Where the targets alone keep the rate below the goal, the threshold still rises as far as
    // it takes no win away.
    const double aim = std::min(goal, at(r, 1).winRate());
    int good = 1, bad = best + 1;
    // `good` always meets the aim, and `bad` starts just above the best score seen. With a best
    // score of 1000 the gap of 1000 halves to 10 or less in seven trials; a finer search would be
    // lost in the rounding to tens.
    while (bad - good > ROUNDING) {
        const int mid = good + (bad - good) / 2;
        (at(r, mid).winRate() >= aim ? good : bad) = mid;
    }
    int t1 = roundedDown(good);
    // The bounds test's plays keep to the bounds as well.
    const double checked = rateOf(at(r, t1), m);
    // Too few wins among the first m plays, so the threshold is searched again below t1. Rounding
    // down afterwards can only make it easier to reach.
    if (checked < low) {
        int a = 1, b = t1;
        while (b - a > ROUNDING) {
            const int mid = a + (b - a) / 2;
            (rateOf(at(r, mid), m) >= low ? a : b) = mid;
        }
        t1 = roundedDown(a);
    } else if (checked > high) {
        int a = t1, b = bad;
        while (b - a > ROUNDING) {
            const int mid = a + (b - a) / 2;
            (rateOf(at(r, mid), m) > high ? a : b) = mid;
        }
        // Here the level was too easy, so the threshold is rounded up: 1234 becomes 1240 and 1240
        // stays. Rounding down could fall back to a value that is still too easy.
        t1 = b / ROUNDING * ROUNDING + (b % ROUNDING ? ROUNDING : 0);
    }

    // Three stars in a few plays, one of them among the bounds test's; two stars at the winners' median.
    const Stats final = at(r, t1);
    std::vector<int> finals;
    int checkedBest = 0;
    for (size_t k = 0; k < final.plays.size(); ++k) {
        if (!final.plays[k].won) continue;
        finals.push_back(final.plays[k].score);
        if (k < m) checkedBest = std::max(checkedBest, final.plays[k].score);
    }
    // Highest first, so a small index means a score that few winners reached.
    std::sort(finals.rbegin(), finals.rend());
    int t3 = t1 + 2 * ROUNDING;
    if (!finals.empty()) {
        // The rank is 4 % of the plays, at least one: for 60 plays ceil(2.4) = 3, the third best
        // winning score. Capping it at the best win among the first m plays lets at least one of
        // those reach it before the minimum distance below is applied.
        const size_t k = std::max<size_t>(1, static_cast<size_t>(std::ceil(0.04 * n)));
        t3 = std::min(finals[std::min(k, finals.size()) - 1], checkedBest > 0 ? checkedBest : NEVER);
        // Keeping t3 at least 20 above t1 leaves room for t2 between them and keeps the clamp
        // below valid, as its lower end must not exceed its upper. With t1 = 500 and t3 = 520, t2
        // can only be 510.
        t3 = std::max(roundedDown(t3), t1 + 2 * ROUNDING);
    }
    const int median = finals.empty() ? t1 : finals[finals.size() / 2];
    const int t2 = std::clamp(roundedDown(median), t1 + ROUNDING, t3 - ROUNDING);
    return withThresholds(std::move(r), t1, t2, t3);
}

std::string table(const std::vector<Stats>& levels) {
    std::string out =
        "| Level | Episode | Limit | Stars at | One star | Median score | 90th percentile | Left at a win "
        "(median) | Three stars |\n"
        "|---:|---:|---:|---|---:|---:|---:|---:|---:|\n";
    for (const Stats& s : levels) {
        const std::string unit = s.timed ? " s" : " moves";
        std::string stars;
        for (size_t k = 0; k < s.scoreTargets.size(); ++k)
            stars += (k ? " / " : "") + std::to_string(s.scoreTargets[k]);
        // A level with an error has no figures, so its message stands in the "One star" column and
        // the other cells stay empty; the row still needs all nine columns to fit the header.
        if (!s.error.empty()) {
            out += "| " + std::to_string(s.id) + " | " + std::to_string(s.episode) + " | | | " + s.error +
                   " | | | | |\n";
            continue;
        }
        out += "| " + std::to_string(s.id) + " | " + std::to_string(s.episode) + " | " +
               std::to_string(s.limit) + unit + " | " + stars + " | " + percent(s.winRate()) + " | " +
               std::to_string(s.medianScore()) + " | " + std::to_string(s.p90Score()) + " | " +
               std::to_string(s.medianLeft()) + unit + " | " + percent(s.threeStarRate()) + " |\n";
    }
    return out;
}

}  // namespace LevelTuning
