#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Parses JSON text from a file or an answer without throwing: a UTF-8 byte-order mark at the start
// is skipped (some of the data files are saved with one), and a parse error gives nothing, with its
// message in *error when asked for.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error = nullptr);

}  // namespace platform
