/*
 * Lets the player pick friends and send them a request. show() turns a mode into a title, a
 * request type and a list of ids, while other callers pass these params themselves.
 * createContent() builds an empty title and the list panel, and init() fills both from the stored
 * params. The panel's send event goes through onSent(), which closes the window and then reports
 * the chosen ids to the caller, if one asked for them.
 */
#include "UI/window/SendRequestFriendsWindow.h"

#include <algorithm>
#include <cmath>

#include "UI/elements/WndSimpleTitle.h"
#include "UI/panels/RequestFriendsPanel.h"
#include "helpers/WindowHelper.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "platform/display/Image.h"

namespace {
constexpr double SCREEN_SHARE = 0.95;
}  // namespace

void SendRequestFriendsWindow::show(const std::string& mode) {
    WindowParams params;
    // Both help modes list the app's friends; an unknown mode falls through to an invitation of
    // those who can still be invited. No callback is set in these cases, so nobody is preselected.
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

double SendRequestFriendsWindow::windowScale() const {
    // A missing or empty background would mean a division by zero, so the base's scale is used.
    if (!_bgImg || _bgImg->quadWidth() <= 0 || _bgImg->quadHeight() <= 0) return BaseWindow::windowScale();
    const double scale = std::min(Dimansion::width() * SCREEN_SHARE / _bgImg->quadWidth(),
                                  Dimansion::height() * SCREEN_SHARE / _bgImg->quadHeight());
    // Rounds down to hundredths so that the plate stays within its share of the screen: 1.0556
    // becomes 1.05. The tiny addition saves exact values from binary rounding, as 0.29 * 100 comes
    // out just under 29 and would drop to 0.28.
    return std::floor(scale * 100 + 1e-9) / 100;
}

void SendRequestFriendsWindow::updateView() {
    // The scale is set before the base updates the view, and skipped while the window is unbuilt
    // or already disposed.
    if (isBuilt() && !disposed() && _resourceBg) _resourceBg->setScale(float(windowScale()));
    BaseWindow::updateView();
}

void SendRequestFriendsWindow::createContent() {
    auto title = std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT, "");
    title->setName("title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);

    auto panel = ListScrollPanel::create<RequestFriendsPanel>();
    panel->setName("request_friends");
    // The handler holds a bare `this`, so onDispose() resets the subscription. Ids that are not
    // strings are skipped: "12", 7, "15" gives "12" and "15". Missing data gives an empty list,
    // which still counts as sent.
    _sentSub = panel->on(RequestFriendsPanel::EVENT_SEND_REQUEST, [this](const platform::Event& e) {
        std::vector<std::string> iIds;
        if (const auto it = e.data().find("iIds"); it != e.data().end() && it->is_array())
            for (const auto& id : *it)
                if (id.is_string()) iIds.push_back(id.get<std::string>());
        onSent(iIds);
    });
    _panel = _resourceBg->addChild(std::move(panel));
}

void SendRequestFriendsWindow::init(WindowParams params) {
    // The base goes first here, because the lines below read _params, which it fills.
    BaseWindow::init(std::move(params));
    if (_title) _title->setText(Language::getString(_params.value<std::string>("title")));
    if (!_panel) return;
    _panel->setRequestType(_params.value<std::string>("requestType", "invite"));
    const auto* users = _params.get<std::vector<std::string>>("users");
    _panel->initFriends(users ? *users : std::vector<std::string>{});
    _panel->setPosition(float(centredX(float(Dimansion::propValue(RequestFriendsPanel::WIDTH)))),
                        float(Dimansion::propValue(PANEL_Y)));
    // Selecting comes after initFriends(), which supplies the friends to select.
    if (_params.has("onOnSendRequest")) _panel->selectAll();
}

void SendRequestFriendsWindow::onSent(const std::vector<std::string>& iIds) {
    // The params go with the window; the callback may open another.
    const OnSendRequest* given = _params.get<OnSendRequest>("onOnSendRequest");
    const OnSendRequest callback = given ? *given : OnSendRequest{};
    const WindowParams::Callback* plain = _params.get<WindowParams::Callback>("onOnSendRequest");
    const WindowParams::Callback bare = plain ? *plain : WindowParams::Callback{};
    onClose();
    // The ids go out as an array, possibly an empty one, so a receiver that tests for null will
    // not take this for an unknown result.
    if (callback) callback(nlohmann::json(iIds));
    if (bare) bare();
}

void SendRequestFriendsWindow::onDispose() {
    // The subscription ends before the panel pointer is dropped, so no send event reaches a
    // disposed window.
    _sentSub.reset();
    _title = nullptr;
    _panel = nullptr;
    BaseWindow::onDispose();
}
