#include "platform/app/ProcessInfo.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace platform {

int64_t ProcessInfo::millisSinceStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    if (!std::getline(in, stat)) return -1;
    // The command name (field 2) may hold blanks and parentheses: the fields count from its end.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Field 22, the start time in clock ticks since boot, is the 20th after the name.
    for (int k = 0; k < 19 && fields >> field; ++k) {
    }
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1;
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const int64_t nowMs = int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    return nowMs - int64_t(ticks) * 1000 / perSecond;
}

int64_t ProcessInfo::peakResidentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
    }
    return -1;
}

int64_t ProcessInfo::cpuMillis() {
    rusage use{};
    if (getrusage(RUSAGE_SELF, &use) != 0) return -1;
    auto ms = [](const timeval& t) { return int64_t(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

}  // namespace platform
