#include "platform/assets/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

Bitmap bitmapOfSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!rgba) return {};
    Bitmap out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixel(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

std::shared_ptr<Bitmap> decodeImage(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* what) -> std::shared_ptr<Bitmap> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (bytes.empty()) return fail("no data");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return fail("cannot read the data");
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return fail("not a picture");
    auto bmp = std::make_shared<Bitmap>(bitmapOfSurface(loaded));
    SDL_FreeSurface(loaded);
    if (bmp->empty()) return fail("cannot convert the picture");
    return bmp;
}

}  // namespace platform
