#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/Random.h"

// Every test draws from the same seed, so a board a test fails on comes back on the next run.
// MATCH3_TEST_SEED picks another one: a run over a spread of seeds finds the tests that hold only on
// some boards.
namespace testseed {

inline constexpr const char* VARIABLE = "MATCH3_TEST_SEED";
inline constexpr uint64_t DEFAULT_SEED = 1;

inline uint64_t seed() {
    static const uint64_t value = [] {
        const char* text = std::getenv(VARIABLE);
        if (!text || !*text) return DEFAULT_SEED;
        char* end = nullptr;
        errno = 0;
        const unsigned long long parsed = std::strtoull(text, &end, 0);
        if (*end || errno || *text == '-') {
            std::fprintf(stderr, "%s=%s is not a seed (a whole number from 0)\n", VARIABLE, text);
            std::exit(2);
        }
        return uint64_t(parsed);
    }();
    return value;
}

// The game's one generator, started afresh from the seed.
inline void install() {
    platform::Random::setSource(std::make_shared<platform::SeededRandom>(seed()));
}

}  // namespace testseed
