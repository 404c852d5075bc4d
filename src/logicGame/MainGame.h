#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/manager/ILevelScreen.h"
#include "logicGame/view/ILevelHost.h"
#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"

class GameControllerMath3;
class GameData;
class GameStage;
class LevelClock;
class LevelInfoData;
namespace platform {
class Juggler;
}

// The screen of one level being played. It builds the level's record wrapper, board model, view
// root and turn controller, opens the pre-start window a second after it is built, and lets play
// begin when that window has closed. It answers the controller as its level screen and the board's
// views as their host. On a timed level it runs the countdown, which stands still while a window is
// open or a turn runs. After every turn it decides what follows (LevelEndRules): play on, the
// secondary award, a wave of bombs from the leftover moves, the win, or the out-of-moves window.
// A win or a loss is decided once: from then on nothing of the level starts, opens or ends again,
// and the result goes to the server behind the transition loader before the lobby takes over.
// Its disposal ends everything the level started.
class MainGame : public platform::DisplayObjectContainer, public ILevelScreen, public ILevelHost {
  public:
    static constexpr const char* ERROR_SECOND_INSTANCE =
        "[MainGame] Error creating MainGame! MainGame already created!!!";
    static constexpr int PRE_START_DELAY_MS = 1000;
    // After a barrel went off, the out-of-moves window waits this long.
    static constexpr int BARREL_WINDOW_DELAY_MS = 1000;
    // A move level offers more moves while this many or fewer are left.
    static constexpr int WARNING_MOVES = 5;
    // A timed level offers more seconds while this many or fewer are left.
    static constexpr int WARNING_SECONDS = 15;

    // Throws ERROR_SECOND_INSTANCE (a platform::Error) while one exists.
    MainGame();
    ~MainGame() override;

    static MainGame* instance() { return _instance; }
    // The level's own tween clock, on the global one while the level screen lives; null otherwise.
    static platform::Juggler* juggler() { return _juggler.get(); }

    platform::DisplayObject* backdrop() const { return _bg; }

    // The level record is the catalogue's own, shared: what the level writes into it is seen there.
    // A record that cannot be played is refused: nothing is built, and the player goes back to the
    // lobby.
    void init(std::shared_ptr<nlohmann::json> levelObj, int easy, bool challenge = false);
    // Play begins: the pre-start window has closed.
    void startGame();

    const std::shared_ptr<nlohmann::json>& levelData() const { return _levelData; }
    int levelId() const;
    bool isTimed() const;
    bool isChallenge() const { return _challenge; }
    // Null when the record was refused.
    const std::shared_ptr<LevelInfoData>& levelInfo() const { return _levelInfo; }
    GameStage* gameStage() const { return _gameStage; }
    GameControllerMath3* controller() const { return _controller.get(); }
    GameData* model() const { return _model.get(); }
    // The countdown of a timed level once play has begun; null on a move level, before the start and
    // once the time is out.
    LevelClock* gameTimer() const { return _gameTimer.get(); }

    // Replaces the countdown by one of that many seconds. It starts at once unless a window is
    // open; then the last window to close starts it.
    void addGameTimer(int seconds);
    // The store products that sell more moves, or seconds on a timed level: after the moves ran out,
    // and when they run low.
    int getOutBuyID() const;
    int getWarningID() const;
    // The main targets are met with at least one star; the secondary ones are complete.
    bool isMainComplete() const;
    bool isSecondaryComplete() const;
    // The leftover moves are turning into bombs, or the result is decided: the board stays closed
    // to touches.
    bool isEnding() const { return _ending || _resultDecided; }
    // The score of this play at the moment of the win; 0 before.
    int runScore() const { return _runScore; }

    // Both end the level once; every later call, from any path, does nothing.
    void winGame();
    void looseGame(std::string_view status);
    void updateView();
    void relocaleView();

    // ILevelScreen
    void pause() override;
    void resume() override;
    void checkEndGame() override;
    void looseGameNoPossibleMoves() override;
    bool isResultDecided() const override { return _resultDecided; }
    void onControllerWait() override;
    int moves() const override;
    void setMoves(int moves) override;
    bool hideAfterChange() const override;
    void clearTutorial() override;
    void playEffect(std::string_view name) override;

    // ILevelHost
    platform::DisplayObjectContainer* levelScreen() override { return this; }
    platform::Juggler* levelClock() override { return _juggler.get(); }
    int score() const override;
    void setScore(int score) override;
    void updateCounter(int targetId, int amount) override;
    std::optional<platform::Point> getItemCoords(int targetId) override;
    std::optional<platform::Point> getChestCoords() override;
    void updateChestCount() override;
    platform::DisplayObjectContainer* movesPanel() override;
    platform::DisplayObject* getMovesDO() override;
    // More moves, or seconds on a timed level while its main targets are not met.
    void addMoves(int n) override;
    bool isObjectsReady(const VCellFirstLayer& a, const VCellFirstLayer& b) override;

    const char* typeName() const override { return "MainGame"; }

    static void reset();

  protected:
    void onDispose() override;

  private:
    void layoutBackdrop();
    void buildLevel();
    void refuse(const std::string& error);
    void openPreStartWindow();
    void onWindowOpen();
    void onWindowClose();
    void onDeactivate();
    void onTimerTick(int remaining);
    void onTimerComplete();
    // The secondary task's award is on its way: the decision waits for its end.
    bool awardInFlight() const;
    void blowMoves();
    void openOutOfWindow(bool counters);
    // Marks the result decided and stops everything that could still change or end the level; false
    // when it was decided already.
    bool decideResult(const std::string& what);
    // Sends the result (to the challenge when this play is one and its record exists) behind the
    // loader; `then` runs once on whatever answer comes, the failure included.
    void sendResult(nlohmann::json result, bool challengeSave, std::function<void()> then);
    void backToLobby();
    void closeBooster();

    std::shared_ptr<nlohmann::json> _levelData = std::make_shared<nlohmann::json>();
    std::shared_ptr<LevelInfoData> _levelInfo;
    bool _challenge = false;
    bool _mainTaskSoundPlayed = false;
    bool _resultDecided = false;
    // The leftover moves became bombs.
    bool _ending = false;
    // The clock ran out while no decision could be taken; the next one takes it.
    bool _timeOutPending = false;
    int _runScore = 0;
    // The blurred map, or a plain fill.
    platform::DisplayObject* _bg = nullptr;
    std::unique_ptr<GameData> _model;
    GameStage* _gameStage = nullptr;
    std::unique_ptr<GameControllerMath3> _controller;
    std::unique_ptr<LevelClock> _gameTimer;
    platform::CallHandle _preStartTimeout;
    platform::CallHandle _refusedReturn;
    platform::CallHandle _barrelTimeout;
    std::vector<platform::Subscription> _windowListeners;
    platform::Subscription _deactivateListener;
    platform::Subscription _addedListener;
    platform::LifeToken _life;

    static inline MainGame* _instance = nullptr;
    static inline std::shared_ptr<platform::Juggler> _juggler;
};
