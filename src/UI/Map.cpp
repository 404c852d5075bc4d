/*
 * Shows one episode as a picture with decoration, level buttons, friends, a door and the player's
 * marker, and lets the player drag it within the screen. A load runs from loadMap through
 * onPicture and loadLevelsFor to onLevelsLoaded, and its callback then waits for the loads asked
 * for earlier. The current episode, the last picture and the queue of loads are shared between
 * maps, so a load can finish with no map on show and a later map can reuse its picture. Drawing
 * takes two steps in fixed order: addMapGui clears everything and lays the ground, then
 * addMapLevels puts the buttons and the marker on it.
 */
#include "UI/Map.h"

#include <cmath>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/elements/UserPhoto.h"
#include "UI/mapElements/MapAnimations1.h"
#include "UI/mapElements/MapAnimations2.h"
#include "UI/mapElements/MapAnimations3.h"
#include "UI/mapElements/MapAnimations4.h"
#include "UI/mapElements/MapAnimations5.h"
#include "UI/mapElements/MapAnimations6.h"
#include "UI/mapElements/MapDor.h"
#include "UI/mapElements/MapFriendsPlaceView.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/mapElements/MapLevelUserView.h"
#include "UI/mapElements/MarkerPlace.h"
#include "UI/panels/MapsPreviewPanel.h"
#include "managers/Atlases.h"
#include "managers/Episodes.h"
#include "managers/Friends.h"
#include "managers/Levels.h"
#include "managers/Requests.h"
#include "net/MediaLoader.h"
#include "netuser/User.h"
#include "platform/core/Error.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchEvent.h"
#include "platform/tween/Juggler.h"

namespace {
// Gives the different layer classes one factory signature, so MAPS_CONFIG can hold them side by
// side. The lambda captures nothing; the class is fixed by the template argument.
template <class Layer>
Map::DecorationFactory animationLayer() {
    return [](int episode) -> std::unique_ptr<platform::DisplayObject> {
        return BaseMapAnimationLayer::create<Layer>(episode);
    };
}
}  // namespace

// An episode without an entry is drawn without decoration.
const std::map<int, Map::DecorationFactory> Map::MAPS_CONFIG{
    {1, animationLayer<MapAnimations1>()}, {2, animationLayer<MapAnimations2>()},
    {3, animationLayer<MapAnimations3>()}, {4, animationLayer<MapAnimations4>()},
    {5, animationLayer<MapAnimations5>()}, {6, animationLayer<MapAnimations6>()},
};
// Positions are in unscaled map coordinates and addMapLevels multiplies them by the map scale: at
// 0.5 the door of episode 2 goes to (189, 75).
const std::map<int, platform::Point> Map::DOORS_CONFIG{
    {2, {378, 150}}, {3, {288, 150}}, {4, {378, 150}}, {5, {288, 150}}};

Map::Map() {
    if (_instance) throw platform::Error(ERROR_SECOND_INSTANCE);
    _instance = this;
    // Picture and decoration share this container, which takes the map scale. As the first child
    // it stays under the level buttons, which are added to the map itself and so are not scaled by
    // it.
    _pictureArea = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _pictureArea->setName("map_picture_area");
    // With a picture kept from an earlier load and the level records at hand, the view is built at
    // once; otherwise loadMap fills it in as the answers arrive.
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

// The episode becomes current at once, so answers still due for another episode no longer change
// the picture. The callback runs when picture and levels are both settled, even if no picture
// came; overrideLevels fetches the level records anew although some are present.
void Map::loadMap(int episode, std::function<void()> callback, bool overrideLevels) {
    AppLog::tr("[Map] load map!!!");
    _currentEpisode = episode;
    if (MapsPreviewPanel* maps = MapsPreviewPanel::instance()) maps->hide();
    auto load = std::make_shared<PendingLoad>();
    load->episode = episode;
    load->callback = std::move(callback);
    load->overrideLevels = overrideLevels;
    // Queued before the loader starts, because a cached picture may answer within the call and
    // runFinishedCallbacks finds finished loads only in this queue.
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
    // A load that finished within the call has no more use for its loader. Otherwise the load
    // holds it, which lets reset call it off.
    if (!load->done) load->loader = std::move(loader);
}

void Map::gotoCurrentUserEpisode(std::function<void()> callback) {
    Requests::setHelpersUnlock(nlohmann::json::array());
    // Set before the load, since addMapLevels puts the marker on this level.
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
        // Stored together with the bitmap: addMapGui draws the bitmap only if this matches the
        // current episode.
        _bitmapEpisode = load->episode;
    }
    // Also runs when no picture came, to draw the plain ground. An outdated answer leaves the view
    // alone but still goes on to the levels, because its callback is waiting.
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
        // With records present the load goes on within the same call.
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
    if (MapsPreviewPanel* maps = MapsPreviewPanel::instance()) maps->refresh();
    // Marked only after the buttons are rebuilt, so the callback finds them in place.
    load->done = true;
    runFinishedCallbacks();
}

