#pragma once
#include <string>

// Progress of the graphics load, sent by the asset store to the loading screen. The progress made
// comes in whole points, 200 for a whole load (100 per queue), so that adding them up gives exactly
// 100 percent at the end; nextStepPercent is the same share as a fraction of the whole.
struct PreloaderEvent {
    static constexpr const char* PRELOADER_CHANGE = "preloder_change";
    static constexpr int POINTS_PER_LOAD = 200;

    std::string type = PRELOADER_CHANGE;
    int points = 0;
    double nextStepPercent = 0;

    static PreloaderEvent addEventData(int points) {
        return {PRELOADER_CHANGE, points, static_cast<double>(points) / POINTS_PER_LOAD};
    }
};
