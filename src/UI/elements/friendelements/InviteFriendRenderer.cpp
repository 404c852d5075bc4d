/*
 * Builds the parts of a friend tile once, then redraws them from each entry the list hands over.
 * commitData() turns the entry's id into a shared friend record, or into an empty Friend for the
 * placeholder id, and sets photo, name and box from it. Clicks and check() write the selection
 * back into that record. The tile's children belong to the display tree; the pointers kept here
 * only refer to them, and are nulled on disposal.
 */
#include "UI/elements/friendelements/InviteFriendRenderer.h"

#include <algorithm>

#include "Dimansion.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/BaseCheckBox.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserPhoto.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "platform/display/Image.h"

namespace {
// Built on first use and shared by the whole class, so a listener hears every tile and tells them
// apart by the event's item.
platform::EventDispatcher<InviteFriendRenderer::CheckEvent>& events() {
    static platform::EventDispatcher<InviteFriendRenderer::CheckEvent> d;
    return d;
}
}  // namespace

platform::EventDispatcher<InviteFriendRenderer::CheckEvent>& InviteFriendRenderer::dispatcher() {
    return events();
}

void InviteFriendRenderer::reset() {
    events().clear();
}

InviteFriendRenderer::InviteFriendRenderer(bool withCheckBox) {
    if (auto bg = Atlases::getImageFromTexture(BACKGROUND)) _bg = addChild(std::move(bg));
    const float w = tileWidth();

    auto photo = std::make_unique<UserViewWithBoldFrame>();
    photo->setScale(PHOTO_SCALE);
    const float photoSide = float(Dimansion::propValue(UserViewWithBoldFrame::SQUARE_SIZE)) * PHOTO_SCALE;
    // The view stands by its middle; its frame reaches a little beyond the square.
    photo->setPosition(w / 2, float(Dimansion::propValue(NAME_TOP)) - photoSide / 2 - 8);
    _photo = addChild(std::move(photo));

    // The text field takes its size in design units while w is already scaled, so the scale is
    // divided out first. With w = 288 and a proportion of 2, designW is 144 and the name gets 144
    // - 12 = 132.
    const int designW = int(w / float(Dimansion::scaleProportion()));
    auto name = std::make_unique<ProportionTextField>(designW - 2 * NAME_MARGIN, NAME_HEIGHT, "",
                                                      Fonts::CENTURY_BOLD, NAME_SIZE, NAME_COLOR, true);
    name->setAutoScale(true);
    name->setName("name");
    name->setPosition(float(Dimansion::propValue(NAME_MARGIN)), float(Dimansion::propValue(NAME_TOP)));
    _name = addChild(std::move(name));
    // Without a box _box stays null, which is why the other methods test it.
    if (!withCheckBox) return;

    auto box = std::make_unique<BaseCheckBox>(Language::getString("send"), [this] { onBoxClick(); });
    box->setName("check");
    box->setChecked(false);
    box->setLabelBox(BOX_LABEL_WIDTH, BOX_LABEL_HEIGHT);
    box->setPosition(float(int((w - box->width()) / 2)), float(Dimansion::propValue(BOX_TOP)));
    _box = addChild(std::move(box));
}

float InviteFriendRenderer::tileWidth() const {
    return _bg ? _bg->quadWidth() : float(Dimansion::propValue(WIDTH));
}

float InviteFriendRenderer::tileHeight() const {
    return _bg ? _bg->quadHeight() : float(Dimansion::propValue(HEIGHT));
}

// Goes by the record's empty flag, not by the id, so it is false until commitData() has run.
bool InviteFriendRenderer::isPlaceholder() const {
    return _friend && _friend->isEmpty();
}

