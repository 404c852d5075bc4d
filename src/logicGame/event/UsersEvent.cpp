/*
 * Gives the text name of a player input event from its stored type, matching the names noted
 * beside the constants.
 */
#include "logicGame/event/UsersEvent.h"

std::string_view UsersEvent::typeName() const {
    switch (_type) {
        case Type::ChangePosition:
            return "change position";
        case Type::UseBooster:
            return "use_booster";
        case Type::AddSecondaryAward:
            return "add_secondary_award";
        case Type::SelectCell:
            return "select_cell";
    }
    return "";
}
