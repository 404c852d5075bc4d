#include "logicGame/MainGame.h"

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/MainView.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "platform/core/Error.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr uint32_t BG_COLOR = 0x1E3A2B;
}

MainGame::MainGame() {
    if (_instance) throw platform::Error(ERROR_SECOND_INSTANCE);
    _instance = this;
    _bg = addChild(std::make_unique<platform::Quad>(1, 1, BG_COLOR));
    _title = addChild(std::make_unique<platform::TextField>(400, 60, "", Fonts::BOOKMAN_FONT, 40, 0xFFE192));
    _title->setAutoScale(true);
    _title->setTouchable(false);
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
    const float w = float(Dimansion::width()), h = float(Dimansion::height());
    _bg->setQuadSize(w, h);
    _title->setPosition(float(int((w - _title->width()) / 2)), float(int(h * 0.4f)));
}

void MainGame::relocaleView() {
    _title->setText(Language::getString("level") + " " + std::to_string(levelId()));
}

void MainGame::onDispose() {
    Sounds::stopMusic();
    _bg = nullptr;
    _title = nullptr;
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}
