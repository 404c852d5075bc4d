#pragma once
#include <memory>
#include <vector>

#include "logicGame/data/businessLogic/ISecondaryTaskPanel.h"
#include "logicGame/view/panels/NencyTasksPanel.h"
#include "platform/core/Calls.h"

class BuyForCoinsMiddleButton;
namespace platform {
class Juggler;
}

// The secondary task panel of a level: one extra target drawn from the level's secondary lists, and
// the award of its character. Once the target is met the award flies onto the board (hammers,
// dynamite or lightning) and the panel offers to draw a new task for coins; while it does, a chest
// may enter the board.
//
// The award's flights run on the global clock, on a clock of the panel's own that its end stops:
// nothing of a delivery arrives once the panel is gone.
class RichieTasksPanel : public NencyTasksPanel, public ISecondaryTaskPanel {
  public:
    static constexpr const char* TITLE_PREFIX = "perc_name_";
    static constexpr const char* AVATAR_PREFIX = "booster_";
    static constexpr const char* LIGHTNING_CLIP = "CatLightnight";
    static constexpr float ITEM_SPACING = 62;
    static constexpr double FLIGHT_SECONDS = 0.7;
    static constexpr double LIGHTNING_SECONDS = 1.0;
    static constexpr float FLIGHT_TOP_Y = -50;
    static constexpr float FLIGHT_TURN = 360;

    // Draws the first task.
    explicit RichieTasksPanel(const LevelInfoData& level);
    ~RichieTasksPanel() override;

    void build() override;

    // False while the panel has no item: no task on this level, or the refresh view.
    bool isAllComplete() const override;
    // Delivers the award of the completed task onto the board.
    void addAward();
    // No item, no portrait or title, the re-roll button; the board takes touches again unless the
    // level is ending.
    void setRefreshView();
    int currentAwardIdx() const { return _awardIdx; }
    bool isRefreshView() const override { return _refreshButton != nullptr; }
    bool hasTask() const { return _hasTask; }
    bool isDelivering() const { return _delivering; }
    // Award pictures and clips still on their way.
    size_t inFlight() const { return _flying.size(); }
    BuyForCoinsMiddleButton* refreshButton() const { return _refreshButton; }
    void destroyPanel() override;
    void updateView(const platform::Rect& area) override;

    const char* typeName() const override { return "RichieTasksPanel"; }

  protected:
    float itemSpacing() const override { return ITEM_SPACING; }
    bool rightHand() const override { return true; }
    // The tutorial of the level is running: on its level it fixes which task is drawn.
    virtual bool tutorialRunning() const;
    void onDispose() override;

  private:
    bool drawTask(bool firstList);
    void showTask();
    void onRefreshClick();
    void onRefreshBought();
    void flyPictures(int awardId, const std::vector<int>& cells, platform::Point from);
    void strikeLightning(const std::vector<int>& cells, platform::Point from);
    void handOver(int cellId, int awardId, bool isLast);
    void finishDelivery(int awardId);
    void placeRefreshButton();
    void endClock();

    bool _hasTask = false;
    bool _firstList = true;
    bool _delivering = false;
    bool _refreshing = false;
    TaskRules::Target _target;
    int _awardIdx = 0;
    BuyForCoinsMiddleButton* _refreshButton = nullptr;
    std::shared_ptr<platform::Juggler> _clock;
    std::vector<platform::DisplayObject*> _flying;
    platform::LifeToken _life;
};
