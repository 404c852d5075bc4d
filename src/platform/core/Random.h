#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace platform {

// Every random draw of the game goes through one source, so that a seed (or a script of values in
// tests) reproduces a play. Values are uniform in [0, 1).
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double next01() = 0;
};

// The default source: a 64-bit Mersenne twister. The mapping to [0, 1) is written out rather than
// left to std::uniform_real_distribution, whose results differ between standard libraries.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(uint64_t seed) : _gen(seed) {}
    double next01() override { return static_cast<double>(_gen() >> 11) * 0x1p-53; }

  private:
    std::mt19937_64 _gen;
};

// Plays back a fixed list of values, for tests. Once the list is used up it keeps answering 0 and
// counts the extra draws, so a test can assert that nothing drew more than it scripted.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<double> values) : _values(std::move(values)) {}
    double next01() override;
    size_t draws() const { return _draws; }
    size_t remaining() const { return _draws < _values.size() ? _values.size() - _draws : 0; }
    bool exhausted() const { return _draws > _values.size(); }

  private:
    std::vector<double> _values;
    size_t _draws = 0;
};

// The process-wide source. The game installs a device-seeded one at start; tests install their own
// for one case through Random::Scope.
class Random {
  public:
    static double next01() { return source().next01(); }
    // An int in [0, n): floor(next01() * n), the usual way the game picks an index.
    static int nextInt(int n) { return static_cast<int>(next01() * n); }
    static RandomSource& source();
    static void setSource(std::shared_ptr<RandomSource> src);
    static void seedFromDevice();
    static uint64_t deviceSeed();

    class Scope {
      public:
        explicit Scope(std::shared_ptr<RandomSource> src);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        std::shared_ptr<RandomSource> _previous;
    };

  private:
    static std::shared_ptr<RandomSource>& slot();
};

}  // namespace platform
