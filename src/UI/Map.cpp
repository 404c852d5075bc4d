#include "UI/Map.h"

#include <cmath>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/mapElements/MapLevel.h"
#include "managers/Atlases.h"
#include "managers/Episodes.h"
#include "managers/Levels.h"
#include "managers/Requests.h"
#include "net/MediaLoader.h"
#include "netuser/User.h"
#include "platform/core/Error.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchEvent.h"

const std::map<int, Map::DecorationFactory> Map::MAPS_CONFIG{};

Map::Map() {
    if (_instance) throw platform::Error(ERROR_SECOND_INSTANCE);
    _instance = this;
    _pictureArea = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _pictureArea->setName("map_picture_area");
    if (_mapBitmap && Levels::episodeLevels(Episodes::currentUserEpisode()))
        updateView();
    else
        loadMap(Episodes::currentUserEpisode());
    _touchSub = platform::TouchEvent::listen(*this, [this](const platform::TouchEvent& e) { onTouch(e); });
}

// ---- loading ----

std::string Map::picturePath(int episode) {
    return "gui_mobile/hd/maps/map_" + std::to_string(episode) + ".jpg";
}

void Map::loadMap(int episode, std::function<void()> callback, bool overrideLevels) {
    AppLog::tr("[Map] load map!!!");
    _currentEpisode = episode;
    auto load = std::make_shared<PendingLoad>();
    load->episode = episode;
    load->callback = std::move(callback);
    load->overrideLevels = overrideLevels;
    _pending.push_back(load);
    // Weak: a reset drops the load, and a late answer then finds nothing to finish.
    std::weak_ptr<PendingLoad> weak = load;
    auto loader = MediaLoader::load(
        picturePath(episode),
        [weak](const MediaObject& object) {
            if (auto l = weak.lock()) onPicture(l, object ? object->bitmap : nullptr);
        },
        [weak] {
            if (auto l = weak.lock()) onPicture(l, nullptr);
        });
    if (!load->done) load->loader = std::move(loader);
}

void Map::gotoCurrentUserEpisode(std::function<void()> callback) {
    Requests::setHelpersUnlock(nlohmann::json::array());
    _currentLevel = Match3::user().level();
    loadMap(Episodes::currentUserEpisode(), std::move(callback), false);
}

void Map::onPicture(const Load& load, std::shared_ptr<const platform::Bitmap> bitmap) {
    load->loader.reset();
    AppLog::tr("[Map] Map Loaded!!!", bitmap != nullptr);
    const bool current = load->episode == _currentEpisode;
    if (!bitmap) {
        // The previous picture stays for the level screen's backdrop; this map shows plain ground.
        AppLog::tr("[Map] loadMap :: no picture of episode", load->episode, "- the map shows plain ground");
    } else if (!current) {
        // Loads finish out of order (a cached picture answers within the call, a file a turn later):
        // an older answer must not replace the picture of the episode asked for last.
        AppLog::tr("[Map] loadMap :: the picture of episode", load->episode, "came after episode",
                   _currentEpisode, "was asked for; it is only kept");
    } else {
        _mapBitmap = std::move(bitmap);
        _bitmapEpisode = load->episode;
    }
    if (current && _instance) _instance->addMapGui();
    loadLevelsFor(load);
}

void Map::loadLevelsFor(const Load& load) {
    if (Levels::levels().empty() || load->overrideLevels) {
        std::weak_ptr<PendingLoad> weak = load;
        Levels::loadLevels(
            load->episode,
            [weak] {
                if (auto l = weak.lock()) onLevelsLoaded(l);
            },
            load->overrideLevels);
    } else {
        onLevelsLoaded(load);
    }
}

void Map::onLevelsLoaded(const Load& load) {
    AppLog::tr("[Map] Map onLevelsLoaded!!!");
    // A fresh list replaces every record, so the buttons on show (of whichever episode) are rebuilt
    // on the new ones.
    const bool reloaded = load->overrideLevels;
    load->overrideLevels = false;
    if (_instance && (load->episode == _currentEpisode || reloaded)) _instance->addMapLevels();
    load->done = true;
    runFinishedCallbacks();
}

void Map::runFinishedCallbacks() {
    // In call order: a load that finished early waits for those asked for before it. A callback may
    // start another load; it joins the back of the line.
    while (!_pending.empty() && _pending.front()->done) {
        auto callback = std::move(_pending.front()->callback);
        _pending.pop_front();
        if (callback) callback();
    }
}

// ---- the view ----

void Map::updateView() {
    addMapGui();
    addMapLevels();
}

