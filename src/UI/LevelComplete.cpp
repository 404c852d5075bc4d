#include "UI/LevelComplete.h"

#include "AppLog.h"
#include "logicGame/data/storedData/LevelInfoData.h"

void LevelComplete::start(std::shared_ptr<LevelInfoData> level, bool challenge, int curScore) {
    AppLog::tr("[LevelComplete] start :: level", level ? level->id() : 0, "challenge",
               challenge ? "true" : "false", "score", curScore, "previous level", _prevUserLevel);
}
