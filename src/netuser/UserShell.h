#pragma once
#include <functional>
#include <memory>
#include <string>

#include "netuser/UserPhotoView.h"
#include "platform/draw/Bitmap.h"

// What the player record asks of the application shell: the sound manager, photo views, the texture
// registry and the picture loader. The calls here reach the sound manager and the media loader;
// photo views and the texture registry come with the UI kit, which installs a shell that adds them
// (until then userpic gives no view). Tests install a fake.
class UserShell {
  public:
    using Picture = std::shared_ptr<const platform::Bitmap>;
    using Texture = UserPhotoView::Texture;

    virtual ~UserShell() = default;

    virtual void stopAllSounds();
    // The sound manager starts or stops the music by the device's music setting.
    virtual void playMusic();

    virtual std::shared_ptr<UserPhotoView> newPhotoView() { return nullptr; }
    // The texture registered under the address, or none.
    virtual Texture getTexture(const std::string& url) { return {}; }
    // Makes a texture of the picture (no mipmaps, re-uploaded from the picture after a loss of the
    // GPU context), registers it under the address and gives it.
    virtual Texture addTexture(const std::string& url, const Picture& picture) { return {}; }
    // Loads a picture from a web address. onComplete gets the picture, or none
    // when what arrived is not a picture; onError runs when the load fails. One of them runs, once.
    virtual void loadPicture(const std::string& url, std::function<void(Picture)> onComplete,
                             std::function<void()> onError);
};
