#pragma once
#include <string>

#include "UI/window/BaseWindow.h"

// A window with a character standing on its top edge, most of it above the body. The body is
// scaled by its factor but held to what the screen shows whole, character included, and the two are
// centred together.
class AvatarWindow : public BaseWindow {
  public:
    // Of the avatar, the share that stands above the window's top edge.
    static constexpr float AVATAR_ABOVE = 0.7f;

    platform::DisplayObject* avatar() const { return _avatar; }

    const char* typeName() const override { return "AvatarWindow"; }

  protected:
    // The picture that stands on the window.
    virtual std::string avatarTexture() const = 0;
    double windowScale() const override;
    int offsetY() const override;
    // Puts the picture on the body's top edge, centred; after build().
    void addAvatar();
    void onDispose() override;

  private:
    platform::DisplayObject* _avatar = nullptr;
};
