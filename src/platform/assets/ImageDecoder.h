#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/Bitmap.h"

namespace platform {

// Decodes the bytes of a picture file (PNG, JPEG and the other formats SDL_image reads) into a
// bitmap; null, with the reason in *error, when they are no picture.
std::shared_ptr<Bitmap> decodeImage(std::string_view bytes, std::string* error = nullptr);

}  // namespace platform
