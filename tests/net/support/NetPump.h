#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/Calls.h"

// Drives network transfers as the frame loop does: the runtime clock advances a frame at a time
// while real time passes for the peer, until the condition holds or the real-time limit runs out.
inline bool pumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::Clocks::runtime().advanceMs(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Frames for a stretch of real time, for checking that nothing more happens.
inline void pumpFor(int ms) {
    pumpUntil([] { return false; }, ms);
}
