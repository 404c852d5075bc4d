#pragma once
#include "platform/display/Texture.h"

// What the player record asks of a photo holder (UserPhoto of the UI kit).
class UserPhotoView {
  public:
    using Texture = platform::Texture;

    virtual ~UserPhotoView() = default;
    virtual void addPhoto(const Texture& texture) = 0;
    virtual void addLoadingAnimation() = 0;
    virtual void removeLoadingAnimation() = 0;
    virtual void addDefaultAva() = 0;
    // Takes the view out of whatever shows it; later calls on it do nothing.
    virtual void destroyUserPhoto() = 0;
    virtual bool isDestroyed() const = 0;
};
