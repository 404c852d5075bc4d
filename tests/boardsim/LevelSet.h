#pragma once
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

// A level file as the game reads it; a discarded value when the file is broken, so that a test's
// checks fail rather than the run.
inline nlohmann::json readLevels(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// The shipped level set.
inline nlohmann::json levelSet() {
    return readLevels(MATCH3_SOURCE_DIR "/data/settings/levels.json");
}

// Levels with oil cells over staples or ice, beside an oil generator: boards the shipped set keeps
// apart, which the model must still play without corrupting itself.
inline nlohmann::json spreadLevelSet() {
    return readLevels(MATCH3_SOURCE_DIR "/tests/fixtures/spread_levels.json");
}