// Runs for a new entry and for refresh() alike; only the comparison with _shownId tells them
// apart. After disableButton() on friend "7", a refresh leaves the box disabled, while an entry
// "8" enables it.
void InviteFriendRenderer::commitData() {
    const std::string id = Friends::idOf(data(), "userId");
    setName("friend_" + id);
    // A button disabled for the entry shown before is enabled again for this one.
    if (id != _shownId) enableButtons();
    if (id == PLACEHOLDER_ID) {
        if (!isPlaceholder()) {
            _friend = std::make_shared<Friend>();
            _friend->setIsEmpty(true);
        }
        _shownId = id;
        showPlaceholder(true);
        return;
    }
    showPlaceholder(false);
    const std::shared_ptr<Friend> shown = id.empty() ? nullptr : Friends::getFiendByID(id);
    // The same friend again keeps his photo: it may still be loading.
    if (_photo && (shown != _friend || id != _shownId || !_photo->userPhoto()))
        _photo->addUserPhoto(UserPhoto::of(shown.get()));
    // Stored only after the photo test above, which compares the new record with the one shown
    // before.
    _friend = shown;
    _shownId = id;
    if (_name) _name->setText(_friend ? _friend->fullName() : "");
    if (_box) {
        // An entry whose friend is unknown has nothing to select.
        if (!_friend) setButtonEnabled(_box, false);
        // Read after the box was enabled or disabled above: a disabled box is drawn unticked even
        // if the record says checked, and the record is left as it is.
        _box->setChecked(_friend && _box->touchable() && _friend->checked());
    }
}

void InviteFriendRenderer::showPlaceholder(bool placeholder) {
    for (platform::DisplayObject* part :
         {static_cast<platform::DisplayObject*>(_photo), static_cast<platform::DisplayObject*>(_name),
          static_cast<platform::DisplayObject*>(_box)})
        if (part) part->setVisible(!placeholder);
    // The invite button is made the first time the tile needs it, then only hidden and shown.
    if (placeholder && !_invite) {
        auto invite = std::make_unique<BaseButton>(Language::getString("invite_friend"),
                                                   [] { SendRequestFriendsWindow::show(); });
        invite->setName("invite_friend");
        invite->setLabelFormat({.wordWrap = false});
        // The width read here is the unscaled one. In a tile 144 wide, a button of 170 gets
        // min(0.9, 136 / 170) = 0.8. The centring below needs the scale set first.
        const float scale = std::min(INVITE_SCALE, (tileWidth() - 8) / invite->width());
        invite->setScale(scale);
        invite->setPosition(float(int((tileWidth() - invite->width()) / 2)),
                            float(int((tileHeight() - invite->height()) / 2)));
        _invite = addChild(std::move(invite));
    }
    if (_invite) _invite->setVisible(placeholder);
}

void InviteFriendRenderer::onBoxClick() {
    if (!_box || !_friend) return;
    // The record is updated before the event goes out, so a listener reading the records finds the
    // new selection.
    _friend->setChecked(_box->checked());
    // Only one friend at a time may be picked on VK: the list that shows the tile sees to it.
    if (SNConnection::isVK()) dispatcher().dispatch(FRIEND_ITEM_CHECK, CheckEvent{this});
}

// Box and record get the same resulting mark: check(true) on a tile that takes no touches also
// clears the friend's own flag. A tile without a box changes neither.
void InviteFriendRenderer::check(bool checked) {
    if (!_box) return;
    const bool mark = checked && _box->touchable() && touchable();
    _box->setChecked(mark);
    if (_friend && !isPlaceholder()) _friend->setChecked(mark);
}

bool InviteFriendRenderer::isChecked() const {
    return _box && _box->checked();
}

std::string InviteFriendRenderer::userName() const {
    return _friend && !isPlaceholder() ? _friend->fullName() : std::string();
}

void InviteFriendRenderer::setButtonEnabled(BaseButton* button, bool enabled) {
    if (!button) return;
    button->setTouchable(enabled);
    button->setButtonState(enabled ? BaseButton::State::Up : BaseButton::State::Disabled);
}

void InviteFriendRenderer::enableButtons() {
    setButtonEnabled(_box, true);
    setButtonEnabled(_invite, true);
}

void InviteFriendRenderer::disableButton() {
    setButtonEnabled(_box, false);
    setButtonEnabled(_invite, false);
    // Only the box is unticked; the friend's record keeps its selection.
    if (_box) _box->setChecked(false);
}

// Leaves the photo to onDispose(). The pointers are nulled because onDispose() calls this again,
// and that second pass must find nothing left to release.
void InviteFriendRenderer::freeMem() {
    if (_box) _box->destroyButton();
    if (_invite) _invite->destroyButton();
    if (_bg) _bg->dispose();
    if (_name) _name->dispose();
    _box = nullptr;
    _invite = nullptr;
    _bg = nullptr;
    _name = nullptr;
}

void InviteFriendRenderer::destroyItem() {
    _friend.reset();
    dispose();
}

void InviteFriendRenderer::onDispose() {
    freeMem();
    if (_photo) _photo->destroyUserView();
    _photo = nullptr;
    _friend.reset();
    platform::ItemRenderer::onDispose();
}
