// The texts and settings kept in the repo: the language files agree with each other and hold every key the
// game asks for; the episode table covers the levels without gaps; the store's goods are well formed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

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

}  // namespace
