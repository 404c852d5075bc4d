#pragma once
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

// The shipped level set, as the game reads it; a discarded value when the file is broken, so that a
// test's checks fail rather than the run.
inline nlohmann::json levelSet() {
    std::ifstream in(MATCH3_SOURCE_DIR "/data/settings/levels.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}
