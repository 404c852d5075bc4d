#include "UI/window/HelpFriendsWindow.h"

#include "managers/Language.h"

std::string HelpFriendsWindow::titleText() const {
    return Language::getString("help_friends_title");
}
