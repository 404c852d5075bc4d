#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A picture in memory: rows of RGBA bytes, straight (not premultiplied) alpha, no padding.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace platform
