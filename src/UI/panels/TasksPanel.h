#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/elements/WindowTaskItem.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
}

// The targets of a level on a background, in two rows: up to three targets of the record's
// "target_type" (the score target in the second row, the others in the first), and with the stars
// flag the stars target at the end of the second row. The item class decides what each shows.
class TasksPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BACKGROUND = "start_lv_element_1";
    static constexpr size_t MAX_TARGETS = 3;
    static constexpr int ROW_GAP = 5;
    static constexpr int ITEM_GAP = 10;

    using ItemClass = std::function<std::unique_ptr<WindowTaskItem>(int targetId, int need,
                                                                    std::shared_ptr<nlohmann::json>)>;
    template <class T>
    static ItemClass itemClass() {
        return [](int targetId, int need, std::shared_ptr<nlohmann::json> levelData) {
            auto item = std::make_unique<T>(targetId, need, std::move(levelData));
            item->build();
            return std::unique_ptr<WindowTaskItem>(std::move(item));
        };
    }

    TasksPanel(std::shared_ptr<nlohmann::json> levelData, ItemClass itemClass, bool withStars = false);

    // Appends the stars target (one star) to the second row.
    void addStarsTask();
    void destroyPanel();

    platform::DisplayObjectContainer* firstRow() const { return _firstRow; }
    platform::DisplayObjectContainer* secondRow() const { return _secondRow; }
    const std::vector<WindowTaskItem*>& items() const { return _items; }
    platform::Image* background() const { return _bg; }

    const char* typeName() const override { return "TasksPanel"; }

  protected:
    void onDispose() override;

  private:
    void addItem(platform::DisplayObjectContainer& row, int targetId, int need);
    void layoutRows();

    std::shared_ptr<nlohmann::json> _levelData;
    ItemClass _itemClass;
    platform::Image* _bg = nullptr;
    platform::DisplayObjectContainer* _firstRow = nullptr;
    platform::DisplayObjectContainer* _secondRow = nullptr;
    std::vector<WindowTaskItem*> _items;
};
