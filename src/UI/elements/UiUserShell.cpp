#include "UI/elements/UiUserShell.h"

#include "UI/elements/UserPhoto.h"
#include "managers/Atlases.h"
#include "platform/draw/Canvas.h"

std::shared_ptr<UserPhotoView> UiUserShell::newPhotoView() {
    return UserPhoto::create();
}

UserShell::Texture UiUserShell::getTexture(const std::string& url) {
    return Atlases::getTexture(url);
}

UserShell::Texture UiUserShell::addTexture(const std::string& url, const Picture& picture) {
    if (!picture || picture->empty()) return {};
    // The picture stays in memory, so the texture can be uploaded again after a loss of the GPU context.
    Texture texture = platform::textureOf(*picture, [picture] { return *picture; });
    Atlases::addTexture(url, texture);
    return texture;
}
