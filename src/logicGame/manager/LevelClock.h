#pragma once
#include <functional>

#include "platform/core/Calls.h"

// The countdown of a timed level: a runtime timer that ticks once a second a given number of times.
// Stopping keeps the ticks counted so far; starting again waits a whole second for the next tick.
// It runs on the runtime clock, so it goes on while the application is in the background unless
// something stops it.
class LevelClock {
  public:
    static constexpr int TICK_MS = 1000;

    // onTick gets the seconds left after the tick; onComplete runs after the last tick and may free
    // the clock.
    LevelClock(int seconds, std::function<void(int)> onTick, std::function<void()> onComplete);
    ~LevelClock() { stop(); }
    LevelClock(const LevelClock&) = delete;
    LevelClock& operator=(const LevelClock&) = delete;

    void start();
    void stop();
    bool running() const { return _timer.pending(); }
    int repeatCount() const { return _repeatCount; }
    int currentCount() const { return _ticks; }

  private:
    void tick();

    int _repeatCount;
    int _ticks = 0;
    std::function<void(int)> _onTick;
    std::function<void()> _onComplete;
    platform::CallHandle _timer;
    platform::LifeToken _life;
};
