#pragma once
#include <nlohmann/json.hpp>

// One won level in the device's completed-levels list. `chest` is 1 once the level's chest prizes
// were counted, so they are never counted twice.
struct LevelCompletedDB {
    int id = 0;
    int score = 0;
    int stars = 0;
    int chest = 0;

    // Takes those keys of the object that name a field; the others stay 0.
    static LevelCompletedDB fromObject(const nlohmann::json& obj);
    nlohmann::json toObject() const {
        return {{"id", id}, {"score", score}, {"stars", stars}, {"chest", chest}};
    }
};