void Map::runFinishedCallbacks() {
    // In call order: a load that finished early waits for those asked for before it. A callback may
    // start another load; it joins the back of the line.
    while (!_pending.empty() && _pending.front()->done) {
        // The entry leaves the queue before its callback runs, so the callback may change the
        // queue. If A and B were asked for and B finishes first, nothing runs; once A finishes,
        // A's callback runs and then B's.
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

// This removes the level buttons and the marker as well, so addMapLevels has to follow, as in
// updateView and at the end of a load.
void Map::addMapGui() {
    clearLevels();
    setY(0);
    // The ground comes from the atlas if it has this episode, then from the loaded bitmap, and
    // otherwise is a plain quad.
    const platform::Texture stored = Atlases::getTexture("map_" + std::to_string(_currentEpisode));
    if (stored) {
        _picture = _pictureArea->addChild(std::make_unique<platform::Image>(stored));
    } else if (_mapBitmap && _bitmapEpisode == _currentEpisode) {
        const std::shared_ptr<const platform::Bitmap> bitmap = _mapBitmap;
        // Only this texture belongs to the map; disposePicture frees it and leaves an atlas
        // texture alone.
        _ownTexture = platform::Texture::fromPixels(bitmap->width, bitmap->height, bitmap->rgba.data());
        // The callback holds its own share of the bitmap, so the pixels can be uploaded again even
        // after _mapBitmap has moved on to another episode.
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
        // A picture of half the design width gets scale 2. The lower bound of 1 avoids dividing by
        // zero.
        image->setScaleX(float(Dimansion::MAP_HD_WIDTH) / std::max(1.f, image->quadWidth()));
        image->setScaleY(float(Dimansion::MAP_HD_HEIGHT) / std::max(1.f, image->quadHeight()));
    }
    // Scaled before centring, because centredLeft reads the area's resulting width.
    _pictureArea->setScale(float(Dimansion::scaleMap()));
    setMapPosition(float(centredLeft()), 0);
}

int Map::centredLeft() const {
    // A map 1400 wide on a screen of 1000 gives -200, hiding the same amount on both sides.
    return (Dimansion::width() - int(_pictureArea->width())) >> 1;
}

// Starts by removing the old views, so it can be repeated on the same ground. Without records for
// the episode there are no buttons, but the door is still considered.
void Map::addMapLevels() {
    removeLevelViews();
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
            MapLevel* button = addChild(std::make_unique<MapLevel>(record));
            _levels[id] = button;
            if (const Friends::FriendList friends = Friends::getFriendsOnLevel(id); !friends.empty()) {
                auto place = std::make_unique<MapFriendsPlaceView>();
                place->init(*button, friends);
                // Inserted at the button's own index, which puts the friends directly beneath it.
                _friends.push_back(addChildAt(std::move(place), childIndex(button)));
            }
        }
    }
    // The door appears only while the map shows the episode the player has reached.
    if (const auto door = DOORS_CONFIG.find(_currentEpisode);
        door != DOORS_CONFIG.end() && _currentEpisode == Episodes::currentUserEpisode()) {
        const double scale = Dimansion::scaleMap();
        _door = addChild(std::make_unique<MapDor>(_currentEpisode));
        _door->setPosition(float(int(door->second.x * scale)), float(int(door->second.y * scale)));
    }
    // Last, because the marker is placed by looking its level up in _levels.
    addUserToMapLevel(_currentLevel);
}

