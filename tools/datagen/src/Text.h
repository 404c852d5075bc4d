#pragma once
// Text helpers over FreeType: UTF-8 decoding and glyph outlines as cairo paths.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

std::vector<uint32_t> utf8Decode(const std::string& s);

// Appends the outline of `text` in the font file at `pixelSize` to the current path, its baseline
// starting at (x, y). Gives the advance width.
double textPath(cairo_t* cr, const std::string& fontFile, const std::string& text, double x, double y,
                double pixelSize);
double textWidth(const std::string& fontFile, const std::string& text, double pixelSize);

}  // namespace datagen
