/*
 * Keeps one process-wide clock pointer, not owned: null means the steady clock, and an installed
 * source must stay alive until it is replaced.
 */
#include "platform/app/TimeSource.h"

#include <chrono>

namespace platform {

int64_t SystemTime::nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
SystemTime systemTime;
TimeSource* installed = nullptr;
}  // namespace

TimeSource& loopTime() {
    return installed ? *installed : systemTime;
}

void setLoopTime(TimeSource* time) {
    installed = time;
}

}  // namespace platform
