/*
 * Holds one table of faces for the whole program, which the static methods share and which comes
 * into being at the first call that needs it. Faces enter through add(), straight from callers or
 * from loadVectorFaces(), which turns an index file into faces. Lookups go through find(), and
 * resolve() puts fallbacks behind it, so a text has some face to lay out with whatever its name.
 */
#include "platform/text/FontRegistry.h"

#include <map>
#include <set>

#include "AppLog.h"
#include "platform/core/Json.h"
#include "platform/files/Files.h"
#include "platform/text/VectorFont.h"

namespace platform {
namespace {

// Measures nothing and draws nothing: what text shows when no face at all could be loaded.
class NoFont final : public Font {
  public:
    NoFont() : Font("") {}
    // Claims to be a bitmap font so that TextField takes its BitmapFont branch, where the
    // dynamic_cast fails and nothing is drawn.
    bool isBitmap() const override { return true; }
    float lineHeight(float size) const override { return size; }
    float measure(std::string_view, float, bool, bool) const override { return 0; }
};

struct State {
    std::map<std::string, std::shared_ptr<Font>> fonts;
    // Names by first arrival, without duplicates; resolve() falls back on the front one.
    std::vector<std::string> order;
    std::set<std::string> reported;
    std::string defaultFace = FontRegistry::DEFAULT_FACE;
};
State& state() {
    static State s;
    return s;
}

}  // namespace

void FontRegistry::add(std::shared_ptr<Font> font) {
    if (!font) return;
    auto& s = state();
    // Checked before the store below, which would make the name present. A replaced face keeps its
    // place in the order.
    if (!s.fonts.contains(font->name())) s.order.push_back(font->name());
    s.fonts[font->name()] = std::move(font);
}

Font* FontRegistry::find(const std::string& name) {
    auto it = state().fonts.find(name);
    return it == state().fonts.end() ? nullptr : it->second.get();
}

Font& FontRegistry::resolve(const std::string& name) {
    if (Font* f = find(name)) return *f;
    auto& s = state();
    if (s.reported.insert(name).second)
        AppLog::tr("[FontRegistry] no face", name, "; text in it shows in", s.defaultFace);
    if (Font* f = find(s.defaultFace)) return *f;
    // Names enter order and fonts together and reset() clears both, so this lookup finds a face.
    if (!s.order.empty()) return *find(s.order.front());
    static NoFont none;
    return none;
}

void FontRegistry::setDefaultFace(std::string name) {
    state().defaultFace = std::move(name);
}

int FontRegistry::loadVectorFaces(const std::filesystem::path& folder) {
    const auto indexText = Files::readFile(folder / "fonts.json");
    std::string why;
    const auto index = indexText ? parseJson(*indexText, &why) : std::nullopt;
    if (!index || !index->is_object()) {
        AppLog::tr("[FontRegistry] no readable fonts.json in", folder.string(), why);
        return 0;
    }
    int added = 0;
    for (const auto& [name, files] : index->items()) {
        if (!files.is_object() || !files.contains("regular") || !files["regular"].is_string()) continue;
        auto regular = Files::resolveInside(folder, files["regular"].get<std::string>());
        const auto bold = files.contains("bold") && files["bold"].is_string()
                              ? Files::resolveInside(folder, files["bold"].get<std::string>())
                              : std::nullopt;
        auto regularBytes = regular ? Files::readFile(*regular) : std::nullopt;
        auto boldBytes = bold ? Files::readFile(*bold) : std::nullopt;
        // Without bold bytes the face still loads, and VectorFont emboldens the regular cut.
        auto font = regularBytes
                        ? VectorFont::fromBytes(name, std::move(*regularBytes), boldBytes ? *boldBytes : "")
                        : nullptr;
        if (!font) {
            AppLog::tr("[FontRegistry] cannot read the face", name);
            continue;
        }
        add(std::shared_ptr<Font>(std::move(font)));
        ++added;
    }
    return added;
}

void FontRegistry::reset() {
    // The default face and the reported names start over too; references handed out by resolve()
    // must not be used afterwards.
    state() = State{};
}

}  // namespace platform
