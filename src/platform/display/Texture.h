#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Geometry.h"

struct SDL_Surface;

namespace platform {

struct TextureData;

// Byte order of pixels handed to a texture. Rgba: R, G, B, A bytes, straight alpha. CairoArgb32: one
// native-endian 32-bit word per pixel, 0xAARRGGBB, premultiplied (cairo's image surfaces); it is
// un-premultiplied on the way in, so every texture blends the same way on every renderer.
enum class PixelLayout { Rgba, CairoArgb32 };

// A picture the display list can draw: a region of a base picture (the pixels, uploaded to the GPU
// when first drawn), optionally trimmed (the frame: the region sits at (-frame.x, -frame.y) inside a
// frame of frame.width x frame.height) and optionally stored turned a quarter turn clockwise in its
// atlas. Copies share the base; the base lives as long as a copy does.
//
// After a loss of the GPU context a base made from pixels uploads them again by itself; a base given
// a restore routine drops its pixels once uploaded and calls the routine instead, which refills it
// through uploadPixels().
class Texture {
  public:
    Texture() = default;

    static Texture fromPixels(int width, int height, const void* pixels, int pitch = 0,
                              PixelLayout layout = PixelLayout::Rgba);
    // A picture file (PNG, JPEG, ...); an empty texture and a log line when it cannot be read.
    // After a context loss the file is read again.
    static Texture fromFile(const std::string& path);
    static Texture fromSurface(SDL_Surface* surface);
    // A picture of a known size whose pixels come later: the routine fills the base through
    // uploadPixels() when the pixels are first needed (the first draw, pixels()) and again after a
    // loss of the context. A picture that is never shown is never decoded.
    static Texture deferred(int width, int height, std::function<void(Texture& base)> routine);
    // A GPU-only texture to draw into (see RenderTexture); transparent until drawn.
    static Texture target(int width, int height);
    // A part of a texture: region is in the parent's own pixels (its region's top-left is 0, 0).
    static Texture sub(const Texture& parent, Rect region, std::optional<Rect> frame = std::nullopt,
                       bool rotated = false);

    bool valid() const { return _base != nullptr; }
    explicit operator bool() const { return valid(); }
    // The size of the picture as drawn: the frame when there is one, else the region (turned).
    float width() const;
    float height() const;
    int nativeWidth() const;
    int nativeHeight() const;
    Rect region() const { return _region; }
    const std::optional<Rect>& frame() const { return _frame; }
    bool rotated() const { return _rotated; }
    bool sameBase(const Texture& o) const { return _base == o._base; }

    // Linear filtering when scaled (the default) or nearest pixels.
    void setSmoothing(bool smooth);
    void setRestore(std::function<void(Texture& base)> routine);
    // Keeps the pixels in memory once they are there, for pictures read on the CPU.
    void setKeepPixels(bool keep);
    // The base's pixels (straight RGBA rows), filled by the restore routine when there are none;
    // nullptr when there are none to have.
    static const std::vector<uint8_t>* pixelsOf(TextureData& data);
    // Replaces the base's pixels (same size as the base); false when the size or texture is wrong.
    bool uploadPixels(const void* pixels, int pitch = 0, PixelLayout layout = PixelLayout::Rgba);
    // Frees the pixels and the GPU copy now; whatever still shows the texture draws nothing.
    void dispose();

    // The whole base of a texture, as the painter hands it to a restore routine.
    static Texture ofBase(TextureData& data);
    TextureData* data() const { return _base.get(); }

  private:
    std::shared_ptr<TextureData> _base;
    Rect _region;
    std::optional<Rect> _frame;
    bool _rotated = false;
};

}  // namespace platform
