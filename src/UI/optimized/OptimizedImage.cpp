/*
 * Takes its own handle to the texture before the base class disposes the image.
 */
#include "UI/optimized/OptimizedImage.h"

void OptimizedImage::onDispose() {
    platform::Texture owned = texture();
    owned.dispose();
    Image::onDispose();
}
