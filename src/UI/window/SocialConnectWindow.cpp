/*
 * Fills the window once with a title and one of two panels, chosen by whether the player is signed
 * in at that moment; each panel is created before it is placed, since its height decides where it
 * stands under the title.
 */
#include "UI/window/SocialConnectWindow.h"

#include <algorithm>

#include "UI/elements/WndSimpleTitle.h"
#include "UI/panels/LoggedSocialConnectPanel.h"
#include "UI/panels/SocialConnectPanel.h"
#include "managers/Language.h"
#include "net/social/SNConnection.h"
#include "platform/display/Image.h"

namespace {
constexpr int TITLE_Y = 28;
// Narrow enough to keep clear of the close button.
constexpr int TITLE_WIDTH = 260;
constexpr int TITLE_HEIGHT = 44;
constexpr int BOTTOM_MARGIN = 30;
}  // namespace

void SocialConnectWindow::createContent() {
    const bool signedIn = SNConnection::loggined();
    auto title = std::make_unique<WndSimpleTitle>(
        TITLE_WIDTH, TITLE_HEIGHT, Language::getString(signedIn ? "you_connected" : "connect_to_sn"));
    title->setName("title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
    if (signedIn) {
        auto panel = std::make_unique<LoggedSocialConnectPanel>();
        panel->setName("account");
        // Measured before the call below, since the move leaves the local pointer empty.
        const int y = panelY(panel->height());
        _logged = addWndChildCenter(std::move(panel), y);
    } else {
        auto panel = std::make_unique<SocialConnectPanel>(guard([this] { onClose(); }));
        panel->setName("networks");
        const int y = panelY(panel->height());
        _connect = addWndChildCenter(std::move(panel), y);
    }
}

int SocialConnectWindow::panelY(float panelHeight) const {
    // Centred in the room under the title; without a background to measure, right under it.
    const int top = TITLE_Y + TITLE_HEIGHT;
    // With no background the room is 0 - 102, so the clamp below gives 72, right under the title.
    // With a room of 300, a panel 200 high starts at 72 + 50 = 122.
    const float room = (_bgImg ? _bgImg->quadHeight() : 0) - float(top + BOTTOM_MARGIN);
    return top + std::max(0, int(room - panelHeight) / 2);
}

void SocialConnectWindow::onDispose() {
    _title = nullptr;
    _connect = nullptr;
    _logged = nullptr;
    BaseWindow::onDispose();
}
