#pragma once
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

class BaseButton;
class MapPreviewButton;
class VScrollPanel;
namespace platform {
class Tween;
}

// The maps button of the lobby and the list of the six episodes that slides up from behind it; a
// tap on an episode the player has reached shows its map. The origin is the button's top-left; the
// list rises above it.
class MapsPreviewPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr int EPISODES = 6;
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr const char* BG_TEXTURE = "map_bg_lobby";
    static constexpr const char* OPEN_SOUND = "KartaMenuOpen";
    static constexpr const char* CLOSE_SOUND = "KartaMenuClose";
    static constexpr const char* TRAVEL_SOUND = "ChepterTrawel1";

    MapsPreviewPanel();

    static MapsPreviewPanel* instance() { return _instance; }
    static void reset() { _instance = nullptr; }  // for tests

    void show();
    // Slides the list away, from whatever state, with its sound.
    void hide();
    // The list built again, hidden: locks from the player's episode, the one on screen inert.
    void refresh();
    void relocaleView();
    void destroyPanel() { dispose(); }
    // The highest y, in the parent's space, the shown list may reach (a short screen's list would
    // cover what stands above it); the list is built again, hidden, when it has to change.
    void setListTop(float parentY);

    BaseButton* button() const { return _button; }
    bool isShown() const { return _shown; }
    bool isSliding() const { return _tween != nullptr; }
    const std::vector<MapPreviewButton*>& previews() const { return _previews; }
    MapPreviewButton* preview(int mapId) const;
    VScrollPanel* scroll() const { return _scroll; }

    const char* typeName() const override { return "MapsPreviewPanel"; }

  protected:
    void onDispose() override;

  private:
    void onButton();
    void onPreview(int mapId);
    void buildList();
    void clearList();
    void slide(bool up);
    void stopSlide();
    float hiddenY() const;
    float shownY() const;

    BaseButton* _button = nullptr;
    platform::DisplayObjectContainer* _clip = nullptr;
    platform::DisplayObjectContainer* _list = nullptr;
    VScrollPanel* _scroll = nullptr;
    std::vector<MapPreviewButton*> _previews;
    std::shared_ptr<platform::Tween> _tween;
    bool _shown = false;
    float _listHeight = 0;
    // The most the list may rise above the button, in the panel's own space; 0 for its full height.
    float _room = 0;
    static inline MapsPreviewPanel* _instance = nullptr;
};
