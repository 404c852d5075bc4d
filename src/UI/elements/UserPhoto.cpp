/*
 * Keeps a user's picture in a holder view that can move between parents. While the view is on no
 * parent, _kept owns it; showIn hands ownership to the display tree and detach takes it back.
 * _view refers to the view in both cases and reads as none once it is destroyed, which makes the
 * other methods do nothing. Pictures and the loading animation are children of that view.
 */
#include "UI/elements/UserPhoto.h"

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/loaders/LoaderAnimation.h"
#include "managers/Atlases.h"
#include "netuser/User.h"
#include "platform/display/Image.h"

namespace {
class HolderView final : public platform::DisplayObjectContainer {
  public:
    const char* typeName() const override { return "UserPhoto"; }
};
}  // namespace

std::shared_ptr<UserPhoto> UserPhoto::create() {
    return std::shared_ptr<UserPhoto>(new UserPhoto());
}

UserPhoto::UserPhoto() : _kept(std::make_unique<HolderView>()) {
    _view = _kept.get();
}

// A view still shown stays with what shows it, which then owns it.
UserPhoto::~UserPhoto() = default;

// Gives back the user's own photo if it is of this type and still alive. Otherwise, also for a
// null user, it makes a separate holder with the default avatar, which is not stored in the user.
std::shared_ptr<UserPhoto> UserPhoto::of(User* user) {
    if (user)
        if (auto photo = std::dynamic_pointer_cast<UserPhoto>(user->userpic());
            photo && !photo->isDestroyed())
            return photo;
    auto photo = create();
    photo->addDefaultAva();
    return photo;
}

bool UserPhoto::isDestroyed() const {
    return !_view;
}

void UserPhoto::showIn(platform::DisplayObjectContainer& parent, int index) {
    platform::DisplayObjectContainer* v = view();
    if (!v || parent.isInside(v)) return;
    // A filled _kept means the view is on no parent, so ownership is passed on here. An empty one
    // means another parent has the view, and it is moved across from there.
    if (_kept)
        parent.addChildAt(std::move(_kept), index);
    else
        parent.adoptAt(v, index);
}

void UserPhoto::detach() {
    platform::DisplayObjectContainer* v = view();
    if (!v || !v->parent()) return;
    // Removal returns ownership. A view already disposed is not kept, so it is freed at the end of
    // this method.
    std::unique_ptr<platform::DisplayObject> owned = v->removeFromParent();
    if (owned && !owned->disposed())
        _kept.reset(static_cast<platform::DisplayObjectContainer*>(owned.release()));
}

void UserPhoto::addLoadingAnimation() {
    platform::DisplayObjectContainer* v = view();
    // One animation at a time: a second request is ignored until the first is removed.
    if (!v || _spinner) return;
    const int side = Dimansion::propValue(PHOTO_SIZE);
    _spinner = v->addChild(std::make_unique<LoaderAnimation>(side, side));
}

void UserPhoto::removeLoadingAnimation() {
    if (LoaderAnimation* s = _spinner.get()) s->destroyAnimation();
    _spinner.reset();
}

void UserPhoto::addPicture(std::unique_ptr<platform::Image> image, bool fitWidth) {
    platform::DisplayObjectContainer* v = view();
    if (!v || !image) return;
    const float w = image->quadWidth();
    // One factor serves both axes: a picture twice as wide as PHOTO_SIZE gets 0.5, and its height
    // is halved too. A zero width is skipped, as it would divide by zero.
    if (fitWidth && w > 0) image->setScale(PHOTO_SIZE / w);
    _picture = v->addChild(std::move(image));
}

void UserPhoto::addPhoto(const Texture& texture) {
    addPicture(std::make_unique<platform::Image>(texture), true);
}

void UserPhoto::addOriginPhoto(const Texture& texture) {
    addPicture(std::make_unique<platform::Image>(texture), false);
}

void UserPhoto::addDefaultAva() {
    auto image = Atlases::getImageFromTexture("users_frame");
    if (!image) {
        AppLog::tr("[UserPhoto] no default avatar picture users_frame");
        return;
    }
    image->setTouchable(false);
    addPicture(std::move(image), true);
}

// The children go first, then the view, wherever it is shown. _kept is released only after dispose
// has run, and clearing _view makes isDestroyed true. A second call finds nothing left to do.
void UserPhoto::destroyUserPhoto() {
    removeLoadingAnimation();
    if (platform::Image* p = _picture.get()) p->dispose();
    _picture.reset();
    if (platform::DisplayObjectContainer* v = view()) v->dispose();
    _kept.reset();
    _view.reset();
}
