/*
 * Centres a picture on the round plate and offers derived buttons two tools: a badge made on
 * demand and a subscription that reruns an update. A derived button would typically pass follow an
 * update that ends in setBadge.
 */
#include "UI/elements/LobbyRoundButton.h"

#include <algorithm>

#include "UI/elements/CheckButton.h"
#include "managers/Atlases.h"
#include "netuser/User.h"
#include "platform/display/Image.h"

namespace {
constexpr float FACE_SHARE = 0.72f;
}  // namespace

LobbyRoundButton::LobbyRoundButton(const std::string& picture, std::function<void()> onClick)
    : BaseButton("", std::move(onClick), SKIN_CIRCLE_BIG, "", CLICK_SOUND) {
    if (auto image = Atlases::getImageFromTexture(picture)) {
        image->setTouchable(false);
        // Pictures shared with other screens come larger than the plate's face.
        const float room = FACE_SHARE * std::min(_upTexture.width(), _upTexture.height());
        // Shrinks but does not enlarge: on a plate 100 across the room is 72, so a 90 by 60
        // picture is scaled by 0.8 and a 50 by 50 one stays at 1. The inner floor of 1 avoids
        // dividing by zero for an empty picture.
        image->setScale(std::min(1.f, room / std::max(1.f, std::max(image->width(), image->height()))));
        image->setPosition(float(int(_upTexture.width() - image->width()) / 2),
                           float(int(_upTexture.height() - image->height()) / 2));
        _picture = addChild(std::move(image));
    }
}

void LobbyRoundButton::setBadge(bool ready) {
    const char* type = ready ? CheckButton::TYPE_GREEN : CheckButton::TYPE_RED;
    // Later calls only recolour the existing badge, so there is one at most.
    if (_badge) return _badge->updateType(type);
    auto badge = std::make_unique<CheckButton>(std::function<void()>{}, type);
    badge->setTouchable(false);
    badge->setName("badge");
    // Its middle on the plate's edge, a little in from the corner.
    badge->setPosition(float(_upTexture.width()) - badge->width() * 0.85f,
                       float(_upTexture.height()) - badge->height() * 0.85f);
    _badge = addChild(std::move(badge));
}

void LobbyRoundButton::follow(const char* event, std::function<void()> update) {
    // Runs before subscribing so the button is right from the start, and has to, as the next
    // statement moves the function away. Only one subscription is held, so a second call replaces
    // the first.
    update();
    _listener =
        User::dispatcher().add(event, guard([update = std::move(update)](const UserEvent&) { update(); }));
}

void LobbyRoundButton::onDispose() {
    // The subscription goes first, so no event runs the update while the parts are being cleared.
    _listener.reset();
    _picture = nullptr;
    _badge = nullptr;
    BaseButton::onDispose();
}
