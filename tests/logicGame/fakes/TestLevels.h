#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logicGame/data/storedData/LevelInfoData.h"

// Loads a level record made of a small valid board and the given extra keys, and makes it the
// running level.
inline std::shared_ptr<LevelInfoData> loadTestLevel(const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json record = {
        {"id", 1},
        {"tile_map", nlohmann::json::array({nlohmann::json::array({nlohmann::json::array({2})})})},
        {"number_of_colours", 4},
        {"random_seed", nlohmann::json::array({1})},
        {"score_targets", nlohmann::json::array({1000, 2000, 3000})}};
    record.update(extra);
    auto loaded = LevelInfoData::load(std::make_shared<nlohmann::json>(std::move(record)), 0);
    EXPECT_TRUE(loaded) << loaded.error;
    return loaded.level;
}
