#include "logicGame/MainGame.h"

#include "AppLog.h"
#include "UI/MainView.h"
#include "UI/elements/PlainBackdrop.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "platform/core/Error.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr uint32_t BG_COLOR = 0x1E3A2B;
}

MainGame::MainGame() {
    if (_instance) throw platform::Error(ERROR_SECOND_INSTANCE);
    _instance = this;
    _bg = addChild(std::make_unique<PlainBackdrop>(BG_COLOR));
}

void MainGame::init(std::shared_ptr<nlohmann::json> levelObj, int easy, bool challenge) {
    if (levelObj) _levelData = std::move(levelObj);
    _challenge = challenge;
    AppLog::tr("[MainGame] init :: level", levelId(), "easy", easy, "challenge", challenge);
    relocaleView();
    updateView();
}

int MainGame::levelId() const {
    return ConvertHelper::getAsInt(ConvertHelper::find(*_levelData, "id"));
}

bool MainGame::isTimed() const {
    return ConvertHelper::getAsInt(ConvertHelper::find(*_levelData, "time_limit")) > 0;
}

void MainGame::winGame() {
    AppLog::tr("[MainGame] winGame");
    backToLobby();
}

void MainGame::looseGame(const std::string& status) {
    AppLog::tr("[MainGame] looseGame ::", status);
    backToLobby();
}

void MainGame::backToLobby() {
    InGameLoaderAnimation::show([] {
        if (MainView* view = MainView::instance()) view->switchScreen(MainView::SCREEN_LOBBY);
    });
}

void MainGame::updateView() {
    _bg->updateView(0.4f);
}

void MainGame::relocaleView() {
    _bg->setTitle(Language::getString("level") + " " + std::to_string(levelId()));
}

void MainGame::onDispose() {
    Sounds::stopMusic();
    // The booster being aimed ends with the level; its flight, if any, never lets the booster act.
    BoosterCursor::hide();
    _bg = nullptr;
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}
