#include "UI/window/LevelInfoWindow.h"

#include "AppLog.h"
#include "Match3.h"
#include "UI/MainView.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/window/NoLifesWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Language.h"
#include "net/ServerCommands.h"
#include "netuser/User.h"
#include "utils/ConvertHelper.h"

void LevelInfoWindow::show(std::shared_ptr<nlohmann::json> levelData, bool afterComplete) {
    if (Match3::user().lifes() <= 0) {
        WindowHelper::show<NoLifesWindow>({{"afterComplete", afterComplete}});
        return;
    }
    const MainView* view = MainView::instance();
    if (!view || !view->isScreenLobby() || !levelData) return;
    WindowHelper::show<LevelInfoWindow>(
        {{"levelData", std::move(levelData)}, {"afterComplete", afterComplete}});
}

std::shared_ptr<nlohmann::json> LevelInfoWindow::levelData() const {
    const auto* record = params().get<std::shared_ptr<nlohmann::json>>("levelData");
    return record ? *record : nullptr;
}

std::string LevelInfoWindow::titleText() const {
    const auto record = levelData();
    const int id = record ? ConvertHelper::getAsInt(ConvertHelper::find(*record, "id")) : 0;
    return Language::getString("level") + " " + std::to_string(id);
}

void LevelInfoWindow::createStandInContent() {
    _play = addWndChildCenter(std::make_unique<BaseButton>(
                                  Language::getString("play"), [this] { onPlay(); }, BaseButton::SKIN_DEFAULT,
                                  "", "ClickStartGame"),
                              CONTENT_TOP);
    _play->setName("level_info_play");
}

void LevelInfoWindow::onPlay() {
    const auto record = levelData();
    if (!record) return;
    _play->setTouchable(false);
    InGameLoaderAnimation::show(guard([this, record] {
        const int id = ConvertHelper::getAsInt(ConvertHelper::find(*record, "id"));
        // The transition loader already blocks the screen: no loader of the client's own.
        ServerCommands::call(CMD_LEVEL_START, {{"id", id}},
                             guard([this, record](const nlohmann::json& answer) {
                                 const nlohmann::json* user = ConvertHelper::find(answer, "user");
                                 const nlohmann::json* seed =
                                     user ? ConvertHelper::find(*user, "is_random_seed_second") : nullptr;
                                 if (MainView* view = MainView::instance())
                                     view->startUserLevel(record, ConvertHelper::getAsInt(seed));
                                 onClose();
                             }),
                             guard([this] {
                                 AppLog::tr("[LevelInfoWindow] level/start :: failed");
                                 InGameLoaderAnimation::hide();
                                 if (_play) _play->setTouchable(true);
                             }),
                             false);
    }));
}
