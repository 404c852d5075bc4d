/*
 * Draws filled shapes and bitmaps through cairo onto one image surface and converts the result to
 * a bitmap or a texture. Each shape method only lays down a path, and a shared fill step colours
 * it and ends it. Cairo keeps premultiplied words while bitmaps hold straight bytes, so pixels are
 * converted on the way in and out, except for textures, which take cairo's words as they are.
 */
#include "platform/draw/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/draw/Blur.h"

namespace platform {

// Sizes below 1 are raised to 1, so the canvas can be larger than asked for. The surface is
// declared before the context, which is created on it.
Canvas::Canvas(int width, int height)
    : _width(std::max(1, width)),
      _height(std::max(1, height)),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height)),
      _cr(cairo_create(_surface)) {}

Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

void Canvas::fill(uint32_t rgb, float alpha) {
    cairo_set_source_rgba(_cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                          (rgb & 0xff) / 255.0, std::clamp(alpha, 0.0f, 1.0f));
    cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Filling also clears the path, so the next shape starts from nothing.
    cairo_fill(_cr);
}

void Canvas::fillRect(const Rect& r, uint32_t rgb, float alpha) {
    cairo_rectangle(_cr, r.x, r.y, r.width, r.height);
    fill(rgb, alpha);
}

void Canvas::fillRoundedRect(const Rect& r, float radius, uint32_t rgb, float alpha) {
    // Corners cannot exceed half the shorter side: a 40 x 20 box asked for radius 15 gets 10, and
    // its short sides become half circles.
    const double rad = std::clamp<double>(radius, 0, std::min(r.width, r.height) / 2.0);
    const double l = r.x, t = r.y, rr = r.right(), b = r.bottom();
    constexpr double pi = std::numbers::pi;
    // Without a new sub-path, the first arc would be joined by a line to any current point. Cairo
    // draws the straight sides itself, linking each arc's end to the next one's start.
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, rr - rad, t + rad, rad, -pi / 2, 0);
    cairo_arc(_cr, rr - rad, b - rad, rad, 0, pi / 2);
    cairo_arc(_cr, l + rad, b - rad, rad, pi / 2, pi);
    cairo_arc(_cr, l + rad, t + rad, rad, pi, 3 * pi / 2);
    cairo_close_path(_cr);
    fill(rgb, alpha);
}

void Canvas::fillTriangle(Point a, Point b, Point c, uint32_t rgb, float alpha) {
    fillPolygon({{a, b, c}}, rgb, alpha);
}

void Canvas::fillPolygon(const std::vector<std::vector<Point>>& contours, uint32_t rgb, float alpha) {
    // All contours go into one path and are filled together; filling them one by one would paint
    // the holes over. Those with fewer than three points enclose no area and are skipped.
    for (const auto& contour : contours) {
        if (contour.size() < 3) continue;
        cairo_move_to(_cr, contour[0].x, contour[0].y);
        for (size_t i = 1; i < contour.size(); ++i) cairo_line_to(_cr, contour[i].x, contour[i].y);
        cairo_close_path(_cr);
    }
    fill(rgb, alpha);
}

void Canvas::drawBitmap(const Bitmap& b, float x, float y) {
    if (b.empty()) return;
    // Cairo wants premultiplied words; the bitmap is straight RGBA bytes.
    cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.width, b.height);
    cairo_surface_flush(src);
    auto* data = cairo_image_surface_get_data(src);
    const int stride = cairo_image_surface_get_stride(src);
    for (int j = 0; j < b.height; ++j)
        for (int i = 0; i < b.width; ++i) {
            const uint8_t* p = b.pixel(i, j);
            const uint32_t a = p[3];
            // Adding 127 rounds the division to the nearest value: red 200 at alpha 128 gives
            // 25727 / 255 = 100.
            const uint32_t word = (a << 24) | ((p[0] * a + 127) / 255 << 16) | ((p[1] * a + 127) / 255 << 8) |
                                  ((p[2] * a + 127) / 255);
            std::memcpy(data + j * stride + i * 4, &word, 4);
        }
    // Cairo must be told that the pixels were written behind its back, just as it was flushed
    // before.
    cairo_surface_mark_dirty(src);
    cairo_set_source_surface(_cr, src, x, y);
    cairo_paint(_cr);
    // The context holds its own reference to the source surface, so this only gives up ours.
    cairo_surface_destroy(src);
}

void Canvas::applyDropShadow(const DropShadow& s) {
    // The content is copied first because the canvas is wiped below. With a margin of 0 the shadow
    // keeps the canvas size, and blur that spreads past the border is cut off.
    const Bitmap content = toBitmap();
    Bitmap shadow = alphaShadow(content, s.blur, s.color, s.alpha * s.strength, 0);
    const double rad = s.angle * std::numbers::pi / 180.0;
    const float dx = static_cast<float>(s.distance * std::cos(rad)),
                dy = static_cast<float>(s.distance * std::sin(rad));
    // Saving and restoring keeps the clear operator from leaking into later drawing.
    cairo_save(_cr);
    cairo_set_operator(_cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(_cr);
    cairo_restore(_cr);
    drawBitmap(shadow, dx, dy);
    drawBitmap(content, 0, 0);
}

Bitmap Canvas::toBitmap() const {
    cairo_surface_flush(_surface);
    const auto* data = cairo_image_surface_get_data(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    Bitmap out(_width, _height);
    for (int j = 0; j < _height; ++j)
        for (int i = 0; i < _width; ++i) {
            uint32_t px;
            std::memcpy(&px, data + j * stride + i * 4, 4);
            const uint32_t a = px >> 24;
            uint8_t* d = out.pixel(i, j);
            d[3] = static_cast<uint8_t>(a);
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (px >> (16 - 8 * c)) & 0xff;
                // Eight-bit premultiplied colour loses some precision: the 100 stored for red 200
                // at alpha 128 comes back as (25500 + 64) / 128 = 199.
                d[c] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0);
            }
        }
    return out;
}

Texture Canvas::toTexture() const {
    cairo_surface_flush(_surface);
    return Texture::fromPixels(_width, _height, cairo_image_surface_get_data(_surface),
                               cairo_image_surface_get_stride(_surface), PixelLayout::CairoArgb32);
}

Texture textureOf(const Bitmap& bitmap, std::function<Bitmap()> redraw) {
    Texture t = Texture::fromPixels(bitmap.width, bitmap.height, bitmap.rgba.data());
    if (t && redraw) {
        t.setRestore([redraw = std::move(redraw)](Texture& base) {
            const Bitmap b = redraw();
            // A redrawn bitmap of another size is ignored, since the upload reads as many bytes as
            // the base's size calls for.
            if (b.width == base.nativeWidth() && b.height == base.nativeHeight())
                base.uploadPixels(b.rgba.data());
        });
    }
    return t;
}

}  // namespace platform
