/*
 * Turns encoded picture bytes into RGBA pixels through SDL_image. Both decoding paths begin in
 * loadSurface, which yields a surface in whatever format the file had. decodeImage then copies the
 * pixels into a Bitmap by way of readRgba, while decodeRgbaSurface keeps them in a surface, and
 * decodeImageRows lends that surface's rows to a callback through useRows before freeing it.
 */
#include "platform/assets/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

// Writes rows packed without padding: a 3 x 2 surface gives rows of 12 bytes and 24 bytes in all.
// The buffer is resized before anything is converted, so after a failed conversion its contents
// are no picture.
bool readRgba(SDL_Surface* surface, std::vector<uint8_t>& out) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    const int row = surface->w * 4;
    out.resize(static_cast<size_t>(row) * static_cast<size_t>(surface->h));
    // Straight into the caller's rows: a converted copy of a large picture costs a second picture's
    // memory and time at start. A palette or a colour key needs SDL's own conversion, which a plain
    // one ignores.
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_HasColorKey(surface)) {
        // Some surfaces, such as RLE ones, have valid pixels only while locked.
        SDL_LockSurface(surface);
        const bool converted =
            SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                              surface->pitch, SDL_PIXELFORMAT_RGBA32, out.data(), row) == 0;
        SDL_UnlockSurface(surface);
        if (converted) return true;
    }
    // Also reached when the direct conversion above failed, not just for palettes and colour keys.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    SDL_LockSurface(rgba);
    // Copied row by row because SDL may pad a surface's rows: its pitch can exceed the packed row
    // length.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * static_cast<size_t>(row),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(row));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// A failed read returns a fresh Bitmap, which drops the buffer readRgba may already have sized.
Bitmap bitmapOfSurface(SDL_Surface* surface) {
    Bitmap out;
    if (!readRgba(surface, out.rgba)) return {};
    out.width = surface->w;
    out.height = surface->h;
    return out;
}

namespace {

void failWith(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
}

// The caller frees the surface. SDL reads the bytes in place, so they must stay alive until this
// returns.
SDL_Surface* loadSurface(std::string_view bytes, std::string* error) {
    if (bytes.empty()) {
        failWith(error, "no data");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        failWith(error, "cannot read the data");
        return nullptr;
    }
    // The 1 makes SDL_image close the stream, whether or not the load succeeds.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) failWith(error, "not a picture");
    return loaded;
}

}  // namespace

std::shared_ptr<Bitmap> decodeImage(std::string_view bytes, std::string* error) {
    SDL_Surface* loaded = loadSurface(bytes, error);
    if (!loaded) return nullptr;
    auto bmp = std::make_shared<Bitmap>(bitmapOfSurface(loaded));
    SDL_FreeSurface(loaded);
    if (bmp->empty()) {
        failWith(error, "cannot convert the picture");
        return nullptr;
    }
    return bmp;
}

SDL_Surface* decodeRgbaSurface(std::string_view bytes, std::string* error) {
    SDL_Surface* loaded = loadSurface(bytes, error);
    if (!loaded) return nullptr;
    // Such a surface is passed on as it is, without a copy. One with a colour key still goes
    // through the conversion, which turns the keyed pixels transparent.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_HasColorKey(loaded)) return loaded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        // Freeing null is a no-op, so both failures can share this path.
        SDL_FreeSurface(rgba);
        failWith(error, "cannot convert the picture");
        return nullptr;
    }
    return rgba;
}

// The surface stays the caller's to free. Rows must be stepped by pitch, not by width * 4, and the
// pointer must not be kept after the call.
void useRows(SDL_Surface* rgba, const std::function<void(const ImageRows&)>& use) {
    SDL_LockSurface(rgba);
    use(ImageRows{static_cast<const uint8_t*>(rgba->pixels), rgba->pitch, rgba->w, rgba->h});
    SDL_UnlockSurface(rgba);
}

bool decodeImageRows(std::string_view bytes, const std::function<void(const ImageRows&)>& use,
                     std::string* error) {
    SDL_Surface* rgba = decodeRgbaSurface(bytes, error);
    if (!rgba) return false;
    useRows(rgba, use);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace platform
