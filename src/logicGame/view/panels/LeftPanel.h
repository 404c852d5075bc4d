#pragma once
#include <memory>

#include "platform/display/DisplayObjectContainer.h"

class GameMovesPanel;
class GameScorePanel;
class LevelInfoData;
class NencyTasksPanel;
class RichieTasksPanel;

// The side panel of the level screen: the coins, the settings, the two task panels, the score panel
// and the moves counter, beside the board. Its statics are how the board's views reach the task
// counters; they hold only while a level is built.
//
// Building has two phases so that the phone form's parts are made by its own hooks: the constructor,
// then init(level), which makes each part through the make* hooks, in drawing order. The base makes
// only the score panel and the moves counter, and lays them out plainly in the band beside the board.
class LeftPanel : public platform::DisplayObjectContainer {
  public:
    LeftPanel();
    ~LeftPanel() override;

    void init(const LevelInfoData& level);

    static LeftPanel* instance() { return _instance; }
    // The main and the secondary task panel; null when the level has none.
    static NencyTasksPanel* nency() { return _nency; }
    static RichieTasksPanel* richie() { return _richie; }

    // Adds n to the target's item on both task panels; a panel without that item, or no panel,
    // changes nothing.
    static void updateCounter(int targetId, int n);
    static void setNencyCounter(int targetId, int value);
    static void setRichieCounter(int targetId, int value);

    // Lays the parts out beside the board, which has placed itself first.
    virtual void updateView();
    virtual void relocaleView();
    // Destroys the parts (coins, settings, score, moves, secondary tasks, main tasks), then itself.
    void destroyPanel();

    GameScorePanel* scorePanel() const { return _scorePanel; }
    GameMovesPanel* movesPanel() const { return _movesPanel; }
    platform::DisplayObjectContainer* coinsPanel() const { return _coinsPanel; }
    platform::DisplayObjectContainer* settingsPanel() const { return _settingsPanel; }

    const char* typeName() const override { return "LeftPanel"; }

    static void reset();

  protected:
    virtual std::unique_ptr<platform::DisplayObjectContainer> makeCoinsPanel() { return nullptr; }
    virtual std::unique_ptr<platform::DisplayObjectContainer> makeSettingsPanel(const LevelInfoData&) {
        return nullptr;
    }
    virtual std::unique_ptr<NencyTasksPanel> makeNencyPanel(const LevelInfoData&);
    virtual std::unique_ptr<RichieTasksPanel> makeRichiePanel(const LevelInfoData&);
    // The central plate under the score panel and the moves counter.
    virtual std::unique_ptr<platform::DisplayObject> makePlate() { return nullptr; }
    virtual std::unique_ptr<GameScorePanel> makeScorePanel(const LevelInfoData& level);
    virtual std::unique_ptr<GameMovesPanel> makeMovesPanel(const LevelInfoData& level);
    // The coins and settings panels' own ends, before they are disposed.
    virtual void destroyCoinsPanel() {}
    virtual void destroySettingsPanel() {}

    void onDispose() override;

    platform::DisplayObjectContainer* _coinsPanel = nullptr;
    platform::DisplayObjectContainer* _settingsPanel = nullptr;
    platform::DisplayObject* _plate = nullptr;
    GameScorePanel* _scorePanel = nullptr;
    GameMovesPanel* _movesPanel = nullptr;

  private:
    void clearStatics();
    void layoutTaskPanels();

    static inline LeftPanel* _instance = nullptr;
    static inline NencyTasksPanel* _nency = nullptr;
    static inline RichieTasksPanel* _richie = nullptr;
};
