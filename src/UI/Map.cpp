#include "UI/Map.h"

#include "AppLog.h"
#include "managers/Levels.h"

void Map::loadMap(int episode, std::function<void()> callback, bool overrideLevels) {
    AppLog::tr("[Map] load map!!!");
    _callback = std::move(callback);
    _currentEpisode = episode;
    _overrideLevels = overrideLevels;
    if (Levels::levels().empty() || _overrideLevels) {
        Levels::loadLevels(episode, &Map::onLevelsLoaded, _overrideLevels);
    } else {
        onLevelsLoaded();
    }
}

void Map::onLevelsLoaded() {
    AppLog::tr("[Map] Map onLevelsLoaded!!!");
    _overrideLevels = false;
    if (auto callback = std::exchange(_callback, nullptr)) callback();
}

void Map::reset() {
    _currentLevel = 1;
    _currentEpisode = 1;
    _callback = nullptr;
    _overrideLevels = false;
}
