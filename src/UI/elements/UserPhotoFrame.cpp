/*
 * Builds the avatar once in the constructor, with the masked holder below and the frame picture
 * above it. The holder is shared with whoever produced it, while the mask and the frame belong to
 * the display tree. Ending the view through destroy() ends the holder too, whereas a plain dispose
 * only lets go of this view's share.
 */
#include "UI/elements/UserPhotoFrame.h"

#include <algorithm>
#include <cmath>

#include "AppLog.h"
#include "Dimansion.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/MaskedContainer.h"

UserPhotoFrame::UserPhotoFrame(std::shared_ptr<UserPhoto> holder) : _holder(std::move(holder)) {
    platform::DisplayObjectContainer* view = _holder ? _holder->view() : nullptr;
    if (view) view->setScale(0.5f);
    // An empty holder has no size yet; its picture comes later and needs room to show.
    const int least = Dimansion::propValue(MIN_MASK_SIZE);
    // Measured after the halving, so a picture 100 wide asks for a mask 50 wide; fractions round
    // up so that no edge is cut.
    const int w = std::max(least, view ? int(std::ceil(view->width())) : 0);
    const int h = std::max(least, view ? int(std::ceil(view->height())) : 0);
    platform::Canvas canvas(w, h);
    canvas.fillRoundedRect({0, 0, float(w), float(h)}, float(Dimansion::propValue(CORNER_RADIUS)), 0xffffff);
    auto masked =
        std::make_unique<platform::MaskedContainer>(std::make_shared<platform::Bitmap>(canvas.toBitmap()));
    masked->setPosition(MASK_OFFSET, MASK_OFFSET);
    if (view) _holder->showIn(masked->content());
    _masked = addChild(std::move(masked));
    if (auto frame = Atlases::getImageFromTexture("user_frame_border_50"))
        _frame = addChild(std::move(frame));
    else
        AppLog::tr("[UserPhotoFrame] no frame picture user_frame_border_50");
}

void UserPhotoFrame::destroy() {
    // The holder goes first, because dispose() leads to onDispose(), which drops the pointer to
    // it.
    if (_holder) _holder->destroyUserPhoto();
    dispose();
}

void UserPhotoFrame::onDispose() {
    _holder.reset();
    _masked = nullptr;
    _frame = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
