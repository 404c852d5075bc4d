#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/Texture.h"
#include "platform/draw/Bitmap.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// A shadow cast by what is drawn: moved by distance at angle (degrees, 0 to the right, 90 down),
// blurred, in one colour.
struct DropShadow {
    float distance = 4;
    float angle = 45;
    uint32_t color = 0x000000;
    float alpha = 1;
    float blur = 4;
    float strength = 1;
};

// A transparent bitmap drawn into with cairo: filled shapes in a colour (0xRRGGBB) and an alpha,
// antialiased. Polygons fill by the even-odd rule, so a contour inside another cuts a hole.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }

    void fillRect(const Rect& r, uint32_t rgb, float alpha = 1);
    void fillRoundedRect(const Rect& r, float radius, uint32_t rgb, float alpha = 1);
    void fillTriangle(Point a, Point b, Point c, uint32_t rgb, float alpha = 1);
    void fillPolygon(const std::vector<std::vector<Point>>& contours, uint32_t rgb, float alpha = 1);
    // Casts the shadow of everything drawn so far beneath it.
    void applyDropShadow(const DropShadow& shadow);
    // Puts a bitmap's pixels at a place, over what is there.
    void drawBitmap(const Bitmap& b, float x, float y);

    Bitmap toBitmap() const;
    Texture toTexture() const;

  private:
    void fill(uint32_t rgb, float alpha);
    int _width, _height;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

// A texture of a bitmap. With a redraw routine the texture keeps no pixels of its own once on the
// GPU and draws itself again after a loss of the GPU context.
Texture textureOf(const Bitmap& bitmap, std::function<Bitmap()> redraw = {});

}  // namespace platform
