/*
 * Makes textures as light views (region, frame, turn) onto a shared TextureData, which holds the
 * pixels in memory, the GPU copy and the restore routine. Pictures arrive as RGBA rows when a
 * texture is made, or later through uploadPixels, which writes straight into the GPU copy once
 * there is one. Pixels dropped from memory come back by running the routine, which calls
 * uploadPixels in turn. Copies and parts share one base, so smoothing, restoring, uploading and
 * disposing act on all of them.
 */
#include "platform/display/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "AppLog.h"
#include "platform/assets/DecodeAhead.h"
#include "platform/assets/ImageDecoder.h"
#include "platform/display/Painter.h"
#include "platform/display/TextureData.h"

namespace platform {

namespace {

// Writes packed RGBA rows of w * 4 bytes; padding at the end of source rows is skipped, and a
// pitch of zero or less means there is none. Any layout but Rgba is read as native 32-bit words
// with alpha in the top byte and premultiplied colours.
void copyPixels(std::vector<uint8_t>& out, int w, int h, const void* src, int pitch, PixelLayout layout) {
    out.resize(size_t(w) * size_t(h) * 4);
    const auto* in = static_cast<const uint8_t*>(src);
    if (pitch <= 0) pitch = w * 4;
    for (int row = 0; row < h; ++row) {
        const uint8_t* s = in + size_t(row) * size_t(pitch);
        uint8_t* d = out.data() + size_t(row) * size_t(w) * 4;
        if (layout == PixelLayout::Rgba) {
            std::memcpy(d, s, size_t(w) * 4);
            continue;
        }
        for (int i = 0; i < w; ++i, s += 4, d += 4) {
            uint32_t px;
            std::memcpy(&px, s, 4);
            const uint32_t a = px >> 24;
            uint32_t r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
            // Divides the alpha out, rounded to nearest: red 64 at alpha 128 gives (64 * 255 + 64)
            // / 128 = 128. Alpha 0 would divide by zero and 255 changes nothing. A colour above
            // its alpha, such as 200 at 100, would reach 510 and wrap in a byte without the cap.
            if (a != 0 && a != 255) {
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b), d[3] = uint8_t(a);
        }
    }
}

// Every pixel of the rows has full alpha; most pictures with transparency show it in their first rows.
bool rowsOpaque(const uint8_t* rows, int w, int h, int pitch) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rows + size_t(y) * size_t(pitch);
        for (int x = 0; x < w; ++x)
            if (row[size_t(x) * 4 + 3] != 255) return false;
    }
    // With no pixels the loops find nothing transparent, so an empty picture is ruled out here.
    return w > 0 && h > 0;
}

bool readSurface(SDL_Surface* surface, std::vector<uint8_t>& out, int& w, int& h) {
    if (!readRgba(surface, out)) return false;
    w = surface->w;
    h = surface->h;
    return true;
}

}  // namespace

TextureData::~TextureData() {
    releaseGpu();
}

bool TextureData::allOpaque(const std::vector<uint8_t>& rgba) {
    // Most pictures with transparency show it in their first rows, so this stops early.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return !rgba.empty();
}

// The painter's set holds raw pointers, so a base must leave it before it dies. A second call does
// nothing, which lets the destructor follow dispose.
void TextureData::releaseGpu() {
    if (owner) owner->forget(*this);
    if (gpu) SDL_DestroyTexture(gpu);
    gpu = nullptr;
    owner = nullptr;
}

// The rows are copied, so the caller may free its buffer on return.
Texture Texture::fromPixels(int width, int height, const void* pixels, int pitch, PixelLayout layout) {
    if (width <= 0 || height <= 0 || !pixels) {
        AppLog::tr("[Texture] fromPixels :: no picture of", width, "x", height);
        return {};
    }
    Texture t;
    t._base = std::make_shared<TextureData>();
    t._base->width = width;
    t._base->height = height;
    copyPixels(t._base->pixels, width, height, pixels, pitch, layout);
    t._region = {0, 0, float(width), float(height)};
    return t;
}

// Starts with a size but no pixels; pixelsOf runs the routine when they are wanted. The size must
// be right from the start, because uploadPixels reads its rows by it.
Texture Texture::deferred(int width, int height, std::function<void(Texture& base)> routine) {
    if (width <= 0 || height <= 0 || !routine) return {};
    Texture t;
    t._base = std::make_shared<TextureData>();
    t._base->width = width;
    t._base->height = height;
    t._base->restore = std::move(routine);
    t._region = {0, 0, float(width), float(height)};
    return t;
}

const std::vector<uint8_t>* Texture::pixelsOf(TextureData& data) {
    // A target has no routine-made pixels to fetch. A routine set after dispose stays unused here
    // until an upload revives the base.
    if (data.pixels.empty() && data.restore && !data.target && !data.disposed) {
        Texture whole = ofBase(data);
        // The routine's upload stores the pixels only when they are to be kept, or when there is no
        // GPU copy yet; either way they are wanted now.
        const bool keep = data.keepPixels;
        data.keepPixels = true;
        data.restore(whole);
        data.keepPixels = keep;
    }
    // Points into the base's own vector, so a later upload or dispose may leave it stale; null
    // when the routine stored nothing.
    return data.pixels.empty() ? nullptr : &data.pixels;
}

void Texture::setKeepPixels(bool keep) {
    if (_base) _base->keepPixels = keep;
}

Texture Texture::target(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Texture t;
    t._base = std::make_shared<TextureData>();
    t._base->width = width;
    t._base->height = height;
    t._base->target = true;
    t._region = {0, 0, float(width), float(height)};
    return t;
}

