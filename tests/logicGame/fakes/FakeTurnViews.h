#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logicGame/data/elements/FallTracks.h"
#include "logicGame/manager/IFieldView.h"
#include "logicGame/manager/ILevelScreen.h"
#include "platform/core/Calls.h"

// What the board view and the level screen were asked, in order, each line led by the runtime
// clock's time in milliseconds since the trace began: "350 fullDown 1".
class TurnTrace {
  public:
    TurnTrace() : _start(platform::Clocks::runtime().nowMicros()) {}
    void add(std::string_view what) {
        const int64_t ms = (platform::Clocks::runtime().nowMicros() - _start) / 1000;
        _lines.push_back(std::to_string(ms) + " " + std::string(what));
    }
    const std::vector<std::string>& lines() const { return _lines; }
    int64_t nowMs() const { return (platform::Clocks::runtime().nowMicros() - _start) / 1000; }
    // Starts the trace anew at the clock's present moment.
    void restart() {
        _lines.clear();
        _start = platform::Clocks::runtime().nowMicros();
    }

  private:
    int64_t _start;
    std::vector<std::string> _lines;
};

// Stands for the board view. A fall takes `fallSeconds` on the global clock (0: the callback comes
// within the same clock advance), or waits for the test to call finishFall when it is below 0.
class FakeFieldView : public IFieldView {
  public:
    explicit FakeFieldView(TurnTrace& trace) : _trace(&trace) {}

    UsersDispatcher& usersEvents() override { return _users; }
    void reDraw() override { _trace->add("reDraw"); }
    void setActive(bool on) override {
        active = on;
        _trace->add(on ? "active on" : "active off");
    }
    void initPossibleCombination(const GameData::CellList& cells) override {
        hint = cells;
        _trace->add("hint " + std::to_string(cells.size()));
    }
    void destroyPossibleAnimation() override {
        hint.clear();
        _trace->add("hint off");
    }
    void fullDown(const FallTracks& tracks, const std::function<void()>& callback) override {
        _trace->add("fullDown " + std::to_string(tracks.size()));
        _pending = callback;
        if (fallSeconds >= 0) platform::Clocks::global().delayedCall(fallSeconds, [this] { finishFall(); });
    }
    void finishFall() {
        if (auto cb = std::exchange(_pending, nullptr)) cb();
    }
    bool fallPlaying() const { return static_cast<bool>(_pending); }

    void requestSwap(int cell1, int cell2) {
        _users.dispatch(UsersEvent::CHANGE_POSITION, UsersEvent::changePosition(cell1, cell2));
    }
    void requestBooster(int cell, int boosterId) {
        _users.dispatch(UsersEvent::USE_BOOSTER, UsersEvent::useBooster(cell, boosterId));
    }

    double fallSeconds = 0.12;
    bool active = true;
    GameData::CellList hint;

  private:
    TurnTrace* _trace;
    UsersDispatcher _users;
    std::function<void()> _pending;
};

// Stands for the level screen with its moves counter, tutorial and sounds. `onCheckEndGame` lets a
// test play the level's end-of-turn decision.
class FakeLevelScreen : public ILevelScreen {
  public:
    explicit FakeLevelScreen(TurnTrace& trace) : _trace(&trace) {}

    void pause() override { _trace->add("pause"); }
    void resume() override { _trace->add("resume"); }
    void checkEndGame() override {
        _trace->add("checkEndGame");
        if (onCheckEndGame) onCheckEndGame();
    }
    void looseGameNoPossibleMoves() override {
        ++noMovesLosses;
        _trace->add("looseGameNoPossibleMoves");
    }
    bool isResultDecided() const override { return decided; }
    int moves() const override { return movesShown; }
    void setMoves(int n) override { movesShown = n; }
    bool hideAfterChange() const override { return false; }
    void clearTutorial() override {}
    void playEffect(std::string_view name) override { _trace->add("sound " + std::string(name)); }

    int movesShown = 20;
    bool decided = false;
    int noMovesLosses = 0;
    std::function<void()> onCheckEndGame;

  private:
    TurnTrace* _trace;
};
