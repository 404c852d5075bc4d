#pragma once
#include <memory>
#include <string>

#include "UI/elements/HintCarrier.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
}

// One picture with a hint, such as a star threshold or the chest of the level windows.
class ImageContainer : public platform::DisplayObjectContainer, public HintCarrier {
  public:
    explicit ImageContainer(std::unique_ptr<platform::Image> image, std::string hint = "");

    // Disposes the current picture, takes the new hint and shows the new picture.
    void update(std::unique_ptr<platform::Image> image, std::string hint = "");
    platform::Image* image() const { return _image; }

    const char* typeName() const override { return "ImageContainer"; }

  protected:
    void onDispose() override;

  private:
    platform::Image* _image = nullptr;
};
