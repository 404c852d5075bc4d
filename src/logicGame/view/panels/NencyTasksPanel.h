#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/data/businessLogic/TaskRules.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Geometry.h"

class LevelInfoData;
class TaskItem;
class TaskPanelHeader;
namespace platform {
class Image;
}

// The main task panel of a level ("Nancy's task"): the level's first three targets with their
// counts. The level is won only once all of them are met. The phone form lays it out; this class
// holds what it shows and counts.
//
// Building has two phases so that the phone form's items and header count: construct, then build().
class NencyTasksPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BG_TEXTURE = "game_panel_main_bg";
    static constexpr const char* TITLE_KEY = "nency_name";
    static constexpr const char* AVATAR_TEXTURE = "nency_ava";
    static constexpr float ITEM_SPACING = 80;

    explicit NencyTasksPanel(const LevelInfoData& level);
    ~NencyTasksPanel() override;

    virtual void build();

    // Adds n to the target's item until it is complete; a target without an item is ignored.
    void updateCounter(int targetId, int n);
    // Sets the item's count, also past its need (the score target follows the score).
    void setCounter(int targetId, int value);
    // The count the panel holds for a target, 0 without an item.
    int getItemCount(int targetId) const;
    // The screen position of the target's item while it is not complete; removed pieces fly there.
    std::optional<platform::Point> getItemCoords(int targetId);
    // Every counted item is complete (true without items).
    virtual bool isAllComplete() const;
    virtual void relocaleView();
    // Destroys the items and the header, then the panel.
    virtual void destroyPanel();

    // Lays the panel out in that part of the screen: the column left of the board in landscape, a
    // half of the band above it upright.
    virtual void updateView(const platform::Rect& area);
    // The screen y of the background's lower edge.
    float bottom() const;

    TaskPanelHeader* header() const { return _header; }
    platform::Image* background() const { return _bg; }
    platform::DisplayObjectContainer* itemsArea() const { return _itemsArea; }
    // The items in their row, in the order of the level's targets.
    const std::vector<TaskItem*>& items() const { return _items; }
    TaskItem* item(int targetId) const;

    const char* typeName() const override { return "NencyTasksPanel"; }

  protected:
    virtual std::unique_ptr<TaskItem> makeItem(int targetId, int need);
    virtual float itemSpacing() const { return ITEM_SPACING; }
    // The upright form's header stands at the screen's right edge.
    virtual bool rightHand() const { return false; }
    TaskItem* addItem(const TaskRules::Target& target);
    void clearItems();
    void makeHeader(const std::string& titleKey, const std::string& avatarTexture);
    void layoutItems();
    void onDispose() override;

    nlohmann::json _levelData;
    platform::Image* _bg = nullptr;
    TaskPanelHeader* _header = nullptr;
    platform::DisplayObjectContainer* _itemsArea = nullptr;
    std::vector<TaskItem*> _items;
    // Keyed by the target id as text: of two items with one id the later one counts.
    std::map<std::string, TaskItem*> _map;
    const LevelInfoData* _level;
    platform::Rect _area;
    // The part of the background under the header, in the panel's space, after the last layout.
    platform::Rect _itemsRoom;
};
