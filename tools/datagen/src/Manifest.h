#pragma once
// The data pack's manifest: what the generator makes, read from data/manifest/*.json.
// Entries whose name holds "{c}" and that say "each": "colour" stand for the six piece colours; "{e}" with
// "each": "episode" stands for every episode of settings/episodes.json.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace datagen {

struct Entry {
    std::string name;
    int w = 0, h = 0;
    std::string draw;       // the drawing routine
    nlohmann::json params;  // extra settings for the routine (may be null)
    int colour = 0;         // 1..6 for entries expanded over the colours
    int episode = 0;        // for entries expanded over the episodes
    int frames = 1;         // clips only
};

struct AtlasSpec {
    std::string name;
    int maxPage = 2048;
    std::vector<Entry> textures;
};

// A picture written as a file of its own (maps, start pictures); `name` is its path in the app folder.
using PictureSpec = Entry;

struct FontSpec {
    std::string name;      // the face name the game asks for, also the .fnt file name
    std::string file;      // outline font from a Debian font package
    int size = 32;         // pixel size the glyphs are baked at
    nlohmann::json style;  // fill gradient, outline, glow, shadow
};

struct FaceSpec {
    std::string name;  // the vector face name
    std::string regular, bold;
};

struct SoundSpec {
    std::string name;
    std::string synth;
    nlohmann::json params;
};

struct BankSpec {
    std::string name;  // file name without extension under sounds/
    std::vector<SoundSpec> sounds;
};

struct MusicSpec {
    std::string name;
    nlohmann::json params;
};

struct Episode {
    int episode = 0, min = 0, max = 0;
    // The top-left corners of its level buttons on its map, in level order, from settings/levels.json.
    nlohmann::json buttons = nlohmann::json::array();
};

struct Manifest {
    std::vector<AtlasSpec> atlases;
    std::vector<Entry> clips;
    std::vector<PictureSpec> pictures;
    std::vector<FontSpec> fonts;
    std::vector<FaceSpec> faces;
    std::vector<BankSpec> banks;
    std::vector<MusicSpec> music;
    std::vector<Episode> episodes;
    std::string glyphs;  // UTF-8 text of every character the bitmap fonts carry
};

// Throws std::runtime_error with the file and the entry on a malformed manifest: the generator runs at
// build time, where a loud stop is the right answer.
Manifest loadManifest(const std::filesystem::path& dataDir);

// Every texture name of every atlas (not the clip frames).
std::vector<std::string> textureNames(const Manifest& m);

}  // namespace datagen
