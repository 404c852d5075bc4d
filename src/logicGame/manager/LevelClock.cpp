/*
 * Counts down a given number of seconds on a repeating runtime timer, reporting the seconds left
 * after each tick and then completion.
 */
#include "logicGame/manager/LevelClock.h"

#include <utility>

LevelClock::LevelClock(int seconds, std::function<void(int)> onTick, std::function<void()> onComplete)
    : _repeatCount(seconds), _onTick(std::move(onTick)), _onComplete(std::move(onComplete)) {}

void LevelClock::start() {
    // After 20 of 60 ticks a restart asks the timer for the remaining 40; a finished countdown
    // cannot restart.
    if (running() || _ticks >= _repeatCount) return;
    _timer =
        platform::Clocks::runtime().everyMs(TICK_MS, _repeatCount - _ticks, _life.guard([this] { tick(); }));
}

void LevelClock::stop() {
    _timer.cancel();
    _timer = {};
}

void LevelClock::tick() {
    ++_ticks;
    const bool last = _ticks >= _repeatCount;
    if (last) stop();
    // Either callback may replace or free this clock: nothing of it is read afterwards.
    const auto onTick = _onTick;
    const auto onComplete = _onComplete;
    if (onTick) onTick(_repeatCount - _ticks);
    if (last && onComplete) onComplete();
}