// A level that is not on this episode gets no marker, and the map stays where it is.
void Map::addUserToMapLevel(int levelId) {
    MapLevel* button = getMapLevel(levelId);
    if (!button) return;
    showUser(*button);
    centerOnLevel(levelId);
}

void Map::showUser(MapLevel& mapLevel) {
    // A running tween would go on changing the position set below.
    cancelMove();
    if (!_user) {
        auto user = std::make_unique<MapLevelUserView>();
        user->setName("map_user");
        // A player without a photo view shows the default avatar in the frame.
        user->addUserPhoto(UserPhoto::of(&Match3::user()));
        _user = addChild(std::move(user));
    }
    const MarkerPlace place = placeUserAt(mapLevel);
    _user->setPosition(place.centre.x, place.centre.y);
    _user->showArrow(place.side);
}

// Sizes the marker for a level and picks its place, but leaves moving it to the caller; _user must
// exist. The arrow is hidden and the scale set back to 1 before the photo is measured, so an
// earlier placement does not affect the result.
MarkerPlace Map::placeUserAt(const MapLevel& mapLevel) {
    _user->hideArrow();
    _user->setScale(1);
    const platform::Rect photo = _user->photoRect();
    // The pivot is the photo's middle, so the position given to the marker is the centre of the
    // photo.
    _user->setPivot(photo.x + photo.width / 2, photo.y + photo.height / 2);
    // The photo becomes twice as wide as the button: a button of 60 and a photo of 80 give 2 * 60
    // / 80 = 1.5, so 120 on screen.
    const float scale = photo.width > 0 ? 2.f * float(mapLevel.bgWidth()) / photo.width : 1.f;
    _user->setScale(scale);
    std::vector<platform::Rect> others;
    for (const auto& [id, button] : _levels) {
        // The target is left out because it is passed on its own as the first argument.
        if (button == &mapLevel) continue;
        others.push_back({button->x(), button->y(), float(button->bgWidth()), float(button->bgHeight())});
    }
    return MarkerPlace::choose(
        {mapLevel.x(), mapLevel.y(), float(mapLevel.bgWidth()), float(mapLevel.bgHeight())}, others,
        photo.width * scale, photo.height * scale, scale, _pictureArea ? _pictureArea->width() : 0.f,
        float(Dimansion::mapHeight()));
}

// The callback runs when the marker arrives, or at once if it cannot be animated for lack of a
// button, a marker or a clock.
void Map::moveUserToLevel(int levelId, std::function<void()> callback) {
    // The move under way ends first; its callback may end this map.
    const std::weak_ptr<void> alive = lifeWatch();
    finishMove();
    // After this point a map that has ended must not be touched; the new callback is a parameter,
    // so it can still be run.
    if (alive.expired() || disposed()) {
        if (callback) callback();
        return;
    }
    MapLevel* button = getMapLevel(levelId);
    platform::Juggler* clock = platform::Juggler::global();
    if (button && _user && clock) {
        const MarkerPlace place = placeUserAt(*button);
        // Target, side and callback are stored with the tween, so finishMove can complete the move
        // at any moment. The arrow stays hidden until then.
        _move = Move{clock->tween(_user, USER_MOVE_SECONDS), std::move(callback), place.centre, place.side};
        _move->tween->moveTo(place.centre.x, place.centre.y);
        _move->tween->onComplete = guard([this] { finishMove(); });
        centerOnLevel(levelId);
        return;
    }
    if (button && _user) showUser(*button);
    centerOnLevel(levelId);
    if (callback) callback();
}

