#include "platform/app/TimeSource.h"

#include <chrono>

namespace platform {

int64_t SystemTime::nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
