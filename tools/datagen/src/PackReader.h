#pragma once
// Reads back what the generator wrote: atlas descriptions, bitmap fonts, sound banks. The tests check
// the pack with it; the game has its own loaders.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Atlas.h"

namespace datagen {

struct AtlasFile {
    std::string imagePath;
    std::vector<Region> regions;
};
std::optional<AtlasFile> readAtlasXml(const std::filesystem::path& xml);

// Every region of every atlas under appDir, by name, with the atlas it lives in.
struct PackedTexture {
    std::string atlas;
    Region region;
};
std::map<std::string, PackedTexture> readAllAtlases(const std::filesystem::path& appDir);

struct FontFile {
    std::string face;
    int size = 0, lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;
    std::map<uint32_t, Region> chars;  // by code point; Region.name is empty
};
std::optional<FontFile> readFnt(const std::filesystem::path& fnt);

}  // namespace datagen
