/*
 * Checks which language is chosen and how its texts are looked up. A stored choice comes first,
 * then the system locale, with English for whatever is not matched. Storage is kept in memory, so
 * the tests leave no saved language behind.
 */
#include "managers/Language.h"

#include <gtest/gtest.h>

#include <optional>

#include "net/LocalConnection.h"
#include "platform/core/Json.h"

class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LocalConnection::openInMemory();
        Language::reset();
    }
    void TearDown() override {
        LocalConnection::reset();
        Language::reset();
    }
};

TEST_F(LanguageTest, SystemLocaleChoosesUntilALanguageIsStored) {
    // Locales are matched whole and by case: "ru-RU" gives Russian, but "ru", "ru-UA" and "RU-ru"
    // fall to English.
    const std::pair<const char*, const char*> cases[] = {
        {"ru-RU", "ru"}, {"uk-UA", "ru"}, {"be-BY", "ru"}, {"ru", "en"},
        {"ru-UA", "en"}, {"en-US", "en"}, {"", "en"},      {"RU-ru", "en"},
    };
    for (const auto& [locale, lang] : cases) {
        Language::reset();
        Language::setSystemLanguage(locale);
        EXPECT_EQ(Language::lang(), lang) << locale;
        EXPECT_EQ(Language::isInternationale(), std::string(lang) != "ru") << locale;
    }
    Language::setNewLanguage("en");
    // Reset forgets the language in use but not the stored one, much like a restart of the game.
    Language::reset();
    Language::setSystemLanguage("ru-RU");
    EXPECT_EQ(Language::lang(), "en") << "the stored choice wins over the locale";

    // A stored code that names none of the game's languages leaves the choice to the locale.
    LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, "fr");
    Language::reset();
    Language::setSystemLanguage("ru-RU");
    EXPECT_EQ(Language::lang(), "ru");
}

TEST_F(LanguageTest, SystemLocaleComesFromTheEnvironment) {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    // An optional keeps an unset variable apart from one set to an empty string, so both can be
    // restored as they were. All four are cleared so that only LANG can decide.
    std::vector<std::optional<std::string>> saved;
    for (const char* v : vars) {
        const char* value = std::getenv(v);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(v);
    }
    // The system's form has an underscore and an encoding suffix, yet it must select the same
    // language as "uk-UA".
    setenv("LANG", "uk_UA.UTF-8", 1);
    Language::setSystemLanguage();
    EXPECT_EQ(Language::lang(), "ru");
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            setenv(vars[i], saved[i]->c_str(), 1);
        else
            unsetenv(vars[i]);
    }
}

TEST_F(LanguageTest, TextsOfATableReadWithAByteOrderMark) {
    const auto table =
        platform::parseJson("\xEF\xBB\xBF{\"play\": \"Играть\", \"two_lines\": \"a\\nb\", \"n\": 3}");
    ASSERT_TRUE(table);
    Language::init(*table);
    EXPECT_EQ(Language::getString("play"), "Играть");
    EXPECT_EQ(Language::getString("two_lines"), "a\nb");
    // A value that is not text still counts as present.
    EXPECT_TRUE(Language::hasString("n"));
    EXPECT_FALSE(Language::hasString("missing"));
    EXPECT_EQ(Language::getString("missing"), "{missing}");
    // A null table empties the texts, and a missing key then shows as its own name in braces.
    Language::init(nullptr);  // no table loaded for the language
    EXPECT_EQ(Language::getString("play"), "{play}");
}
