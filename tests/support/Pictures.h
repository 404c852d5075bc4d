#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <string>

// The bytes of a PNG file of w x h pixels, all of one RGBA colour.
inline std::string pngBytes(int w, int h, uint32_t rgba = 0xff0000ff) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff));
    // SDL has no growing memory stream: a buffer larger than any PNG of the picture does.
    std::string buffer(static_cast<size_t>(w) * h * 4 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    std::string out;
    if (IMG_SavePNG_RW(s, rw, 0) == 0) out.assign(buffer.data(), static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}
