#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Arrays and objects nested deeper than this are refused; nothing the game writes comes near it.
inline constexpr int MAX_JSON_DEPTH = 256;

// Parses JSON text from a file or an answer without throwing: a UTF-8 byte-order mark at the start
// is skipped (some of the data files are saved with one), and a parse error or a text nested deeper
// than MAX_JSON_DEPTH gives nothing, with the reason in *error when asked for.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error = nullptr);

}  // namespace platform
