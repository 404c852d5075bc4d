#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Bitmap.h"

struct SDL_Surface;

namespace platform {

// The pixels of an SDL surface of any format as RGBA rows of width * 4 bytes; false when they
// cannot be converted.
bool readRgba(SDL_Surface* surface, std::vector<uint8_t>& out);

// The pixels of an SDL surface of any format as a bitmap; empty when it cannot be converted.
Bitmap bitmapOfSurface(SDL_Surface* surface);

// Decodes the bytes of a picture file (PNG, JPEG and the other formats SDL_image reads) into a
// bitmap; null, with the reason in *error, when they are no picture.
std::shared_ptr<Bitmap> decodeImage(std::string_view bytes, std::string* error = nullptr);

}  // namespace platform
