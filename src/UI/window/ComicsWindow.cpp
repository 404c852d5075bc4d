#include "UI/window/ComicsWindow.h"

#include "managers/Language.h"

std::string ComicsWindow::titleText() const {
    return Language::getString("comics_title");
}
