#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "logicGame/data/storedData/LevelInfoData.h"

// Stands for the in-level tutorial as the board model meets it: a step that starts writes its
// scripted refill into the running level, and clearing the step takes it away.
class FakeTutorial {
  public:
    void startStep(const nlohmann::json& newDownSpecks) {
        if (const auto& level = LevelInfoData::instance()) level->setNewDownSpecks(&newDownSpecks);
    }
    void clear() {
        if (const auto& level = LevelInfoData::instance()) level->setNewDownSpecks(std::nullopt);
    }
};
