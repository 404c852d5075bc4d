#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/data/businessLogic/ISecondaryTaskPanel.h"
#include "logicGame/data/businessLogic/TaskRules.h"
#include "logicGame/manager/ILevelScreen.h"
#include "logicGame/manager/TutorialSteps.h"
#include "platform/core/Calls.h"

class GameControllerMath3;
class GameData;
class HeadlessBoardView;

// The level screen of a play without a screen: the moves counter or the countdown of a timed
// level, the main and secondary targets with the secondary task's award and the chest gate, the
// tutorial's scripted refills, the end-of-level bombs and the decision of the result, by the same
// rules as the level screen (LevelEndRules). A player who is offered more moves or seconds
// declines; the out-of-moves window loses the level. The message that no move is possible loses at
// once: a bot has no Cancel to play on with.
// Of the tutorial the steps are walked as on the screen (TutorialSteps), for their scripted refills:
// no overlay and no gate on the swap, which a bot has no use for, and no step is closed by a touch.
class HeadlessLevelScreen final : public ILevelScreen, public ISecondaryTaskPanel {
  public:
    using Target = TaskRules::Target;

    HeadlessLevelScreen(GameData& model, HeadlessBoardView& view);
    ~HeadlessLevelScreen() override;
    HeadlessLevelScreen(const HeadlessLevelScreen&) = delete;
    HeadlessLevelScreen& operator=(const HeadlessLevelScreen&) = delete;

    // The controller whose turn the clock of a timed level asks about when it runs out.
    void setController(const GameControllerMath3* controller) { _controller = controller; }
    // Play begins (the pre-start window closed): the tutorial's first step, the countdown.
    void begin();
    // The board takes touches: no end-of-level bombs or award shots are on their way.
    bool touchable() const { return _touchable; }

    // ILevelScreen
    void pause() override;
    void resume() override;
    void checkEndGame() override;
    void looseGameNoPossibleMoves() override;
    bool isResultDecided() const override { return !_status.empty(); }
    void onControllerWait() override;
    int moves() const override { return _moves; }
    void setMoves(int moves) override { _moves = moves; }
    bool hideAfterChange() const override;
    void clearTutorial() override;
    void playEffect(std::string_view) override {}
    // ISecondaryTaskPanel
    bool isRefreshView() const override { return _refreshView; }

    // A piece's extra-moves badge reached the counter.
    void addMoves(int n);

    const std::vector<Target>& targets() const { return _targets; }
    // The count shown for a target, which stops at its need.
    int targetCount(const Target& t) const;
    bool targetMet(const Target& t) const { return targetCount(t) >= t.need; }
    int score() const;
    int stars() const;
    // "" while the level goes on; then "win" or one of the lose statuses.
    const std::string& status() const { return _status; }
    // The moves (seconds) left when the level was won, before the end-of-level bombs took them.
    int leftAtWin() const { return _leftWhenMet; }
    const nlohmann::json& chestWins() const;
    // The level result record a win writes ({score, stars, prevScore, chest}); null before a win.
    const nlohmann::json& best() const { return _best; }

  private:
    bool mainTaskComplete() const;
    bool secondaryTaskComplete() const;
    void deliverAward();
    void shootAward(int awardId, std::vector<int> cells, size_t next);
    void startCountdown();
    void stopCountdown();
    void onSecond();
    void nextTutorialStep();
    void win();
    void lose(const char* status);

    GameData* _model;
    HeadlessBoardView* _view;
    const GameControllerMath3* _controller = nullptr;
    bool _timed;
    int _moves;
    std::vector<Target> _targets;
    std::vector<Target> _secondary;
    int _awardIdx = 0;
    bool _secondaryDone = false;
    bool _refreshView = false;
    bool _touchable = true;
    bool _bombsAsked = false;
    int _leftWhenMet = 0;
    bool _countdownRunning = false;
    bool _clockOut = false;
    bool _timeOutPending = false;
    bool _awardFlying = false;
    nlohmann::json _best;
    platform::CallHandle _countdown;
    std::vector<platform::CallHandle> _shots;
    // While the level's tutorial runs.
    std::optional<TutorialSteps> _tutorial;
    std::string _status;
};