Texture Texture::fromSurface(SDL_Surface* surface) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!readSurface(surface, px, w, h)) {
        AppLog::tr("[Texture] fromSurface :: unreadable surface", SDL_GetError());
        return {};
    }
    Texture t;
    t._base = std::make_shared<TextureData>();
    t._base->width = w;
    t._base->height = h;
    t._base->pixels = std::move(px);
    t._region = {0, 0, float(w), float(h)};
    return t;
}

namespace {

// After a loss of the GPU context the picture is read again from its file.
Texture readAgainFromFile(Texture t, const std::string& path) {
    if (!t) return t;
    // The path is captured by value, as the routine may run long after the caller's string is
    // gone.
    t.setRestore([path](Texture& base) {
        SDL_Surface* again = IMG_Load(path.c_str());
        if (!again) {
            AppLog::tr("[Texture] restore :: cannot read", path, IMG_GetError());
            return;
        }
        // This format means the byte order R, G, B, A on every machine, whatever the file held.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(again, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(again);
        if (!rgba) return;
        SDL_LockSurface(rgba);
        base.uploadPixels(rgba->pixels, rgba->pitch);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    });
    return t;
}

}  // namespace

Texture Texture::fromFile(const std::string& path) {
    Texture ahead;
    // The rows are copied inside the callback, so they need not outlive it. When take returns
    // false, the file is decoded here instead.
    if (DecodeAhead::take(path, [&](const ImageRows& rows) {
            ahead = fromPixels(rows.width, rows.height, rows.rgba, rows.pitch);
        }))
        return readAgainFromFile(std::move(ahead), path);
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        AppLog::tr("[Texture] fromFile :: cannot read", path, IMG_GetError());
        return {};
    }
    Texture t = fromSurface(s);
    SDL_FreeSurface(s);
    return readAgainFromFile(std::move(t), path);
}

Texture Texture::sub(const Texture& parent, Rect region, std::optional<Rect> frame, bool rotated) {
    if (!parent) return {};
    if (parent._rotated) AppLog::tr("[Texture] sub :: a part of a turned region is taken as stored");
    Texture t = parent;
    // Offsets add up: a part at (10, 20) of a region that starts at (100, 50) starts at (110, 70)
    // in the base. The parent's frame and turn are not inherited.
    t._region = {parent._region.x + region.x, parent._region.y + region.y, region.width, region.height};
    t._frame = frame;
    t._rotated = rotated;
    return t;
}

Texture Texture::ofBase(TextureData& data) {
    Texture t;
    // Needs a base already held by a shared_ptr, as the factories here make it.
    t._base = data.shared_from_this();
    t._region = {0, 0, float(data.width), float(data.height)};
    return t;
}

float Texture::width() const {
    if (_frame) return _frame->width;
    // A turned region lies on its side in the base: stored 30 by 80, it shows 80 wide and 30 high.
    // A frame overrides this.
    return _rotated ? _region.height : _region.width;
}

float Texture::height() const {
    if (_frame) return _frame->height;
    return _rotated ? _region.width : _region.height;
}

int Texture::nativeWidth() const {
    return _base ? _base->width : 0;
}
int Texture::nativeHeight() const {
    return _base ? _base->height : 0;
}

void Texture::setSmoothing(bool smooth) {
    if (!_base) return;
    _base->smooth = smooth;
    if (_base->gpu) SDL_SetTextureScaleMode(_base->gpu, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Texture::setRestore(std::function<void(Texture& base)> routine) {
    if (!_base) return;
    _base->restore = std::move(routine);
    // With a GPU copy and a routine to refill it, the pixels in memory can go unless they are to
    // be kept.
    if (_base->restore && _base->gpu && !_base->keepPixels) _base->pixels.clear();
}

bool Texture::uploadPixels(const void* pixels, int pitch, PixelLayout layout) {
    if (!_base || !pixels || _base->target) return false;
    // An upload brings a disposed base back into use; its size was never cleared.
    _base->disposed = false;
    _base->lost = false;
    ++_base->version;
    // A GPU copy that its routine refills keeps no pixels in memory: the rows go up as they are.
    if (_base->gpu && _base->restore && !_base->keepPixels && layout == PixelLayout::Rgba) {
        // SDL needs a real row length, so packed rows get theirs worked out here.
        const int rowBytes = pitch > 0 ? pitch : _base->width * 4;
        SDL_UpdateTexture(_base->gpu, nullptr, pixels, rowBytes);
        _base->opaque =
            rowsOpaque(static_cast<const uint8_t*>(pixels), _base->width, _base->height, rowBytes);
        return true;
    }
    std::vector<uint8_t> px;
    copyPixels(px, _base->width, _base->height, pixels, pitch, layout);
    if (_base->gpu) {
        SDL_UpdateTexture(_base->gpu, nullptr, px.data(), _base->width * 4);
        // Must be worked out before px is moved from below.
        _base->opaque = TextureData::allOpaque(px);
        // Without a routine these pixels are the only source for a new GPU copy after a context
        // loss.
        if (!_base->restore || _base->keepPixels) _base->pixels = std::move(px);
    } else {
        // With no GPU copy yet, the pixels have to wait in memory even when a routine exists.
        _base->pixels = std::move(px);
    }
    return true;
}

void Texture::dispose() {
    if (!_base) return;
    _base->releaseGpu();
    _base->pixels.clear();
    // Clearing alone would keep the vector's memory reserved.
    _base->pixels.shrink_to_fit();
    _base->restore = nullptr;
    _base->disposed = true;
}

}  // namespace platform
