/*
 * Keeps the process-wide random source in one slot, seeded from the device on first use, which a
 * Scope can swap for its lifetime.
 */
#include "platform/core/Random.h"

#include <chrono>

namespace platform {

double ScriptedRandom::next01() {
    // Counts draws past the end too, which exhausted() relies on.
    const size_t i = _draws++;
    return i < _values.size() ? _values[i] : 0.0;
}

std::shared_ptr<RandomSource>& Random::slot() {
    static std::shared_ptr<RandomSource> current = std::make_shared<SeededRandom>(deviceSeed());
    return current;
}

RandomSource& Random::source() {
    return *slot();
}

void Random::setSource(std::shared_ptr<RandomSource> src) {
    slot() = src ? std::move(src) : std::make_shared<SeededRandom>(deviceSeed());
}

void Random::seedFromDevice() {
    slot() = std::make_shared<SeededRandom>(deviceSeed());
}

uint64_t Random::deviceSeed() {
    std::random_device rd;
    const uint64_t hw = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Multiplying by a large odd constant spreads the clock's low bits over the whole word.
    return hw ^ (now * 0x9E3779B97F4A7C15ull);
}

Random::Scope::Scope(std::shared_ptr<RandomSource> src) : _previous(slot()) {
    // Unlike setSource(), this puts no default in place of null, so src must be set.
    slot() = std::move(src);
}
Random::Scope::~Scope() {
    slot() = std::move(_previous);
}

}  // namespace platform
