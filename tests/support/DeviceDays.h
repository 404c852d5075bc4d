#pragma once
#include <cstdint>
#include <ctime>

// Noon of the given day of May 2024 in local time, in device-clock milliseconds: far from midnight,
// so a day's rules hold whatever the machine's time zone.
inline int64_t noonOf(int mayDay) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = mayDay;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return int64_t(std::mktime(&t)) * 1000;
}
