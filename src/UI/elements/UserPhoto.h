#pragma once
#include <memory>

#include "netuser/UserPhotoView.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
}
class LoaderAnimation;
class User;

// A picture holder: a square that shows a turning spinner while a picture loads, then the picture
// 100 pixels wide (or at its own size), or the default avatar.
//
// Holders are shared: the player record hands one out, keeps it while the picture loads and may fill
// or destroy it after a view took it. So the holder itself is not a display object; its view is, and
// lives where it is shown (the display tree owns it) or with the holder while it is shown nowhere.
// Once the view is gone (the holder destroyed, or its view disposed with whatever showed it) the
// holder is destroyed and every later call on it does nothing.
class UserPhoto final : public UserPhotoView {
  public:
    static constexpr int PHOTO_SIZE = 100;

    static std::shared_ptr<UserPhoto> create();
    // A person's photo view, or the default avatar when there is no person or he has no view to give.
    static std::shared_ptr<UserPhoto> of(User* user);
    ~UserPhoto() override;
    UserPhoto(const UserPhoto&) = delete;
    UserPhoto& operator=(const UserPhoto&) = delete;

    void addLoadingAnimation() override;
    void removeLoadingAnimation() override;
    // Scaled uniformly to 100 pixels wide, on top; it becomes the picture.
    void addPhoto(const Texture& texture) override;
    // At its own size, on top; it becomes the picture.
    void addOriginPhoto(const Texture& texture);
    void addDefaultAva() override;
    void destroyUserPhoto() override;
    bool isDestroyed() const override;

    // nullptr once destroyed.
    platform::DisplayObjectContainer* view() const { return _view.get(); }
    // Shows the holder in a container, on top or at an index, taking it from wherever it was shown.
    void showIn(platform::DisplayObjectContainer& parent, int index = -1);
    // Takes the holder out of what shows it; it keeps its look, unshown.
    void detach();
    LoaderAnimation* spinner() const { return _spinner.get(); }
    platform::Image* picture() const { return _picture.get(); }

  private:
    UserPhoto();
    void addPicture(std::unique_ptr<platform::Image> image, bool fitWidth);

    std::unique_ptr<platform::DisplayObjectContainer> _kept;
    platform::Borrowed<platform::DisplayObjectContainer> _view;
    platform::Borrowed<LoaderAnimation> _spinner;
    platform::Borrowed<platform::Image> _picture;
};
