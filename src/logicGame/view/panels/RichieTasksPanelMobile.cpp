/*
 * Gives the secondary target its phone-form item, built with the level's data.
 */
#include "logicGame/view/panels/RichieTasksPanelMobile.h"

#include "logicGame/view/panels/TaskItem.h"

std::unique_ptr<TaskItem> RichieTasksPanelMobile::makeItem(int targetId, int need) {
    return std::make_unique<TaskItemMobile>(targetId, need, _levelData);
}
