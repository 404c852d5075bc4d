#include "UI/window/ChallengesWindow.h"

#include "managers/Language.h"

std::string ChallengesWindow::titleText() const {
    return Language::getString("challenges");
}
