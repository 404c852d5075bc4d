// Every name the game asks for is in the manifest and in the generated pack: textures, clips, bitmap
// fonts, the sounds of each bank and the music tracks.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "Bank.h"
#include "Manifest.h"
#include "PackReader.h"
#include "Text.h"

namespace datagen {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Both paths are fixed at compile time, and the pack has to be generated before these tests run.
const fs::path kApp = DATAGEN_APP_DIR;
const fs::path kData = DATAGEN_DATA_DIR;

// The expected names. A missing or malformed file makes parse throw, which fails the calling test
// instead of checking an empty list.
json fixture() {
    std::ifstream in(kData / "fixtures" / "asset_names.json");
    return json::parse(in);
}

// An unreadable bank gives an empty set, so the lookups that follow fail and report each missing
// name.
std::set<std::string> bankNames(const fs::path& file) {
    std::set<std::string> names;
    const auto bank = readBankFile(file);
    if (!bank) return names;
    for (const auto& e : *bank) names.insert(e.name);
    return names;
}

TEST(AssetNames, TexturesAndClipsAreInTheManifestAndThePack) {
    const auto m = loadManifest(kData);
    const auto names = textureNames(m);
    // A set gives quick lookups and hides duplicates, so this test does not notice a name listed
    // twice.
    const std::set<std::string> manifestTextures(names.begin(), names.end());
    std::set<std::string> manifestClips;
    for (const auto& c : m.clips) manifestClips.insert(c.name);
    const auto packed = readAllAtlases(kApp);
    const json f = fixture();
    for (const auto& t : f["textures"]) {
        // Manifest and pack are checked apart, so a failure tells a name that was never declared
        // from one that was declared but not generated.
        EXPECT_TRUE(manifestTextures.count(t)) << "texture not in the manifest: " << t;
        EXPECT_TRUE(packed.count(t)) << "texture not packed: " << t;
    }
    for (const auto& c : f["clips"]) {
        EXPECT_TRUE(manifestClips.count(c)) << "clip not in the manifest: " << c;
        // A clip is expected to have an atlas description of its own, named after it.
        EXPECT_TRUE(fs::exists(kApp / "xml_atlases" / (c.get<std::string>() + ".xml"))) << c;
    }
}

TEST(AssetNames, EveryBitmapFontCarriesLatinAndCyrillic) {
    const json f = fixture();
    const auto m = loadManifest(kData);
    const auto codes = utf8Decode(m.glyphs);
    for (const auto& name : f["bitmap_fonts"]) {
        const auto font = readFnt(kApp / "fnt" / (name.get<std::string>() + ".fnt"));
        // Stops the test here, since the lines below dereference the font.
        ASSERT_TRUE(font) << name;
        EXPECT_EQ(font->face, name.get<std::string>());
        // Exactly one page, which also makes pages[0] below valid to read.
        ASSERT_EQ(font->pages.size(), 1u) << name;
        EXPECT_TRUE(fs::exists(kApp / "fnt" / font->pages[0])) << name;
        // The required characters come from the manifest's glyph text, so adding one there extends
        // this check to each listed font.
        for (uint32_t cp : codes) EXPECT_TRUE(font->chars.count(cp)) << name << " lacks U+" << std::hex << cp;
        for (const auto& [cp, r] : font->chars) {
            // Glyph boxes must lie within the page size the font declares; one reaching past it
            // would sample outside the picture.
            EXPECT_LE(r.x + r.w, font->scaleW) << name << " " << cp;
            EXPECT_LE(r.y + r.h, font->scaleH) << name << " " << cp;
        }
    }
    // The embedded file takes the face's name but keeps the extension of its regular source, so a
    // source ending in .ttf is looked for as name.ttf.
    for (const auto& face : m.faces)
        EXPECT_TRUE(fs::is_regular_file(kApp / "embedded" / "fonts" /
                                        (face.name + fs::path(face.regular).extension().string())));
}

TEST(AssetNames, BanksHoldEverySoundAsAWaveFile) {
    const json f = fixture();
    const auto main = bankNames(kApp / "sounds" / "sounds_main.bank");
    for (const auto& n : f["sounds_main"]) EXPECT_TRUE(main.count(n)) << "sounds_main lacks " << n;
    for (const char* lang : {"en", "ru"}) {
        // Gives sounds_en.bank and sounds_ru.bank; both must hold the same list of language
        // sounds.
        const auto file = kApp / "sounds" / (std::string("sounds_") + lang + ".bank");
        const auto names = bankNames(file);
        for (const auto& n : f["sounds_language"]) EXPECT_TRUE(names.count(n)) << file << " lacks " << n;
        // A language's sound must win over nothing in the main bank: keep the two sets apart.
        for (const auto& n : names) EXPECT_FALSE(main.count(n)) << n << " is in both banks";
    }
    const auto bank = readBankFile(kApp / "sounds" / "sounds_main.bank");
    ASSERT_TRUE(bank);
    for (const auto& e : *bank) {
        // 44 bytes is the header size that wav() in Sounds.cpp writes. The check stops the test
        // before the tag comparisons can read past a short entry.
        ASSERT_GE(e.data.size(), 44u) << e.name;
        // A RIFF file has its size in bytes 4 to 7, so the second tag starts at byte 8.
        EXPECT_EQ(std::string(e.data.begin(), e.data.begin() + 4), "RIFF") << e.name;
        EXPECT_EQ(std::string(e.data.begin() + 8, e.data.begin() + 12), "WAVE") << e.name;
    }
}

// An MP3 file starts with an MPEG audio frame header (or an ID3 tag before one).
TEST(AssetNames, MusicTracksAreMp3Files) {
    const json f = fixture();
    for (const auto& name : f["music"]) {
        std::ifstream in(kApp / "sounds" / (name.get<std::string>() + ".mp3"), std::ios::binary);
        ASSERT_TRUE(in) << name;
        // Zero-filled, so a file shorter than four bytes fails both checks below instead of
        // comparing leftover memory.
        unsigned char h[4] = {};
        in.read(reinterpret_cast<char*>(h), 4);
        const bool id3 = h[0] == 'I' && h[1] == 'D' && h[2] == '3';
        // A frame begins with eleven set bits: all of the first byte and the top three of the
        // second. FF FB passes, as FB & E0 is E0.
        const bool frame = h[0] == 0xFF && (h[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frame) << name;
    }
}

TEST(Bank, ReadsBackWhatWasWrittenAndRefusesBrokenFiles) {
    const fs::path file = fs::path(DATAGEN_OUT_DIR) / "roundtrip.bank";
    // Covers a small sound, an empty one with a non-ASCII name, whose byte length differs from its
    // character count, and a larger one.
    writeBank(file, {{"a", {1, 2, 3}}, {"Привет", {}}, {"b", std::vector<uint8_t>(1000, 7)}});
    const auto back = readBankFile(file);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[0].data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ((*back)[1].name, "Привет");
    EXPECT_TRUE((*back)[1].data.empty());
    EXPECT_EQ((*back)[2].data.size(), 1000u);

    std::ifstream in(file, std::ios::binary);
    // The raw bytes serve as a good sample; each broken case changes its own copy in one way, so a
    // refusal has one cause.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto cut = bytes;
    cut.resize(bytes.size() - 1);  // the last sound reaches past the end
    EXPECT_FALSE(readBank(cut));
    auto magic = bytes;
    // Damages only the first byte, so the refusal must come from the check of the file's opening
    // mark.
    magic[0] = 'X';
    EXPECT_FALSE(readBank(magic));
    // Empty input has to be refused too, not read as a bank with no sounds.
    EXPECT_FALSE(readBank({}));
}

}  // namespace
}  // namespace datagen
