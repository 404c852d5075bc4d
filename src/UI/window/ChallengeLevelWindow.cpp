#include "UI/window/ChallengeLevelWindow.h"

#include "managers/Language.h"

std::string ChallengeLevelWindow::titleText() const {
    return Language::getString("challenge_friends_title");
}
