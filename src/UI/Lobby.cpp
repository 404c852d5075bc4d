#include "UI/Lobby.h"

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/MainView.h"
#include "UI/Map.h"
#include "UI/elements/BaseButton.h"
#include "UI/panels/SettingsPanel.h"
#include "UI/window/LevelInfoWindow.h"
#include "fakeServerPkg/ModelsDB/LocalSettings.h"
#include "managers/Language.h"
#include "managers/Levels.h"
#include "managers/Sounds.h"
#include "netuser/User.h"
#include "platform/core/Error.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr float SETTINGS_SHARE = 0.17f;
}  // namespace

Lobby::Lobby() {
    if (_instance) throw platform::Error(ERROR_SECOND_INSTANCE);
    _instance = this;
    _map = addChild(std::make_unique<Map>());
    _btnPlay = addChild(std::make_unique<BaseButton>(Language::getString("play"), [this] { onPlay(); }));
    _settings = addChild(std::make_unique<SettingsPanel>());
    relocaleView();
    updateView();
}

std::shared_ptr<nlohmann::json> Lobby::currentLevel() {
    const int level = Match3::user().level();
    if (auto record = Levels::getLevelsByID(level)) return record;
    for (const auto& record : LocalSettings::levels())
        if (ConvertHelper::getAsInt(ConvertHelper::find(record, "id")) == level)
            return std::make_shared<nlohmann::json>(record);
    return nullptr;
}

void Lobby::onPlay() {
    auto level = currentLevel();
    if (!level) {
        AppLog::tr("[Lobby] play :: no record of level", Match3::user().level());
        return;
    }
    LevelInfoWindow::show(std::move(level));
}

void Lobby::updateView() {
    const float w = float(Dimansion::width()), h = float(Dimansion::height());
    _map->updateView();
    // At the bottom edge, clear of the map's middle, where the player's level is centred.
    _btnPlay->setPosition(float(int((w - _btnPlay->width()) / 2)),
                          float(int(h - _btnPlay->height() - h * 0.04f)));
    if (const float gear = _settings->gearWidth(); gear > 0)
        _settings->setScale(SETTINGS_SHARE * float(Dimansion::minSize()) / gear);
    _settings->setPosition(0, h - _settings->normalHeight() - 2);
}

void Lobby::relocaleView() {
    _btnPlay->setLabel(Language::getString("play"));
}

void Lobby::onDispose() {
    Sounds::stopMusic();
    if (_map) _map->destroyMap();
    _map = nullptr;
    _btnPlay = nullptr;
    _settings = nullptr;
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}
