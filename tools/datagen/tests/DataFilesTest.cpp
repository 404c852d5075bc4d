// The texts and settings kept in the repo: the language files agree with each other and hold every key the
// game asks for; the episode table covers the levels without gaps; the store's goods are well formed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kData = DATAGEN_DATA_DIR;
const fs::path kApp = DATAGEN_APP_DIR;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::string kBom = "\xEF\xBB\xBF";

json parseText(std::string text) {
    if (text.rfind(kBom, 0) == 0) text.erase(0, kBom.size());
    return json::parse(text);
}

json fixture() {
    return json::parse(readFile(kData / "fixtures" / "asset_names.json"));
}

std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> out;
    static const std::regex re(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

TEST(LanguageFiles, RussianStartsWithAByteOrderMarkAndEnglishDoesNot) {
    EXPECT_EQ(readFile(kData / "lang" / "lang_ru.json").rfind(kBom, 0), 0u);
    EXPECT_NE(readFile(kData / "lang" / "lang_en.json").rfind(kBom, 0), 0u);
}

// The copies in the application directory are the files themselves, byte for byte (the mark included).
TEST(LanguageFiles, AppHoldsExactCopies) {
    for (const char* f :
         {"lang/lang_en.json", "lang/lang_ru.json", "settings/store.json", "settings/episodes.json"})
        EXPECT_EQ(readFile(kApp / f), readFile(kData / f)) << f;
}

TEST(LanguageFiles, BothHoldTheSameKeysWithTheSamePlaceholders) {
    const json en = parseText(readFile(kData / "lang" / "lang_en.json"));
    const json ru = parseText(readFile(kData / "lang" / "lang_ru.json"));
    ASSERT_TRUE(en.is_object() && ru.is_object());
    for (const auto& [key, text] : en.items()) {
        ASSERT_TRUE(text.is_string()) << key;
        ASSERT_TRUE(ru.contains(key)) << "lang_ru lacks " << key;
        EXPECT_FALSE(text.get<std::string>().empty()) << key;
        EXPECT_FALSE(ru[key].get<std::string>().empty()) << key;
        EXPECT_EQ(placeholders(text.get<std::string>()), placeholders(ru[key].get<std::string>())) << key;
    }
    for (const auto& [key, text] : ru.items()) EXPECT_TRUE(en.contains(key)) << "lang_en lacks " << key;
}

TEST(LanguageFiles, HoldEveryKeyTheGameAsksForAndTheQuotedTexts) {
    const json names = fixture();
    for (const char* lang : {"en", "ru"}) {
        const json table = parseText(readFile(kData / "lang" / (std::string("lang_") + lang + ".json")));
        for (const auto& key : names["text_keys"])
            EXPECT_TRUE(table.contains(key)) << lang << " lacks " << key;
        for (const auto& [key, text] : names["quoted_texts"][lang].items())
            EXPECT_EQ(table.value(key, ""), text.get<std::string>()) << lang << " " << key;
    }
}

TEST(Settings, EpisodesRunFromLevelOneWithoutGapsOrOverlaps) {
    const json eps = json::parse(readFile(kData / "settings" / "episodes.json"));
    ASSERT_TRUE(eps.is_array());
    ASSERT_FALSE(eps.empty());
    int next = 1;
    for (size_t i = 0; i < eps.size(); ++i) {
        EXPECT_EQ(eps[i].at("episode").get<int>(), static_cast<int>(i) + 1);
        EXPECT_EQ(eps[i].at("min").get<int>(), next) << "episode " << i + 1;
        EXPECT_GE(eps[i].at("max").get<int>(), eps[i].at("min").get<int>());
        next = eps[i].at("max").get<int>() + 1;
    }
    // The levels that ship: when settings/levels.json is there, the last episode ends at its last level.
    const auto levelsFile = kData / "settings" / "levels.json";
    if (fs::exists(levelsFile)) {
        const json levels = json::parse(readFile(levelsFile));
        int top = 0;
        for (const auto& l : levels) top = std::max(top, l.at("id").get<int>());
        EXPECT_EQ(next - 1, top);
    }
}

TEST(Settings, StoreGoodsAreWellFormed) {
    const json store = json::parse(readFile(kData / "settings" / "store.json"));
    std::set<int> ids;
    for (const auto& p : store.at("fb_products")) {
        EXPECT_TRUE(ids.insert(p.at("id").get<int>()).second) << "pack id twice";
        EXPECT_GT(p.at("quantity").get<int>(), 0);
        EXPECT_GE(p.at("bonus").get<int>(), 0);
    }
    ids.clear();
    const std::set<std::string> types{"lives", "boosters", "refresh", "moves", "seconds", "earn", "episodes"};
    for (const auto& g : store.at("products")) {
        EXPECT_TRUE(ids.insert(g.at("id").get<int>()).second) << "good id twice";
        const auto type = g.at("type").get<std::string>();
        EXPECT_TRUE(types.count(type)) << type;
        if (type == "boosters") {
            const int b = g.at("booster_id").get<int>();
            EXPECT_TRUE(b >= 1 && b <= 3) << g.dump();
        } else {
            EXPECT_TRUE(g.at("booster_id").is_null()) << g.dump();
        }
    }
    // The in-level offers are addressed by these ids.
    for (int id : {12, 13, 14, 15, 16}) EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_TRUE(store.contains("fb_products_ios_ru"));
}

// The level buttons of each episode stand on its map: inside the 750 x 1000 design area, clear of each
// other and of the episode's door, so every button can be seen and tapped.
TEST(Settings, LevelButtonsFitTheirMapApart) {
    struct Box {
        int x, y, w, h;
        bool overlaps(const Box& o) const {
            return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
        }
    };
    // The sizes of "level_current" and of the doors from the manifest; the doors' top-left corners
    // as the map places them.
    const json graphics = json::parse(readFile(kData / "manifest" / "graphics.json"));
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& atlas : graphics.at("atlases"))
        for (const auto& t : atlas.value("textures", json::array()))
            if (t.contains("size")) sizes[t.value("name", "")] = {t.at("size")[0], t.at("size")[1]};
    const auto [bw, bh] = sizes["level_current"];
    ASSERT_GT(bw, 0) << "no level_current in the manifest";
    const std::map<int, std::pair<int, int>> corners{
        {2, {378, 150}}, {3, {288, 150}}, {4, {378, 150}}, {5, {288, 150}}};
    std::map<int, Box> doors;
    for (const auto& [episode, at] : corners) {
        const auto [dw, dh] = sizes["door_" + std::to_string(episode)];
        ASSERT_GT(dw, 0) << "no door_" << episode << " in the manifest";
        doors[episode] = {at.first, at.second, dw, dh};
        EXPECT_TRUE(at.first + dw <= 750 && at.second + dh <= 1000) << "door " << episode << " off its map";
    }

    const json levels = json::parse(readFile(kData / "settings" / "levels.json"));
    std::map<int, std::vector<std::pair<int, Box>>> byEpisode;
    for (const auto& l : levels) {
        const int id = l.at("id").get<int>();
        const auto& c = l.at("coords_in_lobby");
        const Box b{c.at(0).get<int>(), c.at(1).get<int>(), bw, bh};
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + bw <= 750 && b.y + bh <= 1000) << "level " << id;
        const int episode = l.at("episode").get<int>();
        if (const auto door = doors.find(episode); door != doors.end()) {
            EXPECT_FALSE(b.overlaps(door->second)) << "level " << id << " on the door";
        }
        for (const auto& [other, ob] : byEpisode[episode])
            EXPECT_FALSE(b.overlaps(ob)) << "levels " << other << " and " << id;
        byEpisode[episode].push_back({id, b});
    }
}

