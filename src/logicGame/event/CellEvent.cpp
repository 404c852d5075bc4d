/*
 * Maps the change a cell event carries to the text key of its data record.
 */
#include "logicGame/event/CellEvent.h"

std::string_view CellEvent::key() const {
    switch (change) {
        case Change::Built:
            return "";
        case Change::ExplodeCell:
            return "explodeCell";
        case Change::SetNewCellType:
            return "setNewCellType";
    }
    return "";
}
