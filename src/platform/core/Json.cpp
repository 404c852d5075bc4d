#include "platform/core/Json.h"

namespace platform {

namespace {

// Whether the arrays and objects of a text nest deeper than the limit. Only a valid text matters:
// an invalid one fails to parse whatever this says.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Copying, printing or walking a value recurses once per level: a value nested tens of thousands
    // deep would end the game by stack overflow long after it was parsed, so it never gets in.
    if (nestsDeeperThan(text, MAX_JSON_DEPTH)) {
        if (error) *error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace platform
