/*
 * Checks a level record by loading it once, then asks the server to start the level and opens the
 * level screen from the answer. send() makes no check of its own, so a caller has to ask
 * playable() first.
 */
#include "UI/LevelStart.h"

#include "AppLog.h"
#include "UI/MainView.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "net/Connection.h"
#include "net/ServerCommands.h"
#include "utils/ConvertHelper.h"

namespace LevelStart {

bool playable(const std::shared_ptr<nlohmann::json>& record, const std::string& tag) {
    const LevelInfoData::Loaded loaded = LevelInfoData::load(record, 0);
    if (!loaded) {
        AppLog::tr(tag + " play :: level refused, no start:", loaded.error);
        return false;
    }
    // Only a check: no level is played until the level screen builds its own.
    if (LevelInfoData::instance() == loaded.level) LevelInfoData::resetInstance();
    return true;
}

void send(std::shared_ptr<nlohmann::json> record, std::function<void()> onStarted,
          std::function<void()> onFail) {
    const int id = ConvertHelper::getAsInt(ConvertHelper::find(*record, "id"));
    ServerCommands::call(
        Connection::CMD_LEVEL_START, {{"id", id}},
        [record, onStarted = std::move(onStarted)](const nlohmann::json& answer) {
            // The answer comes later, so the callback holds a share of the record and looks up
            // MainView only now. The seed is searched for inside the answer's user object; without
            // that object, a null goes to getAsInt.
            const nlohmann::json* user = ConvertHelper::find(answer, "user");
            const nlohmann::json* seed = user ? ConvertHelper::find(*user, "is_random_seed_second") : nullptr;
            if (MainView* view = MainView::instance())
                view->startUserLevel(record, ConvertHelper::getAsInt(seed));
            if (onStarted) onStarted();
        },
        std::move(onFail), false);
}

}  // namespace LevelStart
