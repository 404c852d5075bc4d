/*
 * Chooses the language and answers text lookups from one flat table. setNewLanguage stores the
 * choice that setSystemLanguage later prefers to the locale. Language and table are separate
 * state, so a change of language leaves the held texts in place until init receives another table.
 */
#include "managers/Language.h"

#include "AppLog.h"
#include "net/LocalConnection.h"
#include "platform/app/Application.h"

void Language::setSystemLanguage() {
    setSystemLanguage(platform::Application::locale());
}

void Language::setSystemLanguage(std::string_view systemLocale) {
    const auto stored = LocalConnection::loadData(LocalConnection::LOCAL_LANGUAGE);
    if (stored.is_string()) {
        const auto& code = stored.get_ref<const std::string&>();
        if (code == LANG_EN || code == LANG_RU) {
            _lang = code;
            return;
        }
        // A damaged choice would find no text file and show every text as its key.
        if (!code.empty())
            AppLog::tr("[Language] stored language", code, "is none of ours; the locale chooses");
    }
    // The match is exact, so a bare "ru" does not count. Any other locale leaves _lang as it was,
    // which is English at start and after reset.
    if (systemLocale == "ru-RU" || systemLocale == "uk-UA" || systemLocale == "be-BY") _lang = LANG_RU;
}

void Language::setNewLanguage(std::string_view code) {
    _lang = std::string(code);
    LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, _lang);
}

void Language::init(const nlohmann::json& table) {
    if (table.is_object()) {
        _langJson = table;
    } else {
        if (!table.is_null())
            AppLog::tr("[Language] init :: the text table is not an object; texts show their keys");
        _langJson = nlohmann::json::object();
    }
}

std::string Language::getString(std::string_view key) {
    auto it = _langJson.find(key);
    // A missing key stays visible on screen: "play" without an entry shows as "{play}".
    if (it == _langJson.end()) return "{" + std::string(key) + "}";
    return it->is_string() ? it->get<std::string>() : platform::toText(*it);
}

bool Language::hasString(std::string_view key) {
    return _langJson.contains(key);
}

void Language::reset() {
    _lang = LANG_EN;
    _langJson = nlohmann::json::object();
}
