#include "UI/window/SendRequestFriendsWindow.h"

#include <vector>

#include "UI/elements/WndSimpleTitle.h"
#include "helpers/WindowHelper.h"
#include "managers/Friends.h"
#include "managers/Language.h"

namespace {
constexpr int TITLE_Y = 30;
constexpr int TITLE_WIDTH = 560;
constexpr int TITLE_HEIGHT = 50;
}  // namespace

void SendRequestFriendsWindow::show(const std::string& mode) {
    WindowParams params;
    if (mode == MODE_ASK_HELP_LEVEL_FAILED) {
        params = {{"title", "send_help_level_failed"},
                  {"requestType", "level"},
                  {"users", Friends::appFriendIds()}};
    } else if (mode == MODE_ASK_HELP_NEW_CHAPTER) {
        params = {{"title", "send_help_open_new_chapter"},
                  {"requestType", "episode"},
                  {"users", Friends::appFriendIds()}};
    } else {
        params = {{"title", "enjoy_game_with_friends"},
                  {"requestType", "invite"},
                  {"users", Friends::invitableFriendIds()}};
    }
    WindowHelper::show<SendRequestFriendsWindow>(std::move(params));
}

void SendRequestFriendsWindow::createContent() {
    auto title = std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT, "");
    title->setName("title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
}

void SendRequestFriendsWindow::init(WindowParams params) {
    BaseWindow::init(std::move(params));
    if (_title) _title->setText(Language::getString(_params.value<std::string>("title")));
}

void SendRequestFriendsWindow::onDispose() {
    _title = nullptr;
    BaseWindow::onDispose();
}
