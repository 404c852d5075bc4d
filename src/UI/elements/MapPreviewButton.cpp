/*
 * Compares the map id with the current user's episode while the button is built, and that one
 * result picks the texture, adds the lock picture and later blocks the click. A button built
 * before the player advances therefore stays locked.
 */
#include "UI/elements/MapPreviewButton.h"

#include "managers/Atlases.h"
#include "managers/Episodes.h"
#include "platform/display/Image.h"

std::string MapPreviewButton::textureName(int mapId, bool locked) {
    return (locked ? "map_prev_bnw_" : "map_prev_") + std::to_string(mapId);
}

// The base gets an empty callback because clicks are handled in onCallback, which can pass the map
// id.
MapPreviewButton::MapPreviewButton(int mapId, std::function<void(int)> onClick)
    : BaseButton("", {}, Skin{textureName(mapId, mapId > Episodes::currentUserEpisode())}),
      _mapId(mapId),
      _locked(mapId > Episodes::currentUserEpisode()),
      _onMap(std::move(onClick)) {
    setName("map_preview_" + std::to_string(mapId));
    if (!_locked) return;
    if (auto lock = Atlases::getImageFromTexture(LOCK_TEXTURE)) {
        lock->setTouchable(false);
        // The cast drops half pixels: a gap of 71 gives 35, not 35.5.
        lock->setPosition(float(int(_upTexture.width() - lock->width()) / 2),
                          float(int(_upTexture.height() - lock->height()) / 2));
        addChild(std::move(lock));
    }
}

void MapPreviewButton::onCallback() {
    if (_locked || !_active || !_onMap) return;
    _onMap(_mapId);
}

void MapPreviewButton::onDispose() {
    _onMap = nullptr;
    BaseButton::onDispose();
}