// Serves both the tween's own end and an early finish by the next move, and puts the marker
// exactly on its target in either case.
void Map::finishMove() {
    if (!_move) return;
    Move move = std::move(*_move);
    // Emptied before the callback, which may start another move or end the map; for that reason
    // the callback also comes last.
    _move.reset();
    if (platform::Juggler* clock = platform::Juggler::global(); clock && !move.tween->isComplete())
        clock->remove(move.tween.get());
    if (_user) {
        _user->setPosition(move.to.x, move.to.y);
        _user->showArrow(move.side);
    }
    if (move.callback) move.callback();
}

// Unlike finishMove, this leaves the marker where the tween had brought it and shows no arrow.
void Map::cancelMove() {
    if (!_move) return;
    Move move = std::move(*_move);
    _move.reset();
    if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(move.tween.get());
    // Whoever waits for the move (the after-win sequence, with the lobby locked) still hears of its
    // end, but outside the teardown that dropped it.
    if (move.callback) platform::Clocks::global().delayedCall(0, std::move(move.callback));
}

void Map::removeLevelViews() {
    // The tween works on _user, so it is stopped before the marker is destroyed.
    cancelMove();
    if (_user) _user->destroyUserView();
    _user = nullptr;
    if (_door) _door->destroyButton();
    _door = nullptr;
    for (MapFriendsPlaceView* place : _friends) place->destroyFriends();
    _friends.clear();
    for (auto& [id, level] : _levels) level->destroyButton();
    _levels.clear();
}

void Map::clearLevels() {
    removeLevelViews();
    disposeDecoration();
    disposePicture();
}

void Map::disposePicture() {
    // The image goes before the texture it draws.
    if (_picture) _picture->dispose();
    _picture = nullptr;
    if (_ownTexture) _ownTexture.dispose();
    _ownTexture = {};
}

void Map::disposeDecoration() {
    if (_decoration) _decoration->dispose();
    _decoration = nullptr;
}

// Gives null for a level that has no button on the current episode, which callers have to check.
MapLevel* Map::getMapLevel(int levelId) const {
    const auto it = _levels.find(levelId);
    return it == _levels.end() ? nullptr : it->second;
}

// On a screen 1000 high a level at y 300 leaves the map at 0, one at 800 moves it to -300 and one
// at 1400 to -900; the last two then stand at 500, mid-screen, unless setMapPosition stops the map
// at its edge.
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

// Keeps the edges of a map larger than the screen from coming into view: with 1000 of screen and
// 1600 of map, top stays between -600 and 0.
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
    // A drag needs a touch on the map itself, so touches elsewhere on the stage do not move it.
    if (!anywhere || !own) return;
    if (own->phase == platform::TouchPhase::Began) {
        _dragging = true;
        _dragStartY = y();
    } else if (own->phase == platform::TouchPhase::Ended) {
        _dragging = false;
    } else if (_dragging && anywhere->phase == platform::TouchPhase::Moved) {
        // Measured in the parent's coordinates, since the map's own shift with every step of the
        // drag.
        const platform::Point move = anywhere->movement(parent());
        setMapPosition(x() + std::trunc(move.x), y() + std::trunc(move.y));
    }
}

void Map::destroyMap() {
    dispose();
}

void Map::onDispose() {
    // Touches are cut off first, so none arrives while the views are taken down.
    _touchSub.reset();
    _dragging = false;
    clearLevels();
    _pictureArea = nullptr;
    // Queued loads live on without the map: they find no instance to draw on, but still keep their
    // picture and run their callbacks.
    if (_instance == this) _instance = nullptr;
    DisplayObjectContainer::onDispose();
}

void Map::reset() {
    for (const Load& load : _pending)
        if (load->loader) load->loader->clearLoaderInformation();
    // Frees the loads, so late answers find nothing and the callbacks of the dropped loads do not
    // run. The views of a map on show are not touched.
    _pending.clear();
    _currentLevel = 1;
    _currentEpisode = 1;
    _mapBitmap.reset();
    _bitmapEpisode = 0;
}
