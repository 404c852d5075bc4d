#pragma once
#include <memory>

#include "platform/display/DisplayObjectContainer.h"

class ChallengeLobbyButton;
class ChestButton;
class ComicsButton;
class LobbyLifePanel;
class LobbyMoneyPanel;
class Map;
class MapsPreviewPanel;
class PlayNowButton;
class SettingsPanel;
class ViralButton;

// The lobby: over the level map, the coins and lives tabs, the round buttons of the daily chest,
// comics, help from friends and challenges, the settings, the maps list and Play Now, which starts
// the player's level. Built anew with every visit; the counters and badges start from the player's
// record and follow it while shown.
class Lobby : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* ERROR_SECOND_INSTANCE =
        "[Lobby] Error creating lobby! Lobby already created!!!";

    // Widths as shares of the screen's short side, on a phone and on a tablet-shaped screen: the
    // coins tab (the lives tab and the settings take its scale), the chest (the other round buttons
    // take its scale), the maps button and Play Now.
    struct Share {
        float phone, tablet;
    };
    static constexpr Share PANELS{0.45f, 0.26f};
    static constexpr Share ROUND_BUTTONS{0.25f, 0.15f};
    static constexpr Share MAPS{0.4f, 0.26f};
    static constexpr Share PLAY_NOW{0.2f, 0.13f};
    // The tabs' distance from the side edges, as a share of the screen's width.
    static constexpr float SIDE_MARGIN = 0.05f;

    // Throws ERROR_SECOND_INSTANCE (a platform::Error) while one exists.
    Lobby();

    static Lobby* instance() { return _instance; }
    // The map is rebuilt first, then every control placed again.
    void updateView();
    void relocaleView();

    Map* map() const { return _map; }
    LobbyMoneyPanel* moneyPanel() const { return _money; }
    LobbyLifePanel* lifePanel() const { return _lives; }
    ViralButton* btnHelp() const { return _help; }
    SettingsPanel* settings() const { return _settings; }
    ChestButton* btnChest() const { return _chest; }
    ComicsButton* btnComics() const { return _comics; }
    ChallengeLobbyButton* btnChallenges() const { return _challenges; }
    MapsPreviewPanel* mapsPreview() const { return _maps; }
    PlayNowButton* playButton() const { return _play; }

    const char* typeName() const override { return "Lobby"; }

  protected:
    void onDispose() override;

  private:
    void onPlay();
    std::unique_ptr<PlayNowButton> makePlay();
    static void openFriendFeature(bool help);

    Map* _map = nullptr;
    LobbyMoneyPanel* _money = nullptr;
    ViralButton* _help = nullptr;
    LobbyLifePanel* _lives = nullptr;
    SettingsPanel* _settings = nullptr;
    ChestButton* _chest = nullptr;
    ComicsButton* _comics = nullptr;
    ChallengeLobbyButton* _challenges = nullptr;
    MapsPreviewPanel* _maps = nullptr;
    PlayNowButton* _play = nullptr;
    static inline Lobby* _instance = nullptr;
};
