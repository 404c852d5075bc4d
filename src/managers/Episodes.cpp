/*
 * Maps player levels to episodes through a table of inclusive level ranges, and remembers the
 * player's level and current episode. A new table replaces the old one whole, and the current
 * episode is then looked up again. Lookups scan in table order, so the first match wins.
 */
#include "managers/Episodes.h"

#include "AppLog.h"
#include "utils/ConvertHelper.h"

void Episodes::updateEpisodes(const nlohmann::json& table) {
    if (!table.is_array()) {
        AppLog::tr("[Episodes] updateEpisodes :: not a list, the table stays:", table);
        return;
    }
    std::vector<Episode> episodes;
    for (const auto& entry : table) {
        if (!entry.is_object()) {
            AppLog::tr("[Episodes] updateEpisodes :: skipped a bad entry:", entry);
            continue;
        }
        auto field = [&](const char* key) {
            return ConvertHelper::getAsInt(entry.value(key, nlohmann::json()));
        };
        Episode e{field("episode"), field("min"), field("max"), std::nullopt};
        // A missing or null value leaves the coins unset, which stays distinct from a stated 0.
        if (const auto coins = entry.find("challenge_coins"); coins != entry.end() && !coins->is_null())
            e.challengeCoins = ConvertHelper::getAsInt(*coins);
        episodes.push_back(e);
    }
    _episodes = std::move(episodes);
    updateCurrentEpisode();
}

void Episodes::updateCurrentEpisode(int playerLevel) {
    _playerLevel = playerLevel;
    // A level outside every range is remembered, but the current episode keeps its earlier value.
    if (const auto e = getEpisodeByLevel(playerLevel)) _currentUserEpisode = e->episode;
}

std::optional<Episodes::Episode> Episodes::getEpisodeByLevel(int level) {
    for (const auto& e : _episodes)
        if (e.min <= level && level <= e.max) return e;
    return std::nullopt;
}

std::optional<Episodes::Episode> Episodes::getEpisodeById(int episode) {
    for (const auto& e : _episodes)
        if (e.episode == episode) return e;
    return std::nullopt;
}

bool Episodes::isLastEpisode() {
    // Last means last in table order, not the highest number.
    return !_episodes.empty() && _currentUserEpisode == _episodes.back().episode;
}

bool Episodes::isLastEpisodeLevel(int level) {
    const auto e = getEpisodeByLevel(level);
    return e && e->max == level;
}

void Episodes::reset() {
    _episodes.clear();
    _currentUserEpisode = 1;
    _playerLevel = 1;
}
