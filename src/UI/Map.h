#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"
#include "platform/draw/Bitmap.h"

class MapDor;
class MapFriendsPlaceView;
class MapLevel;
class MapLevelUserView;
class MediaLoader;
struct MarkerPlace;
namespace platform {
class TouchEvent;
class Tween;
}  // namespace platform

// The level map behind the lobby: the picture of one episode with a button per level, scrolled by
// the finger within its edges. The view is built anew with every lobby; what must outlive it (the
// episode shown, the level of the player's marker, the last picture, the loads under way) is static.
//
// Layers, bottom to top: the picture area (the picture and, above it, the episode's decoration
// layer), scaled by the map scale; then, directly on the map in screen pixels, the level buttons and
// whatever stands on them. Every change of the map's position goes through one clamp, so the map
// always covers the screen.
class Map : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* ERROR_SECOND_INSTANCE = "[Map] Error creating Map! Map already created!!!";
    // The ground drawn where an episode's picture cannot be read.
    static constexpr uint32_t PLAIN_GROUND_COLOR = 0x4F7F45;

    // Builds an episode's decoration layer (it is given the episode number); the map owns and
    // disposes what it builds.
    using DecorationFactory = std::function<std::unique_ptr<platform::DisplayObject>(int episode)>;
    // Episode -> its decoration layer; an episode the table lacks has none.
    static const std::map<int, DecorationFactory> MAPS_CONFIG;
    // Episode -> the top-left corner of its door in design map pixels; the first and the last
    // episode have none.
    static const std::map<int, platform::Point> DOORS_CONFIG;
    // The player's marker glides to a new level in this time.
    static constexpr double USER_MOVE_SECONDS = 1;

    // Throws ERROR_SECOND_INSTANCE (a platform::Error) while one exists. Builds at once from the
    // kept picture and level table when both are there, else loads the player's episode.
    Map();

    static Map* instance() { return _instance; }

    // The level the player's marker stands on; it lags behind the player's level until the marker
    // has been moved.
    static int currentLevel() { return _currentLevel; }
    static void setCurrentLevel(int level) { _currentLevel = level; }
    // The episode shown, or being loaded.
    static int currentEpisode() { return _currentEpisode; }
    // The last map picture loaded for the episode asked for; null until one was read.
    static const std::shared_ptr<const platform::Bitmap>& mapBitmap() { return _mapBitmap; }

    // Shows the map of an episode: its picture, then its level buttons, asking for the level list
    // when the table is empty or overrideLevels is set. Every call's callback runs exactly once, in
    // call order, when the load it started has completed, also when loads overlap or the picture
    // cannot be read. A picture that arrives after another episode was asked for only fills the cache.
    static void loadMap(int episode, std::function<void()> callback = {}, bool overrideLevels = false);
    // Moves the map to the player's episode: forgets the friends who helped to open an episode and
    // puts the marker on the player's level first.
    static void gotoCurrentUserEpisode(std::function<void()> callback = {});
    // Loads under way (their callbacks not yet run).
    static size_t pendingLoads() { return _pending.size(); }

    // Rebuilds everything: picture, decoration, buttons, and centres on the marker's level.
    void updateView();
    // Stops listening, frees what the map built and disposes the view; the static state stays.
    void destroyMap();
    // The picture and the decoration layer of the episode shown; the map's top goes back to 0.
    void addMapGui();
    // The buttons of the episode shown with the friends' photos under them, the door on the player's
    // episode, and the marker on its level, which is centred.
    void addMapLevels();
    // Removes the buttons, the photos, the door, the marker, the picture and the decoration layer. A
    // move of the marker under way is dropped; its callback runs on the next frame.
    void clearLevels();
    // Brings a level's button to the middle of the screen's height, as far as the map scrolls.
    void centerOnLevel(int levelId);
    // Puts a new marker beside the level's button and centres the map on it; nothing when the level
    // has no button on this map.
    void addUserToMapLevel(int levelId);
    // The marker beside a button, placed at once: built when there is none, on top of everything. A
    // move under way is dropped, as by a rebuild.
    void showUser(MapLevel& mapLevel);
    // Glides the marker to the level's button in a second and then runs the callback; at once when
    // the level has no button here or there is no marker. The map is centred on the level at once.
    // A move under way is finished first (its callback runs); a rebuild or the end of the map drops
    // the move and runs its callback on the next frame.
    void moveUserToLevel(int levelId, std::function<void()> callback = {});
    bool isUserMoving() const { return _move.has_value(); }
    // Redraws a level's stars from its record; the skin stays.
    void updateStarsOnLevel(int levelId);
    // True while a touch that began on the map is held and the map's top has moved since it began.
    bool wasDragging() const { return _dragging && y() != _dragStartY; }

    // Moves the map, through the clamp.
    void setMapPosition(float left, float top);
    MapLevel* getMapLevel(int levelId) const;
    const std::map<int, MapLevel*>& mapLevels() const { return _levels; }
    MapLevelUserView* userView() const { return _user; }
    MapDor* door() const { return _door; }
    const std::vector<MapFriendsPlaceView*>& friendsPlaces() const { return _friends; }
    // The container of the picture and the decoration layer.
    platform::DisplayObjectContainer* pictureArea() const { return _pictureArea; }
    platform::DisplayObject* picture() const { return _picture; }
    platform::DisplayObject* decoration() const { return _decoration; }

    static void reset();  // forgets the static state and every load under way; for tests

    const char* typeName() const override { return "Map"; }

  protected:
    void onDispose() override;

  private:
    struct PendingLoad {
        int episode = 0;
        std::function<void()> callback;
        bool overrideLevels = false;
        bool done = false;
        std::shared_ptr<MediaLoader> loader;
    };
    using Load = std::shared_ptr<PendingLoad>;

    static std::string picturePath(int episode);
    static void onPicture(const Load& load, std::shared_ptr<const platform::Bitmap> bitmap);
    static void loadLevelsFor(const Load& load);
    static void onLevelsLoaded(const Load& load);
    static void runFinishedCallbacks();

    struct Move {
        std::shared_ptr<platform::Tween> tween;
        std::function<void()> callback;
        platform::Point to;
        int side = 0;
    };

    void onTouch(const platform::TouchEvent& e);
    // The marker scaled for the button, its arrow hidden, and the place it goes to.
    MarkerPlace placeUserAt(const MapLevel& mapLevel);
    void finishMove();
    void cancelMove();
    void removeLevelViews();
    void disposePicture();
    void disposeDecoration();
    int centredLeft() const;

    platform::DisplayObjectContainer* _pictureArea = nullptr;
    platform::DisplayObject* _picture = nullptr;
    platform::DisplayObject* _decoration = nullptr;
    // Set only when the map made the texture from the picture; the store's textures stay the store's.
    platform::Texture _ownTexture;
    std::map<int, MapLevel*> _levels;
    std::vector<MapFriendsPlaceView*> _friends;
    MapDor* _door = nullptr;
    MapLevelUserView* _user = nullptr;
    std::optional<Move> _move;
    bool _dragging = false;
    float _dragStartY = 0;
    platform::Subscription _touchSub;

    static inline Map* _instance = nullptr;
    static inline int _currentLevel = 1;
    static inline int _currentEpisode = 1;
    static inline std::shared_ptr<const platform::Bitmap> _mapBitmap;
    static inline int _bitmapEpisode = 0;
    static inline std::deque<Load> _pending;
};
