/*
 * Adds a friends panel to the window's body and moves it between a place behind the background and
 * a place sticking out. The panel is a child of the body, so it travels with the body's slide;
 * show hides it first, and onShowComplete starts its own slide once the body has arrived. Both
 * places are worked out from the background and the panel's tray, with separate formulas for
 * landscape and portrait. The centring overrides also measure the background, and in portrait they
 * lift the window to make room for the panel.
 */
#include "UI/window/BaseWindowWithFriends.h"

#include <algorithm>
#include <cmath>

#include "UI/panels/SideFriendsPanel.h"
#include "net/social/SNConnection.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"

namespace {
// The least room left under the friends panel's invite button, in screen pixels.
constexpr int PANEL_SCREEN_MARGIN = 6;

int halved(float v) {
    return static_cast<int>(v) >> 1;
}
}  // namespace

void BaseWindowWithFriends::addFriendsPanel(std::shared_ptr<nlohmann::json> level) {
    if (SNConnection::isNO() || !_resourceBg) return;
    destroyFriendPanel();
    auto panel = std::make_unique<SideFriendsPanel>(std::move(level));
    panel->setName("friends_panel");
    _friendsPanel = _resourceBg->addChildAt(std::move(panel), 0);
    const platform::Point at = shownPlace();
    _friendsPanel->setPosition(at.x, at.y);
}

platform::Point BaseWindowWithFriends::panelSize() const {
    // The tray alone: the invite button that hangs below it does not count.
    const platform::Image* tray = _friendsPanel ? _friendsPanel->background() : nullptr;
    if (tray) return {tray->width(), tray->height()};
    return _friendsPanel ? platform::Point{_friendsPanel->width(), _friendsPanel->height()}
                         : platform::Point{};
}

platform::Point BaseWindowWithFriends::shownPlace() const {
    if (!_friendsPanel) return {};
    const float W = _bgImg ? _bgImg->width() : 0, H = _bgImg ? _bgImg->height() : 0;
    const platform::Point size = panelSize();
    const float w = size.x, h = size.y;
    // With a background 600 wide and a tray 200 wide, x is 580, so 20 units stay behind the body.
    if (SideFriendsPanel::landscape()) return {W - BEHIND_LANDSCAPE * w, (H - h) / 2};
    // With a background 800 high and a tray 100 high, y is 740, so 60 units stay behind and 40
    // show below.
    return {(W - w) / 2, H - BEHIND_PORTRAIT * h};
}

platform::Point BaseWindowWithFriends::hiddenPlace() const {
    if (!_friendsPanel) return {};
    const float W = _bgImg ? _bgImg->width() : 0, H = _bgImg ? _bgImg->height() : 0;
    const platform::Point size = panelSize();
    const float w = size.x, h = size.y;
    // The same 600 and 200 give x 380, and the tray's right edge at 580 lies within the
    // background.
    if (SideFriendsPanel::landscape()) return {W - (1 + BEHIND_LANDSCAPE) * w, (H - h) / 2};
    return {(W - w) / 2, H - h - float(HIDDEN_PORTRAIT_GAP)};
}

int BaseWindowWithFriends::centerPosX() const {
    if (!_bgImg || !_resourceBg) return BaseWindow::centerPosX();
    return halved(float(Dimansion::width()) - _bgImg->width() * _resourceBg->scaleX()) + offsetX();
}

int BaseWindowWithFriends::centerPosY() const {
    if (!_bgImg || !_resourceBg) return BaseWindow::centerPosY();
    const int centred =
        halved(float(Dimansion::height()) - _bgImg->height() * _resourceBg->scaleY()) + offsetY();
    if (!_friendsPanel || SideFriendsPanel::landscape()) return centred;
    // Upright, the panel and its invite button hang below the window: on a short screen the window
    // rises as far as they need to stay in sight, but never past the screen's top.
    const platform::Rect hanging = _friendsPanel->bounds(_resourceBg);
    // The bounds are taken where the panel is now, perhaps hidden or in mid-slide, so its y is
    // swapped for the shown one. A bottom of 850 with the panel at 690 becomes 900 for a shown y
    // of 740.
    const float bottom = (hanging.bottom() - _friendsPanel->y() + shownPlace().y) * _resourceBg->scaleY();
    const float over = float(centred) + bottom + float(PANEL_SCREEN_MARGIN) - float(Dimansion::height());
    // At scale 1 on a screen 960 high, a body 800 high is centred at 80; a bottom of 900 plus the
    // margin overshoots by 26, so the window moves up to 54. An overshoot above 80 would stop at
    // 0.
    return over > 0 ? std::max(0, centred - int(std::ceil(over))) : centred;
}

void BaseWindowWithFriends::show() {
    // This must precede the base call: without a clock that call runs onShowComplete at once, and
    // hiding the panel afterwards would undo its shown place.
    if (_friendsPanel) {
        stopPanelSlide();
        const platform::Point at = hiddenPlace();
        _friendsPanel->setPosition(at.x, at.y);
    }
    BaseWindow::show();
}

void BaseWindowWithFriends::onShowComplete() {
    BaseWindow::onShowComplete();
    if (!_friendsPanel) return;
    const platform::Point to = shownPlace();
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) return _friendsPanel->setPosition(to.x, to.y);
    stopPanelSlide();
    _panelTween = clock->tween(_friendsPanel, PANEL_SLIDE_SECONDS, platform::Transitions::easeInOut);
    // One axis is enough, since the hidden and shown places share the other coordinate.
    _panelTween->animate(
        SideFriendsPanel::landscape() ? platform::Tween::Property::X : platform::Tween::Property::Y,
        SideFriendsPanel::landscape() ? to.x : to.y);
}

void BaseWindowWithFriends::stopPanelSlide() {
    if (!_panelTween) return;
    if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_panelTween.get());
    _panelTween.reset();
}

void BaseWindowWithFriends::destroyFriendPanel() {
    // The tween moves the panel, so it is stopped before the panel is destroyed.
    stopPanelSlide();
    if (_friendsPanel) _friendsPanel->destroyPanel();
    _friendsPanel = nullptr;
}

void BaseWindowWithFriends::updateView() {
    if (_friendsPanel && isBuilt() && !disposed()) {
        // A slide under way aims at a place computed for the old layout. The panel is updated and
        // placed before the base centres the body, because centerPosY measures it.
        stopPanelSlide();
        _friendsPanel->updateView();
        const platform::Point at = shownPlace();
        _friendsPanel->setPosition(at.x, at.y);
    }
    BaseWindow::updateView();
}

void BaseWindowWithFriends::destroyWindow() {
    destroyFriendPanel();
    BaseWindow::destroyWindow();
}

void BaseWindowWithFriends::onDispose() {
    stopPanelSlide();
    _friendsPanel = nullptr;
    BaseWindow::onDispose();
}