// What the shipped levels' tutorial steps show exists: each speech in both languages and each guide's
// picture in the manifest, so a player never reads a raw key or sees an empty place.
TEST(Settings, TutorialStepsNameTextsAndPicturesThePackHolds) {
    std::set<std::string> textures;
    const json graphics = json::parse(readFile(kData / "manifest" / "graphics.json"));
    for (const auto& atlas : graphics.at("atlases"))
        for (const auto& t : atlas.value("textures", json::array())) textures.insert(t.value("name", ""));
    const json en = parseText(readFile(kData / "lang" / "lang_en.json"));
    const json ru = parseText(readFile(kData / "lang" / "lang_ru.json"));
    const json levels = json::parse(readFile(kData / "settings" / "levels.json"));
    for (const auto& l : levels) {
        if (!l.contains("tutor_steps")) continue;
        const int id = l.at("id").get<int>();
        ASSERT_TRUE(l["tutor_steps"].is_array()) << "level " << id;
        for (const auto& step : l["tutor_steps"]) {
            ASSERT_TRUE(step.is_object()) << "level " << id;
            const std::string text = step.value("text", "");
            if (!text.empty() && step.contains("pers_img")) {
                EXPECT_TRUE(en.contains(text)) << "level " << id << ": lang_en lacks " << text;
                EXPECT_TRUE(ru.contains(text)) << "level " << id << ": lang_ru lacks " << text;
            }
            if (step.contains("pers_img")) {
                EXPECT_TRUE(textures.count("finish_lv_" + step.value("pers_img", "")))
                    << "level " << id << ": no picture finish_lv_" << step.value("pers_img", "");
            }
        }
    }
}

}  // namespace
