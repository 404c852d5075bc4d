/*
 * Reads the JSON settings and manifest files into one Manifest. Episodes and their level buttons
 * are loaded first, because graphics entries may be repeated per episode and copy data from them.
 * Each graphics entry is checked, then expanded into one or more concrete entries, so users of the
 * result see only final names. Broken JSON and bad graphics entries are reported as runtime errors
 * that say where they were found.
 */
#include "Manifest.h"

#include <fstream>
#include <stdexcept>

namespace datagen {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json readJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    try {
        // The two flags turn on exceptions and allow comments in the files.
        return json::parse(in, nullptr, true, true);
    } catch (const json::exception& e) {
        throw std::runtime_error(p.string() + ": " + e.what());
    }
}

std::string replaced(std::string s, const std::string& key, int value) {
    // The search starts again from the front after each replacement. It ends because the digits
    // put in can never form a key such as "{c}".
    for (auto at = s.find(key); at != std::string::npos; at = s.find(key))
        s.replace(at, key.size(), std::to_string(value));
    return s;
}

// name, size and draw are required; params and frames fall back to an empty object and 1. A
// missing key or wrong type is rethrown with the entry's text, so that the culprit can be found in
// a long file.
Entry entryFrom(const json& j, const std::string& where) {
    Entry e;
    try {
        e.name = j.at("name").get<std::string>();
        const auto& size = j.at("size");
        e.w = size.at(0).get<int>();
        e.h = size.at(1).get<int>();
        e.draw = j.at("draw").get<std::string>();
        e.params = j.value("params", json::object());
        e.frames = j.value("frames", 1);
    } catch (const json::exception& ex) {
        throw std::runtime_error(where + ": bad entry " + j.dump() + ": " + ex.what());
    }
    // Later code creates surfaces of this size and loops over the frames, so zero and negative
    // values are refused here.
    if (e.w <= 0 || e.h <= 0 || e.frames <= 0) throw std::runtime_error(where + ": bad size in " + j.dump());
    return e;
}

// One manifest entry may stand for several: one per colour or one per episode.
void expand(const json& j, const std::string& where, const std::vector<Episode>& episodes,
            std::vector<Entry>& out) {
    const Entry base = entryFrom(j, where);
    const std::string each = j.value("each", "");
    if (each.empty()) {
        out.push_back(base);
    } else if (each == "colour") {
        // Colours count from 1: "gem_{c}" yields gem_1 to gem_6, each with its number in colour as
        // well.
        for (int c = 1; c <= 6; ++c) {
            Entry e = base;
            e.name = replaced(base.name, "{c}", c);
            e.colour = c;
            out.push_back(e);
        }
    } else if (each == "episode") {
        // With no episodes loaded, such an entry yields nothing at all.
        for (const auto& ep : episodes) {
            // Each round starts from a fresh copy, so buttons added for one episode do not leak
            // into the next.
            Entry e = base;
            e.name = replaced(base.name, "{e}", ep.episode);
            e.episode = ep.episode;
            // A map picture draws its road through the episode's level buttons.
            if (base.params.value("road", "") == "levels") e.params["buttons"] = ep.buttons;
            out.push_back(e);
        }
    } else {
        throw std::runtime_error(where + ": unknown \"each\" in " + j.dump());
    }
}

}  // namespace

// The order matters: expand copies the buttons out of m.episodes, so both settings files must be
// read before the graphics.
Manifest loadManifest(const fs::path& dataDir) {
    Manifest m;
    const auto episodesFile = dataDir / "settings" / "episodes.json";
    for (const auto& ep : readJson(episodesFile)) {
        m.episodes.push_back({ep.at("episode").get<int>(), ep.at("min").get<int>(), ep.at("max").get<int>()});
    }
    // The levels file is optional; without it the button lists stay empty.
    if (const auto levelsFile = dataDir / "settings" / "levels.json"; fs::exists(levelsFile)) {
        for (const auto& l : readJson(levelsFile)) {
            const int id = l.value("id", 0);
            // Both ends of the range count: with min 1 and max 20, levels 1 and 20 belong to the
            // episode. Buttons keep the order of the levels file, and levels without coordinates
            // are skipped.
            for (Episode& ep : m.episodes)
                if (ep.min <= id && id <= ep.max && l.contains("coords_in_lobby"))
                    ep.buttons.push_back(l.at("coords_in_lobby"));
        }
    }

    const auto graphicsFile = dataDir / "manifest" / "graphics.json";
    const json g = readJson(graphicsFile);
    // Passed on to expand so that its errors name the file and the section.
    const std::string gw = graphicsFile.string();
    for (const auto& a : g.at("atlases")) {
        AtlasSpec spec;
        spec.name = a.at("name").get<std::string>();
        spec.maxPage = a.value("max_page", 2048);
        for (const auto& t : a.at("textures"))
            expand(t, gw + " atlas " + spec.name, m.episodes, spec.textures);
        m.atlases.push_back(std::move(spec));
    }
    for (const auto& c : g.at("clips")) expand(c, gw + " clips", m.episodes, m.clips);
    for (const auto& p : g.at("pictures")) expand(p, gw + " pictures", m.episodes, m.pictures);

    const auto fontsFile = dataDir / "manifest" / "fonts.json";
    const json f = readJson(fontsFile);
    m.glyphs = f.at("glyphs").get<std::string>();
    for (const auto& b : f.at("bitmap")) {
        FontSpec spec;
        spec.name = b.at("name").get<std::string>();
        spec.file = b.at("file").get<std::string>();
        spec.size = b.at("size").get<int>();
        // Kept as raw JSON; bakeFont picks out the keys it knows and supplies the defaults.
        spec.style = b.value("style", json::object());
        m.fonts.push_back(std::move(spec));
    }
    for (const auto& v : f.at("vector")) {
        m.faces.push_back({v.at("name").get<std::string>(), v.at("regular").get<std::string>(),
                           v.at("bold").get<std::string>()});
    }

    const auto soundsFile = dataDir / "manifest" / "sounds.json";
    const json s = readJson(soundsFile);
    // Banks are keyed by name in a JSON object, which this library keeps sorted, so they come out
    // in name order and not in file order.
    for (const auto& [bankName, list] : s.at("banks").items()) {
        BankSpec bank{bankName, {}};
        for (const auto& snd : list) {
            bank.sounds.push_back({snd.at("name").get<std::string>(), snd.at("synth").get<std::string>(),
                                   snd.value("params", json::object())});
        }
        m.banks.push_back(std::move(bank));
    }
    for (const auto& mu : s.at("music")) {
        m.music.push_back({mu.at("name").get<std::string>(), mu.value("params", json::object())});
    }
    return m;
}

// Lists names after expansion, in atlas order and with repeats kept. Clips and pictures are not
// included.
std::vector<std::string> textureNames(const Manifest& m) {
    std::vector<std::string> names;
    for (const auto& a : m.atlases)
        for (const auto& t : a.textures) names.push_back(t.name);
    return names;
}

}  // namespace datagen
