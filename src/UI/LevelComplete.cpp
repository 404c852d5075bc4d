#include "UI/LevelComplete.h"

#include "AppLog.h"
#include "Match3.h"
#include "UI/Map.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Episodes.h"
#include "netuser/User.h"
#include "platform/core/Calls.h"

namespace {

// The one change of episode a win makes by itself: from the last level of the first episode to the
// first of the second. Later episodes open through their doors.
bool entersSecondEpisode(int before, int now) {
    const auto first = Episodes::getEpisodeById(1), second = Episodes::getEpisodeById(2);
    return before > 0 && first && second && before == first->max && now == second->min;
}

}  // namespace

void LevelComplete::start(std::shared_ptr<LevelInfoData> level, bool challenge, int curScore) {
    AppLog::tr("[LevelComplete] start :: level", level ? level->id() : 0, "challenge",
               challenge ? "true" : "false", "score", curScore, "previous level", _prevUserLevel);
    if (challenge) return;
    const int levelId = level ? level->id() : 0;
    const int before = _prevUserLevel;
    // Until the windows that follow a win come, the map shows the result once the lobby has settled,
    // at the moment the win window would open: the level's stars, then the marker's way to the
    // player's level, after which the marker's level is the player's.
    platform::Clocks::global().delayedCall(START_DELAY_SECONDS, [levelId, before] {
        const int now = Match3::user().level();
        if (entersSecondEpisode(before, now)) {
            Map::gotoCurrentUserEpisode();
            return;
        }
        Map* map = Map::instance();
        if (!map) {
            Map::setCurrentLevel(now);
            return;
        }
        map->updateStarsOnLevel(levelId);
        map->moveUserToLevel(now, [now] { Map::setCurrentLevel(now); });
    });
}
