#pragma once
#include <functional>
#include <memory>
#include <string>

#include "netuser/UserPhotoView.h"

// What the player record asks of the application shell: the sound manager, photo views, the texture
// registry and the picture loader. The shell installs its own at start; until then (and in tests
// after reset) a shell that has none of them stands in: no sounds stop, and userpic gives no view.
class UserShell {
  public:
    using Picture = std::shared_ptr<const void>;
    using Texture = UserPhotoView::Texture;

    virtual ~UserShell() = default;

    virtual void stopAllSounds() {}
    // The sound manager starts or stops the music by the device's music setting.
    virtual void playMusic() {}

    virtual std::shared_ptr<UserPhotoView> newPhotoView() { return nullptr; }
    // The texture registered under the address, or none.
    virtual Texture getTexture(const std::string& url) { return nullptr; }
    // Makes a texture of the picture (no mipmaps, re-uploaded from the picture after a loss of the
    // GPU context), registers it under the address and gives it.
    virtual Texture addTexture(const std::string& url, const Picture& picture) { return nullptr; }
    // Loads a picture over the network. onComplete gets the picture, or none when what arrived is not
    // a picture; onError runs when the load fails. Exactly one of them runs, at most once.
    virtual void loadPicture(const std::string& url, std::function<void(Picture)> onComplete,
                             std::function<void()> onError) {
        if (onError) onError();
    }
};
