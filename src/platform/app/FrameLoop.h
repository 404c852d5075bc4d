#pragma once
#include <cstdint>
#include <functional>

#include "platform/app/TimeSource.h"
#include "platform/core/Calls.h"
#include "platform/tween/Juggler.h"

namespace platform {

// The fixed-step clock of the application. Each step lasts 1/fps s in whole microseconds (steps of
// 16666 and 16667 us at 60 fps, so that 60 steps make exactly one second). A step advances the runtime
// timers always, and the global juggler and the step hook only while the application is active. While
// it exists the loop is the process's global and runtime clock (Clocks::global(), Clocks::runtime()).
class FrameLoop {
  public:
    explicit FrameLoop(TimeSource& time, int fps = 60);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    Juggler& juggler() { return _juggler; }
    CallQueue& runtime() { return _runtime; }

    int fps() const { return _fps; }
    void setFps(int fps);
    bool active() const { return _active; }
    // Inactive: the global juggler and the step hook halt, runtime timers go on.
    void setActive(bool active) { _active = active; }

    // Runs every step that has fallen due on the time source and answers how many ran. After a long
    // stall at most maxCatchUp steps run and the rest of the gap is skipped.
    int tick();
    // Runs exactly n steps now, whatever the time source says (tests, benchmarks).
    void step(int n = 1);
    // Micro-seconds until the next step falls due.
    int64_t microsToNextStep();
    // Something runs on the global juggler (a tween, a clip, a level's clock): steps are wanted at
    // the frame rate. Otherwise only timers can change anything before the next input.
    bool animating() const { return _active && _juggler.size() > 0; }
    // Animating, but with nothing more than ambient animatables (see Animatable::ambient).
    bool ambientOnly() const { return animating() && _juggler.onlyAmbient(); }
    // Micro-seconds until the step in which the next runtime timer, or while active the next delayed
    // call of the juggler, falls due; -1 when none is pending.
    int64_t microsToNextCall();
    // Runs every step that has fallen due, however many: after a wait in which nothing was animating,
    // the clocks must not lose the wait to the catch-up limit.
    int catchUp();

    // Called in every active step after the juggler, with the step's length in microseconds.
    std::function<void(int64_t micros)> onStep;

    uint64_t steps() const { return _steps; }
    int64_t loopMicros() const { return _loopMicros; }
    int maxCatchUp = 5;

  private:
    int64_t dueOf(uint64_t k) const { return _origin + int64_t(k * 1000000ull / uint64_t(_fps)); }
    void runStep();

    TimeSource& _time;
    int _fps;
    bool _active = true;
    Juggler _juggler;
    CallQueue _runtime;
    int64_t _origin;
    uint64_t _k = 0;  // steps run since the origin
    uint64_t _steps = 0;
    int64_t _loopMicros = 0;
};

}  // namespace platform
