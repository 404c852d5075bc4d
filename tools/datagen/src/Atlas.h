#pragma once
// Packs drawn pictures into one atlas page and writes it as PNG plus its TextureAtlas XML.
#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"

namespace datagen {

struct Region {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct Sprite {
    std::string name;
    Surface pixels;
};

// Places the sprites on the smallest power-of-two page (up to maxPage) that holds them all, each with
// `gap` pixels of edge-extruded border so that filtered sampling never bleeds a neighbour in.
// Throws std::runtime_error when they do not fit.
std::vector<Region> pack(const std::vector<Sprite>& sprites, int maxPage, int gap, int& pageW, int& pageH);

// Writes atlases/<name>.png and xml_atlases/<name>.xml under appDir. Regions are listed in sprite order.
void writeAtlas(const std::filesystem::path& appDir, const std::string& name,
                const std::vector<Sprite>& sprites, int maxPage);

}  // namespace datagen
