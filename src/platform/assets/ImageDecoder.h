#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/Bitmap.h"

struct SDL_Surface;

namespace platform {

// The pixels of an SDL surface of any format as a bitmap; empty when it cannot be converted.
Bitmap bitmapOfSurface(SDL_Surface* surface);

// Decodes the bytes of a picture file (PNG, JPEG and the other formats SDL_image reads) into a
// bitmap; null, with the reason in *error, when they are no picture.
std::shared_ptr<Bitmap> decodeImage(std::string_view bytes, std::string* error = nullptr);

}  // namespace platform
