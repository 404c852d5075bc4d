#pragma once
// Writes every part of the application directory that the manifest describes.
#include <filesystem>

#include "Canvas.h"
#include "Manifest.h"

namespace datagen {

struct Options {
    std::filesystem::path dataDir;
    std::filesystem::path appDir;
};

// Draws one manifest entry (one frame of it for clips) into a new surface of its size.
Surface drawEntry(const Entry& e, int frame = 0);

// Clip frames are named after the clip and a zero-padded number, so that their names sort in play order
// with or without regard to case.
std::string frameName(const std::string& clip, int frame);

void writeGraphics(const Manifest& m, const Options& o);
void writePictures(const Manifest& m, const Options& o);
void writeFonts(const Manifest& m, const Options& o);
void writeSounds(const Manifest& m, const Options& o);

// Saves a surface as PNG, or as JPEG when the path ends in ".jpg".
void savePicture(cairo_surface_t* s, const std::filesystem::path& path);

}  // namespace datagen
