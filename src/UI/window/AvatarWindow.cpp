#include "UI/window/AvatarWindow.h"

#include <algorithm>
#include <cmath>

#include "managers/Atlases.h"
#include "platform/display/Image.h"

namespace {
// The most of the screen the body (and the avatar above it) may cover.
constexpr double MAX_WIDTH_SHARE = 0.94;
constexpr double MAX_HEIGHT_SHARE = 0.92;
}  // namespace

double AvatarWindow::windowScale() const {
    // A large factor makes the body wider than a portrait screen: it is held to what the screen
    // shows whole.
    const double wanted = BaseWindow::windowScale();
    const float bgWidth = _bgImg ? _bgImg->quadWidth() : 0, bgHeight = _bgImg ? _bgImg->quadHeight() : 0;
    if (bgWidth <= 0 || bgHeight <= 0 || Dimansion::width() <= 0 || Dimansion::height() <= 0) return wanted;
    const float above = Atlases::getTexture(avatarTexture()).height() * AVATAR_ABOVE;
    const double fit = std::min(Dimansion::width() * MAX_WIDTH_SHARE / bgWidth,
                                Dimansion::height() * MAX_HEIGHT_SHARE / (bgHeight + above));
    return std::min(wanted, std::floor(fit * 100) / 100);
}

int AvatarWindow::offsetY() const {
    // Centred with the avatar that stands above the body's top edge.
    if (!_resourceBg) return 0;
    return int(-_resourceBg->bounds(_resourceBg).y * _resourceBg->scaleY());
}

void AvatarWindow::addAvatar() {
    if (auto avatar = Atlases::getImageFromTexture(avatarTexture())) {
        const float h = avatar->height();
        _avatar = addWndChildCenter(std::move(avatar), int(-h * AVATAR_ABOVE));
    }
}

void AvatarWindow::onDispose() {
    _avatar = nullptr;
    BaseWindow::onDispose();
}
