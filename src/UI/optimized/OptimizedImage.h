#pragma once
#include "platform/display/Image.h"

// An image that owns its texture: disposing the image disposes the texture too. For a texture drawn
// at run time that belongs to this image alone, such as the bubble of a hint.
class OptimizedImage : public platform::Image {
  public:
    explicit OptimizedImage(platform::Texture texture) : Image(std::move(texture)) {}
    const char* typeName() const override { return "OptimizedImage"; }

  protected:
    void onDispose() override;
};
