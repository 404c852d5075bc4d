#include "UI/window/ChestWindow.h"

#include "managers/Language.h"

std::string ChestWindow::titleText() const {
    return Language::getString("daily_chest_title");
}
