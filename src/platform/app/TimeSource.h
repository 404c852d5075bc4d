#pragma once
#include <cstdint>

namespace platform {

// Where the frame loop reads the time: the system's steady clock, or a hand-driven one in tests.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual int64_t nowMicros() = 0;
};

class SystemTime final : public TimeSource {
  public:
    int64_t nowMicros() override;
};

class ManualTime final : public TimeSource {
  public:
    int64_t nowMicros() override { return _now; }
    void advanceMicros(int64_t micros) { _now += micros > 0 ? micros : 0; }
    void advanceMs(int64_t ms) { advanceMicros(ms * 1000); }

  private:
    int64_t _now = 0;
};

// The time of the running frame loop (the system's while none runs): work that spends a share of a
// frame measures it here, so that a hand-driven loop does the same work in each frame however
// loaded the machine is.
TimeSource& loopTime();
void setLoopTime(TimeSource* time);  // nullptr restores the system's

}  // namespace platform
