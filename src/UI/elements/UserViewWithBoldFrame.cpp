/*
 * Stacks a white square, the current holder and a frame picture, and swaps holders without
 * rebuilding the rest. Square and holder share one inner container, so a holder added late still
 * lands under the frame.
 */
#include "UI/elements/UserViewWithBoldFrame.h"

#include "AppLog.h"
#include "Dimansion.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

UserViewWithBoldFrame::UserViewWithBoldFrame() {
    _back = addChild(std::make_unique<platform::DisplayObjectContainer>());
    const int side = Dimansion::propValue(SQUARE_SIZE);
    _square = _back->addChild(std::make_unique<platform::Quad>(float(side), float(side), 0xffffff));
    if (auto frame = Atlases::getImageFromTexture("photo_border")) {
        // The shift rounds down, also for a frame larger than the square: 50 - 57 = -7 gives -4.
        frame->setPosition(float(int(_square->quadWidth() - frame->quadWidth()) >> 1),
                           float(int(_square->quadHeight() - frame->quadHeight()) >> 1));
        _frame = addChild(std::move(frame));
    } else {
        AppLog::tr("[UserViewWithBoldFrame] no frame picture photo_border");
    }
    // Taken while only square and frame are present, so a photo added later does not move the
    // middle.
    const platform::Rect b = bounds(this);
    setPivot(b.x + b.width / 2, b.y + b.height / 2);
}

void UserViewWithBoldFrame::addUserPhoto(std::shared_ptr<UserPhoto> holder) {
    // Passing the holder already held changes nothing, and passing null just takes the old one
    // out.
    if (holder == _userPhoto) return;
    if (_userPhoto) _userPhoto->detach();
    _userPhoto = std::move(holder);
    if (!_userPhoto || _userPhoto->isDestroyed()) return;
    _userPhoto->view()->setScale(0.5f);
    _userPhoto->showIn(*_back, _back->childIndex(_square) + 1);
}

void UserViewWithBoldFrame::destroyUserView() {
    if (_userPhoto) _userPhoto->destroyUserPhoto();
    dispose();
}

void UserViewWithBoldFrame::onDispose() {
    _userPhoto.reset();
    _frame = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
