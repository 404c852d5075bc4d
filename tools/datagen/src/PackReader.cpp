/*
 * Turns the XML files of a generated pack, atlas descriptions and bitmap fonts, back into plain
 * structs with pugixml. readAllAtlases runs readAtlasXml over the .xml files of one folder and
 * merges their regions into a single map keyed by texture name. Both file readers give nullopt
 * when the file does not parse or lacks its root element. Missing inner nodes and attributes raise
 * no error: they come back as empty strings and zeros, so a caller has to check the values itself.
 */
#include "PackReader.h"

#include <pugixml.hpp>

namespace datagen {
namespace fs = std::filesystem;

std::optional<AtlasFile> readAtlasXml(const fs::path& xml) {
    pugi::xml_document doc;
    if (!doc.load_file(xml.c_str())) return std::nullopt;
    const auto root = doc.child("TextureAtlas");
    if (!root) return std::nullopt;
    AtlasFile a;
    a.imagePath = root.attribute("imagePath").as_string();
    for (auto sub : root.children("SubTexture")) {
        a.regions.push_back({sub.attribute("name").as_string(), sub.attribute("x").as_int(),
                             sub.attribute("y").as_int(), sub.attribute("width").as_int(),
                             sub.attribute("height").as_int()});
    }
    return a;
}

std::map<std::string, PackedTexture> readAllAtlases(const fs::path& appDir) {
    std::map<std::string, PackedTexture> all;
    const auto dir = appDir / "xml_atlases";
    // A pack without the folder gives an empty map, because directory_iterator would throw on a
    // missing path.
    if (!fs::is_directory(dir)) return all;
    for (const auto& f : fs::directory_iterator(dir)) {
        if (f.path().extension() != ".xml") continue;
        const auto a = readAtlasXml(f.path());
        if (!a) continue;
        // A name found in two atlases keeps the one read last, and directory order is unspecified,
        // so texture names need to be unique across atlases.
        for (const auto& r : a->regions) all[r.name] = {f.path().stem().string(), r};
    }
    return all;
}

std::optional<FontFile> readFnt(const fs::path& fnt) {
    pugi::xml_document doc;
    if (!doc.load_file(fnt.c_str())) return std::nullopt;
    const auto font = doc.child("font");
    if (!font) return std::nullopt;
    FontFile f;
    f.face = font.child("info").attribute("face").as_string();
    f.size = font.child("info").attribute("size").as_int();
    const auto common = font.child("common");
    f.lineHeight = common.attribute("lineHeight").as_int();
    f.base = common.attribute("base").as_int();
    f.scaleW = common.attribute("scaleW").as_int();
    f.scaleH = common.attribute("scaleH").as_int();
    for (auto p : font.child("pages").children("page")) f.pages.push_back(p.attribute("file").as_string());
    for (auto c : font.child("chars").children("char")) {
        f.chars[c.attribute("id").as_uint()] = {"", c.attribute("x").as_int(), c.attribute("y").as_int(),
                                                c.attribute("width").as_int(),
                                                c.attribute("height").as_int()};
    }
    return f;
}

}  // namespace datagen
