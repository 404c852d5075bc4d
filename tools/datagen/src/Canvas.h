#pragma once
// Small drawing helpers over cairo shared by every drawing routine.
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace datagen {

struct Rgb {
    double r, g, b;
};

Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

void setRgb(cairo_t* cr, Rgb c, double alpha = 1.0);
void stop(cairo_pattern_t* p, double at, Rgb c, double alpha = 1.0);

struct GradientStop {
    double at;
    Rgb c;
    double alpha = 1.0;
};
// Fills the current path with a linear gradient from (x0, y0) to (x1, y1); keepPath leaves the path
// for an outline drawn over the fill.
void gradientFill(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<GradientStop> stops, bool keepPath = false);

// The six piece colours, 1 orange, 2 violet, 3 blue, 4 green, 5 white, 6 red. Each has its own outline
// shape too, so that the colours are told apart without seeing colour.
Rgb pieceColour(int colour);
enum class Shape { Circle, Triangle, Diamond, Square, Star, Heart };
Shape pieceShape(int colour);
// Appends the shape's outline to the current path, centred on (cx, cy), fitting a circle of radius r.
void shapePath(cairo_t* cr, Shape s, double cx, double cy, double r);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double turn = 0);

// A filled shape with a glossy look: radial body gradient, dark outline, a soft highlight.
void glossyFill(cairo_t* cr, Rgb base, double cx, double cy, double r, double outline);

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface makeSurface(int w, int h);

// Deterministic noise for textures: the same inputs give the same picture on every build.
double hashNoise(int x, int y, int seed);
double valueNoise(double x, double y, int seed);  // smooth, 0..1
double fbm(double x, double y, int seed, int octaves = 4);

}  // namespace datagen
