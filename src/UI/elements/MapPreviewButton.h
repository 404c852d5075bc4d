#pragma once
#include <functional>
#include <string>

#include "UI/elements/BaseButton.h"

namespace platform {
class Image;
}

// One episode in the maps list: its map in colour once the player has reached it, else grey with a
// lock and no action. `active` switches the action off without changing the look (the episode on
// screen).
class MapPreviewButton : public BaseButton {
  public:
    static constexpr const char* LOCK_TEXTURE = "preview_map_lock";

    MapPreviewButton(int mapId, std::function<void(int)> onClick = {});

    static std::string textureName(int mapId, bool locked);
    int mapId() const { return _mapId; }
    bool locked() const { return _locked; }
    void active(bool flag) { _active = flag; }
    bool isActive() const { return _active; }

    const char* typeName() const override { return "MapPreviewButton"; }

  protected:
    void onCallback() override;
    void onDispose() override;

  private:
    int _mapId;
    bool _locked;
    bool _active = true;
    std::function<void(int)> _onMap;
};
