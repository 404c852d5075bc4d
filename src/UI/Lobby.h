#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"

class BaseButton;
class Map;
class SettingsPanel;

// The lobby, in its minimal form until its other panels come: the level map of the episode shown, a
// Play button that starts the player's level and the settings panel.
class Lobby : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* ERROR_SECOND_INSTANCE =
        "[Lobby] Error creating lobby! Lobby already created!!!";

    // Throws ERROR_SECOND_INSTANCE (a platform::Error) while one exists.
    Lobby();

    static Lobby* instance() { return _instance; }
    void updateView();
    void relocaleView();
    BaseButton* playButton() const { return _btnPlay; }
    SettingsPanel* settings() const { return _settings; }
    Map* map() const { return _map; }
    // The record of the player's current level: the catalogue's when it holds the level, else one
    // made from the level settings; null when neither has it.
    static std::shared_ptr<nlohmann::json> currentLevel();

    const char* typeName() const override { return "Lobby"; }

  protected:
    void onDispose() override;

  private:
    void onPlay();

    Map* _map = nullptr;
    BaseButton* _btnPlay = nullptr;
    SettingsPanel* _settings = nullptr;
    static inline Lobby* _instance = nullptr;
};
