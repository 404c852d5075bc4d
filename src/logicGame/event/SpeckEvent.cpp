/*
 * Maps the change a piece event carries to the text key of its data record. The switch has no
 * default; the return after it serves a value outside the enum, so control cannot run off the end.
 */
#include "logicGame/event/SpeckEvent.h"

std::string_view SpeckEvent::key() const {
    switch (change) {
        case Change::Place:
            return "";
        case Change::Create:
            return "create";
        case Change::Back:
            return "back";
        case Change::Life:
            return "life";
        case Change::GameCounter:
            return "gameCounter";
        case Change::ConvertGem:
            return "convertGem";
        case Change::ConvertBox:
            return "convertBox";
        case Change::Conversion:
            return "conversion";
        case Change::RemixType:
            return "remixType";
        case Change::Remove:
            return "remove";
        case Change::Delete:
            return "delete";
    }
    return "";
}
