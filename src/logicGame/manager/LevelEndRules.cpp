/*
 * Decides how a turn ends and what a won level keeps, from plain values and JSON handed in by the
 * caller. The rules hold no state between calls: a decision that hands out an award or bombs
 * expects the caller to apply it and ask again with the new state. The order of the checks in the
 * decision is itself the rule, since the first match wins.
 */
#include "logicGame/manager/LevelEndRules.h"

#include <algorithm>
#include <array>

#include "platform/core/Random.h"
#include "utils/ArrayHelper.h"
#include "utils/ConvertHelper.h"

namespace LevelEndRules {

Wave bombWave(int moves, bool timed) {
    const int unit = timed ? SECONDS_PER_BOMB : 1;
    const int left = std::max(0, moves);
    // Rounds up, so a started unit earns a whole bomb: 23 timed seconds give 5, capped to 4, and
    // leave 3. With 18 seconds the 4 bombs cost 20, hence the clamp to 0 in the result.
    const int bombs = std::min((left + unit - 1) / unit, MAX_BOMBS_PER_WAVE);
    return {bombs, std::max(0, left - bombs * unit)};
}

Decision decide(const State& s) {
    if (s.decided) return {};
    // The award comes first; the decision is asked again once it has been applied.
    if (s.secondaryComplete) return {.action = Action::Award};
    // Leftover moves are spent before the win is declared: 7 moves give waves of 4 and 3, and the
    // call after that finds 0 and wins.
    if (s.mainComplete && s.moves > 0) {
        const Wave w = bombWave(s.moves, s.timed);
        return {.action = Action::Bombs, .bombs = w.bombs, .movesAfter = w.movesAfter};
    }
    if (s.timed && !s.clockExists)
        return s.mainComplete ? Decision{.action = Action::Win} : Decision{.action = Action::OutOfMoves};
    // Checked before the barrel, so a fuse that runs out on the winning turn does not cost an
    // untimed level.
    if (!s.timed && s.mainComplete) return {.action = Action::Win};
    if (s.barrelOut) return {.action = Action::OutOfMoves, .counters = true};
    if (!s.timed && s.moves <= 0) return {.action = Action::OutOfMoves};
    return {};
}

nlohmann::json bestResult(const nlohmann::json* stored, int score, int stars) {
    auto field = [stored](const char* key) {
        return stored && stored->is_object() ? ConvertHelper::getAsInt(ConvertHelper::find(*stored, key)) : 0;
    };
    const int prevScore = field("score");
    // On equal scores this run's stars are written, even if the stored ones were higher.
    const bool keepStored = prevScore > score;
    return {{"score", keepStored ? prevScore : score},
            {"stars", keepStored ? field("stars") : stars},
            {"prevScore", prevScore},
            {"chest", field("chest")}};
}

std::optional<nlohmann::json> drawChestPrize(const nlohmann::json* randomChest) {
    if (!randomChest || !randomChest->is_array()) return std::nullopt;
    std::array<double, PRIZE_COUNT> bands{};
    const size_t n = std::min<size_t>(randomChest->size(), PRIZE_COUNT);
    for (size_t i = 0; i < n; ++i) {
        const nlohmann::json& e = (*randomChest)[i];
        // A malformed entry becomes an empty band instead of being dropped, because the position
        // is the prize id.
        bands[i] = e.is_number() ? e.get<double>() : 0.0;
    }
    const int id = ArrayHelper::getIdxFrom100Percents(std::span<const double>(bands.data(), n));
    if (id < 0) return std::nullopt;
    nlohmann::json prize = {{"id", id}};
    if (id == PRIZE_BOOSTER || id == PRIZE_BOOSTERS)
        prize["booster_id"] = 1 + platform::Random::nextInt(BOOSTER_KINDS);
    return prize;
}

}  // namespace LevelEndRules
