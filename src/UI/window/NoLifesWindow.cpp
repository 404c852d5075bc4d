#include "UI/window/NoLifesWindow.h"

#include "managers/Language.h"

std::string NoLifesWindow::titleText() const {
    return Language::getString("no_lifes");
}
