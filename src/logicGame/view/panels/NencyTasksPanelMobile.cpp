/*
 * Supplies phone-form items to the item-building code inherited from the base panel.
 */
#include "logicGame/view/panels/NencyTasksPanelMobile.h"

#include "logicGame/view/panels/TaskItem.h"

std::unique_ptr<TaskItem> NencyTasksPanelMobile::makeItem(int targetId, int need) {
    return std::make_unique<TaskItemMobile>(targetId, need, _levelData);
}
