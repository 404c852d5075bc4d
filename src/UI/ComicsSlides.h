#pragma once
#include <functional>

#include <nlohmann/json.hpp>

// The comic shown on the lobby after a won level that carries one. Until the comics come, no level
// has a comic to show: the check goes on at once.
class ComicsSlides {
  public:
    // Shows the level's next comic step when it has one not yet seen; else runs the callback at once.
    static void checkShowNextStep(const nlohmann::json& /*level*/, const std::function<void()>& callback) {
        if (callback) callback();
    }
};
