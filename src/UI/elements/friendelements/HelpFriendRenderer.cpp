/*
 * Lays out the common tile once in the constructor and fills it in commitData() for each entry
 * shown. Subclasses supply the line of text, the lock key, the permission and the action. The lock
 * set is shared with the tab and only read here, so a change to it shows when commitData() next
 * runs.
 */
#include "UI/elements/friendelements/HelpFriendRenderer.h"

#include <algorithm>

#include "Dimansion.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "netuser/Friend.h"

HelpFriendRenderer::HelpFriendRenderer(const std::string& labelKey, const std::string& buttonName,
                                       float buttonScale, Locks locks)
    : InviteFriendRenderer(false), _locks(std::move(locks)) {
    const float w = tileWidth();
    // Name, line and button share the tile's lower part: the photo is smaller than a picker's.
    if (UserViewWithBoldFrame* view = photo()) {
        view->setScale(HELP_PHOTO_SCALE);
        const float side = float(Dimansion::propValue(UserViewWithBoldFrame::SQUARE_SIZE)) * HELP_PHOTO_SCALE;
        // The photo view is positioned by its middle, so half its side is taken off to leave 8
        // pixels above the name. At a proportion of 1 that is 70 - 25 - 8 = 37.
        view->setPosition(w / 2, float(Dimansion::propValue(HELP_NAME_TOP)) - side / 2 - 8);
    }
    // The tile's width in design units, which the text field's constructor takes; setBoxSize()
    // below gets pixels, hence propValue() there.
    const int designW = int(w / float(Dimansion::scaleProportion()));
    if (ProportionTextField* name = nameField()) {
        name->setBoxSize(float(Dimansion::propValue(designW - 2 * NAME_MARGIN)),
                         float(Dimansion::propValue(HELP_NAME_HEIGHT)));
        name->setY(float(Dimansion::propValue(HELP_NAME_TOP)));
    }

    auto info = std::make_unique<ProportionTextField>(designW - 2 * NAME_MARGIN, INFO_HEIGHT, "",
                                                      Fonts::CENTURY_BOLD, INFO_SIZE, INFO_COLOR, true);
    info->setAutoScale(true);
    info->setHAlign(platform::HAlign::Center);
    info->setName("info");
    info->setPosition(float(Dimansion::propValue(NAME_MARGIN)), float(Dimansion::propValue(INFO_TOP)));
    _info = addChild(std::move(info));

    // The click reaches the subclass's onAction() through this; it is pure virtual, so it must not
    // be called during construction.
    auto button = std::make_unique<BaseButton>(Language::getString(labelKey), [this] { onAction(); });
    button->setName(buttonName);
    // Shrinks a button that would not fit: 160 wide in a tile of 120 gives 112 / 160 = 0.7, even
    // if 0.8 was asked for. The width must be read before the scale is set, and again after it for
    // centring.
    button->setScale(std::min(buttonScale, (w - 8) / button->width()));
    button->setPosition(float(int((w - button->width()) / 2)), float(Dimansion::propValue(BUTTON_TOP)));
    _button = addChild(std::move(button));
}

bool HelpFriendRenderer::locked() const {
    const std::string key = lockKey();
    // Without a lock set or a key the tile counts as unlocked.
    return _locks && !key.empty() && _locks->contains(key);
}

void HelpFriendRenderer::commitData() {
    InviteFriendRenderer::commitData();
    const bool friendShown = !isPlaceholder();
    if (_info) _info->setVisible(friendShown);
    if (_button) _button->setVisible(friendShown);
    if (!friendShown) {
        // A reused tile may still be locked from its last entry, so the placeholder sets touch
        // back on.
        setTouchable(true);
        return;
    }
    // An entry whose user is not known yet shows an empty line and a disabled button; infoText()
    // and actionAllowed() are asked only when there is a user.
    if (_info) _info->setText(user() ? infoText() : std::string());
    setButtonEnabled(_button, user() && actionAllowed());
    setTouchable(!locked());
}

void HelpFriendRenderer::onDispose() {
    // Button and text are ended before the base class disposes the tile, then cleared, so the null
    // checks in commitData() hold afterwards.
    if (_button) _button->destroyButton();
    if (_info) _info->dispose();
    _button = nullptr;
    _info = nullptr;
    _locks.reset();
    InviteFriendRenderer::onDispose();
}
