#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"

class PlainBackdrop;

// The level screen, in its minimal form until level play comes: it holds the level record and ends
// the level at once, won or lost, back to the lobby.
class MainGame : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* ERROR_SECOND_INSTANCE =
        "[MainGame] Error creating MainGame! MainGame already created!!!";
    static constexpr const char* STATUS_LOOSE_EXIT = "loose_exit";

    // Throws ERROR_SECOND_INSTANCE (a platform::Error) while one exists.
    MainGame();

    static MainGame* instance() { return _instance; }
    // The level record is the catalogue's own, shared: what the level writes into it is seen there.
    void init(std::shared_ptr<nlohmann::json> levelObj, int easy, bool challenge = false);
    const std::shared_ptr<nlohmann::json>& levelData() const { return _levelData; }
    int levelId() const;
    bool isTimed() const;

    void winGame();
    void looseGame(const std::string& status);
    void updateView();
    void relocaleView();

    const char* typeName() const override { return "MainGame"; }

  protected:
    void onDispose() override;

  private:
    void backToLobby();

    std::shared_ptr<nlohmann::json> _levelData = std::make_shared<nlohmann::json>();
    bool _challenge = false;
    PlainBackdrop* _bg = nullptr;
    static inline MainGame* _instance = nullptr;
};
