/*
 * Shows a friend slot as a button with a framed photo on its face and a text line below. The
 * constructor gives it the empty look; setUser() stores a friend and redraws both parts, and the
 * stored friend is what turns the click's action off.
 */
#include "UI/elements/friendelements/NewChapterFriendItem.h"

#include "AppLog.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserPhoto.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "netuser/Friend.h"

namespace {
constexpr uint32_t TEXT_COLOR = 0x6E3D15;
}

NewChapterFriendItem::NewChapterFriendItem() : BaseButton("", {}, SKIN) {
    setName("friend_slot");
    const float side = width();
    auto photo = std::make_unique<UserViewWithBoldFrame>();
    photo->addUserPhoto(UserPhoto::of(nullptr));
    photo->setPosition(side / 2, height() / 2);  // the view stands by its middle
    _photo = addChild(std::move(photo));

    auto text =
        std::make_unique<ProportionTextField>(TEXT_WIDTH, TEXT_HEIGHT, Language::getString("ask_friend"),
                                              Fonts::CENTURY_BOLD, 18, TEXT_COLOR, true);
    text->setAutoScale(true);
    // Centred on the slot even when the text is wider: a side of 90 gives (90 - 110) / 2 = -10.
    text->setPosition((side - float(TEXT_WIDTH)) / 2, height() + TEXT_GAP);
    _text = addChild(std::move(text));
}

void NewChapterFriendItem::setUser(std::shared_ptr<Friend> friend_) {
    if (!friend_) {
        AppLog::tr("[NewChapterFriendItem] setUser :: no friend, the slot stays as it is");
        return;
    }
    // From here on _user is read, since the parameter is empty after the move.
    _user = std::move(friend_);
    if (_photo) _photo->addUserPhoto(UserPhoto::of(_user.get()));
    if (_text) _text->setText(_user->fullName());
}

void NewChapterFriendItem::onCallback() {
    if (_user) return;  // a friend who helped is only shown
    SendRequestFriendsWindow::show(SendRequestFriendsWindow::MODE_ASK_HELP_NEW_CHAPTER);
}

void NewChapterFriendItem::onDispose() {
    // The photo view is released before the base class disposes the button.
    if (_photo) _photo->destroyUserView();
    _photo = nullptr;
    _text = nullptr;
    BaseButton::onDispose();
}
