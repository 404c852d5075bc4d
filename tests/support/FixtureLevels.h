#pragma once
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

// The level set the tests play: 24 levels in 3 episodes made to show every mechanic on a small
// board, kept apart from the shipped set so that tuning or reshaping the shipped levels never moves
// a test. Screen tests read it in place of the pack's settings (GameFixture).
inline constexpr const char* kFixtureLevelsFile = MATCH3_SOURCE_DIR "/tests/fixtures/levels.json";
inline constexpr const char* kFixtureEpisodesFile = MATCH3_SOURCE_DIR "/tests/fixtures/episodes.json";

// The fixture's levels; a discarded value when the file is broken, so that a test's checks fail
// rather than the run.
inline nlohmann::json fixtureLevelSet() {
    std::ifstream in(kFixtureLevelsFile);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}
