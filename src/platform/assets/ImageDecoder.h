#pragma once
#include <cstdint>
#include <functional>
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

// The rows of a decoded picture, straight-alpha RGBA, `pitch` bytes apart; valid only during the
// call that hands them over.
struct ImageRows {
    const uint8_t* rgba = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};
// Decodes a picture file and hands its rows to `use`, in the decoder's own memory when they are RGBA
// already (a PNG with alpha): a large picture headed for the GPU costs no second copy of its pixels.
// False, with the reason in *error, when the bytes are no picture.
bool decodeImageRows(std::string_view bytes, const std::function<void(const ImageRows&)>& use,
                     std::string* error = nullptr);
// The decoded picture as a surface of SDL_PIXELFORMAT_RGBA32, which the caller frees; null, with the
// reason in *error, when the bytes are no picture.
SDL_Surface* decodeRgbaSurface(std::string_view bytes, std::string* error = nullptr);
// Hands the rows of an RGBA32 surface to `use`.
void useRows(SDL_Surface* rgba, const std::function<void(const ImageRows&)>& use);

}  // namespace platform
