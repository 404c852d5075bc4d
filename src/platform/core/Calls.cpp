/*
 * Runs functions at their due time on a microsecond clock that moves only when advanced. The
 * scheduling methods all end in schedule(), which puts a shared record on a heap and returns a
 * handle to that same record; advanceMicros() pops records up to its target and runs them through
 * UncaughtErrors. Cancelling only marks a record, so it keeps its place in the heap until popped
 * or cleared. The process-wide clocks fall back to two static queues while none is installed.
 */
#include "platform/core/Calls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/UncaughtErrors.h"

namespace platform {

namespace {
// The due time of calls that never run; an advance stops short of it.
constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();

// Saturates rather than wrapping round to the past (a wrapped due time would run at once).
int64_t later(int64_t from, int64_t micros) {
    micros = std::max<int64_t>(0, micros);
    // Comparing with the room left avoids overflowing from + micros; it relies on from not being
    // negative, as clock and due times never are.
    return micros >= NEVER - from ? NEVER : from + micros;
}
int64_t microsOfMs(int64_t ms) {
    return ms >= NEVER / 1000 ? NEVER : std::max<int64_t>(0, ms) * 1000;
}
int64_t microsOfSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    // double(NEVER) rounds up to 2^63, so whatever llround could not fit is caught first.
    // 0.0166667 s gives 16667.
    return seconds * 1e6 >= double(NEVER) ? NEVER : std::llround(seconds * 1e6);
}
}  // namespace

struct CallState {
    int64_t due = 0;
    // Breaks ties between equal due times; a repeating call takes a new number each round.
    uint64_t seq = 0;
    int64_t interval = 0;  // repeating calls only
    int repeatsLeft = 0;   // 0: forever (repeating calls only)
    bool cancelled = false;
    bool queued = false;
    std::function<void()> fn;
};

// Freed call records, reused by the next calls: a board's turn schedules several, and a settled
// turn should allocate nothing. A record comes back when its last handle lets go, also after its
// queue is gone: the pool lives as long as any record of it.
struct CallPool {
    std::vector<void*> spare;
    // Size of the blocks in spare, set by the first one returned; blocks of another size bypass
    // the pool.
    size_t blockSize = 0;
    CallPool() = default;
    CallPool(const CallPool&) = delete;
    CallPool& operator=(const CallPool&) = delete;
    ~CallPool() {
        for (void* p : spare) ::operator delete(p);
    }
};

namespace {

// Serves the one block a shared record needs (its control block and the record) from the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;
    // The control block stores a copy of the allocator, and this pointer in it keeps the pool
    // alive.
    std::shared_ptr<CallPool> pool;

    explicit PoolAllocator(std::shared_ptr<CallPool> p) : pool(std::move(p)) {}
    // allocate_shared rebinds the allocator to its own block type, so the pool has to carry over
    // between types.
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool(other.pool) {}

    T* allocate(size_t n) {
        if (n == 1 && pool->blockSize == sizeof(T) && !pool->spare.empty()) {
            void* p = pool->spare.back();
            pool->spare.pop_back();
            return static_cast<T*>(p);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (n == 1 && (pool->blockSize == 0 || pool->blockSize == sizeof(T))) {
            pool->blockSize = sizeof(T);
            pool->spare.push_back(p);
            return;
        }
        ::operator delete(p);
    }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool == other.pool;
    }
};

}  // namespace

void CallHandle::cancel() {
    if (_state) {
        _state->cancelled = true;
        // Releases the captures now rather than at the due time. A running call is unaffected, as
        // advanceMicros() runs it from a local function.
        _state->fn = nullptr;
    }
}

bool CallHandle::pending() const {
    return _state && !_state->cancelled && _state->queued;
}

size_t CallQueue::liveCount() const {
    size_t n = 0;
    for (const auto& s : _queue) n += s->cancelled ? 0 : 1;
    return n;
}

bool CallQueue::Later::operator()(const std::shared_ptr<CallState>& a,
                                  const std::shared_ptr<CallState>& b) const {
    // The standard heap keeps its greatest element on top, so the comparison is reversed: with due
    // 500 for both, seq 3 comes out before seq 7.
    return a->due != b->due ? a->due > b->due : a->seq > b->seq;
}

CallQueue::CallQueue() : _pool(std::make_shared<CallPool>()) {}

CallQueue::~CallQueue() {
    // Handles may outlive the queue; clearing makes their pending() answer false.
    clear();
}

CallHandle CallQueue::schedule(int64_t due, int64_t interval, int repeats, std::function<void()> fn) {
    auto s = std::allocate_shared<CallState>(PoolAllocator<CallState>(_pool));
    s->due = due;
    s->seq = _seq++;
    s->interval = interval;
    s->repeatsLeft = repeats;
    s->fn = std::move(fn);
    s->queued = true;
    push(s);
    return CallHandle(s);
}

CallHandle CallQueue::delayedCall(double seconds, std::function<void()> fn) {
    return afterMicros(microsOfSeconds(seconds), std::move(fn));
}