void Map::addMapGui() {
    clearLevels();
    setY(0);
    const platform::Texture stored = Atlases::getTexture("map_" + std::to_string(_currentEpisode));
    if (stored) {
        _picture = _pictureArea->addChild(std::make_unique<platform::Image>(stored));
    } else if (_mapBitmap && _bitmapEpisode == _currentEpisode) {
        const std::shared_ptr<const platform::Bitmap> bitmap = _mapBitmap;
        _ownTexture = platform::Texture::fromPixels(bitmap->width, bitmap->height, bitmap->rgba.data());
        _ownTexture.setRestore([bitmap](platform::Texture& base) { base.uploadPixels(bitmap->rgba.data()); });
        _picture = _pictureArea->addChild(std::make_unique<platform::Image>(_ownTexture));
    } else {
        _picture = _pictureArea->addChild(std::make_unique<platform::Quad>(
            float(Dimansion::MAP_HD_WIDTH), float(Dimansion::MAP_HD_HEIGHT), PLAIN_GROUND_COLOR));
    }
    _picture->setName("map_picture");
    if (const auto it = MAPS_CONFIG.find(_currentEpisode); it != MAPS_CONFIG.end() && it->second) {
        if (auto layer = it->second(_currentEpisode)) _decoration = _pictureArea->addChild(std::move(layer));
    }
    // A picture of another size than the design's still covers the design area.
    if (auto* image = dynamic_cast<platform::Image*>(_picture)) {
        image->setScaleX(float(Dimansion::MAP_HD_WIDTH) / std::max(1.f, image->quadWidth()));
        image->setScaleY(float(Dimansion::MAP_HD_HEIGHT) / std::max(1.f, image->quadHeight()));
    }
    _pictureArea->setScale(float(Dimansion::scaleMap()));
    setMapPosition(float(centredLeft()), 0);
}

int Map::centredLeft() const {
    return (Dimansion::width() - int(_pictureArea->width())) >> 1;
}

void Map::addMapLevels() {
    for (auto& [id, level] : _levels) level->destroyButton();
    _levels.clear();
    if (const auto* records = Levels::episodeLevels(_currentEpisode)) {
        for (const Levels::Record& record : *records) {
            if (!record) continue;
            const auto coords = MapLevel::coordsOf(*record);
            const int id = MapLevel::idOf(*record);
            if (!coords) {
                AppLog::tr("[Map] addMapLevels :: level", id,
                           "has no usable coords_in_lobby; it is left out");
                continue;
            }
            if (_levels.contains(id)) {
                AppLog::tr("[Map] addMapLevels :: level", id, "is listed twice; the first stays");
                continue;
            }
            _levels[id] = addChild(std::make_unique<MapLevel>(record));
        }
    }
    addUserToMapLevel(_currentLevel);
}

void Map::addUserToMapLevel(int levelId) {
    if (_levels.contains(levelId)) centerOnLevel(levelId);
}

void Map::clearLevels() {
    for (auto& [id, level] : _levels) level->destroyButton();
    _levels.clear();
    disposeDecoration();
    disposePicture();
}

void Map::disposePicture() {
    if (_picture) _picture->dispose();
    _picture = nullptr;
    if (_ownTexture) _ownTexture.dispose();
    _ownTexture = {};
}

void Map::disposeDecoration() {
    if (_decoration) _decoration->dispose();
    _decoration = nullptr;
}

MapLevel* Map::getMapLevel(int levelId) const {
    const auto it = _levels.find(levelId);
    return it == _levels.end() ? nullptr : it->second;
}

void Map::centerOnLevel(int levelId) {
    const MapLevel* level = getMapLevel(levelId);
    if (!level) return;
    const int screenH = Dimansion::height(), half = screenH >> 1;
    const int top = int(level->y());
    int newTop = 0;
    if (top <= half)
        newTop = 0;
    else if (top <= screenH)
        newTop = half - top;
    else
        newTop = (screenH - top) - half;
    setMapPosition(float(centredLeft()), float(newTop));
}

void Map::updateStarsOnLevel(int levelId) {
    if (MapLevel* level = getMapLevel(levelId)) level->updateStars();
}

void Map::setMapPosition(float left, float top) {
    const float minLeft = float(Dimansion::width() - Dimansion::mapWidth());
    const float minTop = float(Dimansion::height() - Dimansion::mapHeight());
    left = left > 0 ? 0 : left < minLeft ? minLeft : left;
    top = top > 0 ? 0 : top < minTop ? minTop : top;
    setPosition(left, top);
}

void Map::onTouch(const platform::TouchEvent& e) {
    platform::Stage* s = stage();
    const platform::Touch* anywhere = s ? e.getTouch(s) : nullptr;
    const platform::Touch* own = e.getTouch(this);
    if (!anywhere || !own) return;
    if (own->phase == platform::TouchPhase::Began) {
        _dragging = true;
        _dragStartY = y();
    } else if (own->phase == platform::TouchPhase::Ended) {
        _dragging = false;
    } else if (_dragging && anywhere->phase == platform::TouchPhase::Moved) {
        const platform::Point move = anywhere->movement(parent());
        setMapPosition(x() + std::trunc(move.x), y() + std::trunc(move.y));
    }
}

void Map::destroyMap() {
    dispose();
}

void Map::onDispose() {
    _touchSub.reset();
    _dragging = false;
    clearLevels();
    _pictureArea = nullptr;
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}

void Map::reset() {
    for (const Load& load : _pending)
        if (load->loader) load->loader->clearLoaderInformation();
    _pending.clear();
    _currentLevel = 1;
    _currentEpisode = 1;
    _mapBitmap.reset();
    _bitmapEpisode = 0;
}
