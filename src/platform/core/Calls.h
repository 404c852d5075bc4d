#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct CallState;
struct CallPool;

// A handle to a scheduled call. Copies refer to the same call; an empty handle refers to none.
class CallHandle {
  public:
    CallHandle() = default;
    void cancel();
    bool pending() const;

  private:
    friend class CallQueue;
    explicit CallHandle(std::shared_ptr<CallState> s) : _state(std::move(s)) {}
    std::shared_ptr<CallState> _state;
};

// What game code asks of a clock: a call after a delay in seconds. The display list's global juggler,
// a level's own juggler and the manual clock of tests all answer it.
class DelayedCalls {
  public:
    virtual ~DelayedCalls() = default;
    virtual CallHandle delayedCall(double seconds, std::function<void()> fn) = 0;
};

// A time-ordered queue of calls on a clock that its owner advances (the frame loop, or a test).
// Calls due at the same moment run in the order they were made; a call made while the queue runs
// is due relative to the moment of the call that made it, and runs in the same advance if it falls
// due within it. Time is kept in whole microseconds so that sums of delays are exact; a delay past
// the end of that range never falls due.
class CallQueue : public DelayedCalls {
  public:
    CallQueue();
    ~CallQueue() override;
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;

    CallHandle delayedCall(double seconds, std::function<void()> fn) override;
    CallHandle afterMicros(int64_t micros, std::function<void()> fn);
    CallHandle afterMs(int64_t ms, std::function<void()> fn);
    // A call in the next advance: not in the one that is running, however long it is. Work cut into
    // turns this way lets the frame loop draw between them.
    CallHandle nextTurn(std::function<void()> fn);
    // A repeating call every intervalMs; repeatCount 0 repeats until cancelled.
    CallHandle everyMs(int64_t intervalMs, int repeatCount, std::function<void()> fn);

    void advanceMicros(int64_t micros);
    void advanceMs(int64_t ms);
    void advance(double seconds);

    int64_t nowMicros() const { return _now; }
    double nowSeconds() const { return static_cast<double>(_now) * 1e-6; }
    size_t pendingCount() const { return _queue.size(); }
    // Of those, the calls that will still run (cancelled ones wait in the queue until their time).
    size_t liveCount() const;
    // Microseconds until the next call falls due, or -1 when none is pending.
    int64_t microsToNext() const;
    // Cancels every pending call.
    void clear();

  private:
    // Puts the earliest call (then the first made) on top of the heap.
    struct Later {
        bool operator()(const std::shared_ptr<CallState>& a, const std::shared_ptr<CallState>& b) const;
    };
    CallHandle schedule(int64_t due, int64_t interval, int repeats, std::function<void()> fn);
    void push(std::shared_ptr<CallState> s);
    std::shared_ptr<CallState> pop();

    int64_t _now = 0;
    int64_t _advanceEnd = -1;  // the target of the running advance, -1 outside one
    uint64_t _seq = 0;
    std::vector<std::shared_ptr<CallState>> _queue;  // a heap by Later
    std::shared_ptr<CallPool> _pool;
};

// The clocks the game's code reaches without being handed one:
// - global: the display list's tween and delayed-call clock; it halts while the application is
//   deactivated, so its delays count foreground time only;
// - runtime: timers and timeouts of the runtime, which run on while the application is deactivated.
// The application installs its own; until then (and in tests after reset) both are manual queues.
class Clocks {
  public:
    static DelayedCalls& global();
    static CallQueue& runtime();
    static void setGlobal(DelayedCalls* clock);  // nullptr restores the manual queue
    static void setRuntime(CallQueue* clock);    // nullptr restores the manual queue
    static CallQueue& manualGlobal();            // the default global clock, for tests to advance
    static void reset();                         // cancels everything and restores the manual queues
};

// A liveness token: callbacks wrapped by guard() do nothing once the token's owner is gone.
class LifeToken {
  public:
    LifeToken() : _alive(std::make_shared<char>(1)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<char> watch() const { return _alive; }
    // Makes every earlier guarded callback inert, as if the owner had gone.
    void revoke() { _alive = std::make_shared<char>(1); }

    template <class F>
    auto guard(F f) const {
        return [w = std::weak_ptr<char>(_alive), f = std::move(f)](auto&&... args) mutable {
            if (!w.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }

  private:
    std::shared_ptr<char> _alive;
};

}  // namespace platform
