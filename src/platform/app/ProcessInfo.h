#pragma once
#include <cstdint>

namespace platform {

// What the system knows of this process, for start-up and memory reports (Linux /proc).
class ProcessInfo {
  public:
    // Milliseconds since the process was made, in steps of the kernel's clock tick (10 ms); -1 when
    // unknown.
    static int64_t millisSinceStart();
    // The largest resident memory of the process so far, in kilobytes; -1 when unknown.
    static int64_t peakResidentKb();
    // The processor time the process has used so far, all its threads, user and system, in
    // milliseconds; on a busy machine a steadier measure of a start than the time it took.
    static int64_t cpuMillis();
};

}  // namespace platform
