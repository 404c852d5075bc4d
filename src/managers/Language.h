#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The texts: the current language, its text table and the text of a key.
class Language {
  public:
    static constexpr const char* LANG_EN = "en";
    static constexpr const char* LANG_RU = "ru";

    static const std::string& lang() { return _lang; }
    static bool isInternationale() { return _lang != LANG_RU; }

    // The stored choice, else Russian for the system locales "ru-RU", "uk-UA" and "be-BY", else English.
    // The system locale is the platform's first preferred one, as "ru-RU".
    static void setSystemLanguage();
    static void setSystemLanguage(std::string_view systemLocale);

    static void setNewLanguage(std::string_view code);
    // The text table: a flat object of key -> text; anything else gives an empty table.
    static void init(const nlohmann::json& table);
    static std::string getString(std::string_view key);
    static bool hasString(std::string_view key);

    static void reset();  // English, empty table; for tests

  private:
    static inline std::string _lang = LANG_EN;
    static inline nlohmann::json _langJson = nlohmann::json::object();
};
