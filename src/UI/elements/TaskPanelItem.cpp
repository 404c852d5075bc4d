/*
 * Chooses the text by target id: stars get a fixed language string without the number, while other
 * targets show _need.
 */
#include "UI/elements/TaskPanelItem.h"

#include "logicGame/StaticData.h"
#include "managers/Language.h"

std::string TaskPanelItem::counterText() const {
    if (_targetId == StaticData::STARS) return Language::getString("scor_1_star");
    if (_targetId == StaticData::SCORE) return std::to_string(_need) + " " + Language::getString("points");
    return std::to_string(_need);
}
