#include "platform/app/FrameLoop.h"

#include <algorithm>

#include "platform/display/Disposal.h"

namespace platform {

FrameLoop::FrameLoop(TimeSource& time, int fps)
    : _time(time), _fps(std::max(1, fps)), _origin(time.nowMicros()) {
    Clocks::setGlobal(&_juggler);
    Clocks::setRuntime(&_runtime);
    setLoopTime(&_time);
}

FrameLoop::~FrameLoop() {
    if (&Clocks::global() == &_juggler) Clocks::setGlobal(nullptr);
    if (&Clocks::runtime() == &_runtime) Clocks::setRuntime(nullptr);
    if (&loopTime() == &_time) setLoopTime(nullptr);
}

void FrameLoop::setFps(int fps) {
    fps = std::max(1, fps);
    if (fps == _fps) return;
    _origin = dueOf(_k);
    _k = 0;
    _fps = fps;
}

void FrameLoop::runStep() {
    const int64_t micros = dueOf(_k + 1) - dueOf(_k);
    ++_k;
    ++_steps;
    _loopMicros += micros;
    DisposalScope scope;
    _runtime.advanceMicros(micros);
    if (!_active) return;
    _juggler.advanceMicros(micros);
    if (onStep) onStep(micros);
}

int FrameLoop::tick() {
    const int64_t now = _time.nowMicros();
    int ran = 0;
    while (dueOf(_k + 1) <= now) {
        if (ran == maxCatchUp) {
            // Skip the gap: the next step falls due one step after now.
            _origin = now;
            _k = 0;
            break;
        }
        runStep();
        ++ran;
    }
    return ran;
}

void FrameLoop::step(int n) {
    for (int i = 0; i < n; ++i) runStep();
}

int64_t FrameLoop::microsToNextCall() {
    int64_t next = _runtime.microsToNext();
    if (_active) {
        const int64_t juggled = _juggler.microsToNextCall();
        if (juggled >= 0 && (next < 0 || juggled < next)) next = juggled;
    }
    if (next < 0) return -1;
    // Beyond a minute the exact step does not matter to a sleeping loop.
    next = std::min<int64_t>(next, 60'000'000);
    // The loop's clocks move a whole step at a time: the call runs in the first step that ends at or
    // after its moment.
    const int64_t moment = dueOf(_k) + next;
    uint64_t k = std::max(_k + 1, uint64_t(moment - _origin) * uint64_t(_fps) / 1'000'000);
    while (dueOf(k) < moment) ++k;
    while (k > _k + 1 && dueOf(k - 1) >= moment) --k;
    return std::max<int64_t>(0, dueOf(k) - _time.nowMicros());
}

int FrameLoop::catchUp() {
    const int64_t now = _time.nowMicros();
    int ran = 0;
    while (dueOf(_k + 1) <= now) {
        runStep();
        ++ran;
    }
    return ran;
}

int64_t FrameLoop::microsToNextStep() {
    return std::max<int64_t>(0, dueOf(_k + 1) - _time.nowMicros());
}

}  // namespace platform
