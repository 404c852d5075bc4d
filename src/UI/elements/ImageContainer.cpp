/*
 * Holds one replaceable picture, with the constructor going through the same path as later
 * updates.
 */
#include "UI/elements/ImageContainer.h"

#include "platform/display/Image.h"

ImageContainer::ImageContainer(std::unique_ptr<platform::Image> image, std::string hint) {
    update(std::move(image), std::move(hint));
}

void ImageContainer::update(std::unique_ptr<platform::Image> image, std::string hint) {
    if (_image) _image->dispose();
    // A null image leaves the container empty, while the new hint is still taken.
    _image = image ? addChild(std::move(image)) : nullptr;
    this->hint = std::move(hint);
}

void ImageContainer::onDispose() {
    _image = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