CallHandle CallQueue::afterMicros(int64_t micros, std::function<void()> fn) {
    return schedule(later(_now, micros), 0, 0, std::move(fn));
}

CallHandle CallQueue::afterMs(int64_t ms, std::function<void()> fn) {
    return afterMicros(microsOfMs(ms), std::move(fn));
}

CallHandle CallQueue::everyMs(int64_t intervalMs, int repeatCount, std::function<void()> fn) {
    // An interval of 0 would mark the record as a one-shot call, hence at least 1 ms.
    const int64_t interval = microsOfMs(std::max<int64_t>(1, intervalMs));
    return schedule(later(_now, interval), interval, std::max(0, repeatCount), std::move(fn));
}

void CallQueue::advance(double seconds) {
    // A step of zero does nothing here, whereas advanceMs(0) still runs calls that are due now.
    if (std::isfinite(seconds) && seconds > 0) advanceMicros(microsOfSeconds(seconds));
}

void CallQueue::advanceMs(int64_t ms) {
    advanceMicros(microsOfMs(ms));
}

CallHandle CallQueue::nextTurn(std::function<void()> fn) {
    // A call due within the running advance would run in it; one just past its end waits for the next.
    return schedule((_advanceEnd >= 0 ? _advanceEnd : _now) + 1, 0, 0, std::move(fn));
}

void CallQueue::advanceMicros(int64_t micros) {
    // Staying below NEVER also leaves room for the + 1 in nextTurn().
    const int64_t target = std::min(later(_now, micros), NEVER - 1);
    struct End {
        int64_t& slot;
        int64_t saved;
        ~End() { slot = saved; }
    } end{_advanceEnd, std::exchange(_advanceEnd, target)};
    while (!_queue.empty()) {
        if (_queue.front()->due > target) break;
        std::shared_ptr<CallState> s = pop();
        s->queued = false;
        if (s->cancelled) continue;
        // Delays asked for by the call count from here: in an advance from 0 to 1000, a call due
        // at 300 that asks for 200 more gets 500 and still runs.
        _now = s->due;
        if (s->interval > 0) {
            const bool last = s->repeatsLeft == 1;
            if (!last) {
                if (s->repeatsLeft > 1) --s->repeatsLeft;
                // Counted from the due time, not the target, so repeats don't drift: a 100 ms call
                // advanced by 350 ms runs at 100, 200 and 300. Queueing it before the run keeps
                // the handle pending inside the function and lets it cancel the rounds to come.
                s->due = later(s->due, s->interval);
                s->seq = _seq++;
                s->queued = true;
                push(s);
            }
            auto fn = s->fn;  // the call may cancel its own handle
            if (fn) UncaughtErrors::run(fn);
            if (last) s->fn = nullptr;
        } else {
            auto fn = std::move(s->fn);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly.
            s->fn = nullptr;
            if (fn) UncaughtErrors::run(fn);
        }
    }
    _now = target;
}

void CallQueue::push(std::shared_ptr<CallState> s) {
    _queue.push_back(std::move(s));
    std::push_heap(_queue.begin(), _queue.end(), Later{});
}

std::shared_ptr<CallState> CallQueue::pop() {
    std::pop_heap(_queue.begin(), _queue.end(), Later{});
    std::shared_ptr<CallState> s = std::move(_queue.back());
    _queue.pop_back();
    return s;
}

int64_t CallQueue::microsToNext() const {
    const CallState* next = nullptr;
    // The top of the heap may be a cancelled record, so every record is looked at.
    for (const auto& s : _queue)
        if (!s->cancelled && (!next || s->due < next->due)) next = s.get();
    return next ? std::max<int64_t>(0, next->due - _now) : -1;
}

void CallQueue::clear() {
    std::vector<std::shared_ptr<CallState>> all;
    // Destroying a function may run destructors that reach back into this queue; the loop walks a
    // detached vector that they cannot change.
    all.swap(_queue);
    for (auto& s : all) {
        s->queued = false;
        s->cancelled = true;
        s->fn = nullptr;
    }
}

namespace {
CallQueue& defaultGlobal() {
    static CallQueue q;
    return q;
}
CallQueue& defaultRuntime() {
    static CallQueue q;
    return q;
}
// Borrowed pointers: an installed clock must be replaced here before it is destroyed.
DelayedCalls* g_global = nullptr;
CallQueue* g_runtime = nullptr;
}  // namespace

DelayedCalls& Clocks::global() {
    return g_global ? *g_global : defaultGlobal();
}
CallQueue& Clocks::runtime() {
    return g_runtime ? *g_runtime : defaultRuntime();
}
void Clocks::setGlobal(DelayedCalls* clock) {
    g_global = clock;
}
void Clocks::setRuntime(CallQueue* clock) {
    g_runtime = clock;
}
CallQueue& Clocks::manualGlobal() {
    return defaultGlobal();
}

void Clocks::reset() {
    g_global = nullptr;
    g_runtime = nullptr;
    // Clearing leaves each queue's time where it was, so later delays count from there, not from
    // 0.
    defaultGlobal().clear();
    defaultRuntime().clear();
}

}  // namespace platform
