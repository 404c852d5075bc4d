/*
 * Blurs a bitmap by repeated averaging and builds one-colour shadows from the result. A blur
 * unpacks the bytes into premultiplied floats, smooths rows and columns in turn within that one
 * buffer, then divides the alpha out on the way back to bytes. A shadow copies the source's alpha
 * into a larger bitmap, sends it through the same blur and sets colour and alpha afterwards. The
 * source is left untouched.
 */
#include "platform/draw/Blur.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// One running-sum box pass of half-width r along rows (stride 1) or columns, over 4 float channels.
void boxPass(std::vector<float>& px, int w, int h, int r, bool rows, BlurEdges edges) {
    if (r <= 0) return;
    const int n = rows ? w : h, lines = rows ? h : w;
    // The line with r pixels of what lies past each end on both sides, so the sum reads no bounds.
    std::vector<float> line(static_cast<size_t>(n + 2 * r) * 4, 0.0f);
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float* {
            const size_t idx = rows ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l;
            return &px[idx * 4];
        };
        // The line is copied out before any result is written, since px is both input and output.
        // With r = 1, pixels 30, 60, 90 become 0, 30, 60, 90, 0 with transparent edges and 30, 30,
        // 60, 90, 90 with clamped ones.
        for (int i = -r; i < n + r; ++i) {
            float* to = &line[static_cast<size_t>(i + r) * 4];
            if (i >= 0 && i < n)
                std::copy_n(at(i), 4, to);
            else if (edges == BlurEdges::Clamp)
                std::copy_n(at(std::clamp(i, 0, n - 1)), 4, to);
            else
                std::fill_n(to, 4, 0.0f);
        }
        // line[k] is the pixel at k - r: the window of pixel i is line[i .. i + 2r].
        float sum[4] = {0, 0, 0, 0};
        for (int k = 0; k < 2 * r; ++k)
            for (int c = 0; c < 4; ++c) sum[c] += line[static_cast<size_t>(k) * 4 + c];
        for (int i = 0; i < n; ++i) {
            const float* add = &line[static_cast<size_t>(i + 2 * r) * 4];
            const float* drop = &line[static_cast<size_t>(i) * 4];
            float* out = at(i);
            for (int c = 0; c < 4; ++c) {
                sum[c] += add[c];
                out[c] = sum[c] * scale;
                sum[c] -= drop[c];
            }
        }
    }
}

}  // namespace

Bitmap blurred(const Bitmap& source, float radius, BlurEdges edges) {
    Bitmap out(source.width, source.height);
    if (source.empty()) return out;
    const size_t count = static_cast<size_t>(source.width) * source.height;
    std::vector<float> px(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const float a = source.rgba[i * 4 + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) px[i * 4 + c] = source.rgba[i * 4 + c] * a;
        px[i * 4 + 3] = a * 255.0f;
    }
    // Three box passes of this half-width give a Gaussian of about the radius as its sigma.
    const int r = static_cast<int>(std::lround(std::max(0.0f, radius) * 0.85f));
    // Radius 4 gives r = 3; a radius under about 0.58 rounds to 0, and the passes change nothing.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(px, source.width, source.height, r, true, edges);
        boxPass(px, source.width, source.height, r, false, edges);
    }
    for (size_t i = 0; i < count; ++i) {
        const float a = px[i * 4 + 3];
        out.rgba[i * 4 + 3] = static_cast<uint8_t>(std::clamp(std::lround(a), 0L, 255L));
        for (int c = 0; c < 3; ++c) {
            // Zero alpha has no colour to recover and yields black.
            const float v = a > 0 ? px[i * 4 + c] * 255.0f / a : 0;
            out.rgba[i * 4 + c] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    }
    return out;
}

Bitmap alphaShadow(const Bitmap& source, float radius, uint32_t rgb, float strength, int margin) {
    margin = std::max(0, margin);
    Bitmap grown(source.width + 2 * margin, source.height + 2 * margin);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            uint8_t* d = grown.pixel(x + margin, y + margin);
            d[0] = static_cast<uint8_t>(rgb >> 16), d[1] = static_cast<uint8_t>(rgb >> 8),
            d[2] = static_cast<uint8_t>(rgb);
            d[3] = source.pixel(x, y)[3];
        }
    Bitmap out = blurred(grown, radius);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            uint8_t* d = out.pixel(x, y);
            // The blur leaves black where alpha is zero, so the colour is set again here.
            d[0] = static_cast<uint8_t>(rgb >> 16), d[1] = static_cast<uint8_t>(rgb >> 8),
            d[2] = static_cast<uint8_t>(rgb);
            // Alpha 100 at strength 2 becomes 200; at strength 3 it stops at 255.
            d[3] = static_cast<uint8_t>(std::clamp(std::lround(d[3] * strength), 0L, 255L));
        }
    return out;
}

}  // namespace platform
