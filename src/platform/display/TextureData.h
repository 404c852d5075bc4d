#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct SDL_Texture;
struct SDL_Renderer;

namespace platform {

class Painter;
class Texture;

// The base picture behind textures: its pixels (straight-alpha RGBA) until they are uploaded and the
// GPU copy on one painter's renderer. Painters keep a list of the bases they uploaded, so that a loss
// of the context or the painter's end can drop every GPU copy.
struct TextureData : std::enable_shared_from_this<TextureData> {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::function<void(Texture&)> restore;
    bool smooth = true;
    bool disposed = false;
    // A render target: drawn into on the GPU, so there are no pixels to upload again.
    bool target = false;
    // Colours are stored multiplied by alpha (render targets on renderers that can blend them so).
    bool premultiplied = false;
    // Pixels stay in memory after the upload too (they are read on the CPU, as font pages are).
    bool keepPixels = false;
    // Counts the changes of the picture's content, so that a frame showing it knows it changed.
    uint64_t version = 0;
    // Every pixel has full alpha, so the picture drawn at full strength replaces what is under it.
    // Found out on each upload of pixels; set by the owner of a render target that fills it whole.
    bool opaque = false;

    SDL_Texture* gpu = nullptr;
    Painter* owner = nullptr;
    // Set when the GPU copy was lost and the restore routine (or the kept pixels) must refill it.
    bool lost = false;

    ~TextureData();
    void releaseGpu();
    static bool allOpaque(const std::vector<uint8_t>& rgba);
};

}  // namespace platform
