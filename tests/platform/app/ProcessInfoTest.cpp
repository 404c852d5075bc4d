#include "platform/app/ProcessInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

using platform::ProcessInfo;

namespace {

// Set while the test binary loads, a little after its process was made.
const auto loadedAt = std::chrono::steady_clock::now();

}  // namespace

TEST(ProcessInfo, CountsTheProcessAgeFromItsStartAndThePeakMemoryOfWhatItTouched) {
    const int64_t age = ProcessInfo::millisSinceStart();
    const int64_t sinceLoad =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loadedAt)
            .count();
    // The kernel counts in ticks of 10 ms; loading the binary before the first static took a moment.
    EXPECT_GE(age, sinceLoad - 10);
    EXPECT_LE(age, sinceLoad + 5000);

    // Touching the block below takes processor time, which the count sees.
    const int64_t cpuBefore = ProcessInfo::cpuMillis();
    EXPECT_GE(cpuBefore, 0);

    constexpr size_t SIZE = 64u << 20;
    const auto block = std::make_unique<char[]>(SIZE);
    std::memset(block.get(), 1, SIZE);  // resident only once written
    EXPECT_GE(ProcessInfo::peakResidentKb(), int64_t(SIZE / 1024));
    const auto busyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    unsigned spins = 0;
    while (std::chrono::steady_clock::now() < busyUntil) ++spins;
    EXPECT_GT(spins, 0u);
    EXPECT_GT(ProcessInfo::cpuMillis(), cpuBefore);
}
