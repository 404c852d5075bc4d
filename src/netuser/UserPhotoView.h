#pragma once
#include <memory>

// What the player record asks of a photo view (UserPhoto of the UI kit). Pictures and textures are
// the display layer's own types; they pass through the record untyped, so it does not depend on it.
class UserPhotoView {
  public:
    using Texture = std::shared_ptr<const void>;

    virtual ~UserPhotoView() = default;
    virtual void addPhoto(const Texture& texture) = 0;
    virtual void addLoadingAnimation() = 0;
    virtual void removeLoadingAnimation() = 0;
    virtual void addDefaultAva() = 0;
    // Takes the view out of whatever shows it; later calls on it do nothing.
    virtual void destroyUserPhoto() = 0;
    virtual bool isDestroyed() const = 0;
};
