#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"

class PlainBackdrop;
class BaseButton;
class SettingsPanel;

// The lobby, in its minimal form until the real lobby, map and panels come: the player's level, a
// Play button that starts it and the settings panel.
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
    // The record of the player's current level: the catalogue's when it holds the level, else one
    // made from the level settings; null when neither has it.
    static std::shared_ptr<nlohmann::json> currentLevel();

    const char* typeName() const override { return "Lobby"; }

  protected:
    void onDispose() override;

  private:
    void onPlay();

    PlainBackdrop* _bg = nullptr;
    BaseButton* _btnPlay = nullptr;
    SettingsPanel* _settings = nullptr;
    static inline Lobby* _instance = nullptr;
};
