#pragma once
#include "netuser/UserShell.h"

// The shell the player record gets once the UI kit stands: picture holders, and the asset store as
// the registry of the textures of downloaded pictures. The application installs it at start
// (User::setShell).
class UiUserShell : public UserShell {
  public:
    std::shared_ptr<UserPhotoView> newPhotoView() override;
    Texture getTexture(const std::string& url) override;
    Texture addTexture(const std::string& url, const Picture& picture) override;
};
