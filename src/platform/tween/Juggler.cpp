/*
 * Steps a list of animatables, then a queue of delayed calls, through time counted in whole
 * microseconds. An entry pairs a raw pointer with a life token and, when shared, an owning
 * pointer. Removal only empties an entry; compact erases the empty ones once no step is running,
 * so callbacks may add, remove or purge in the middle of one.
 */
#include "platform/tween/Juggler.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Disposal.h"

namespace platform {

Juggler::~Juggler() {
    // Nested jugglers that borrowed this one see it gone through its life token.
    revokeLife();
    _calls.clear();
}

Juggler* Juggler::global() {
    return dynamic_cast<Juggler*>(&Clocks::global());
}

void Juggler::add(std::shared_ptr<Animatable> a) {
    if (!a || a.get() == this || contains(a.get())) return;
    Animatable* raw = a.get();
    _entries.push_back({raw, raw->lifeWatch(), std::move(a)});
}

void Juggler::add(Animatable& a) {
    if (&a == this || contains(&a)) return;
    _entries.push_back({&a, a.lifeWatch(), nullptr});
}

void Juggler::remove(const Animatable* a) {
    // Emptied, not erased: advanceMicros may be walking the vector by index further up the stack.
    for (auto& e : _entries)
        if (e.ptr == a) e.ptr = nullptr, e.owned.reset();
    compact();
}

// The token is checked as well as the address, since a new object can occupy the address of a dead
// one.
bool Juggler::contains(const Animatable* a) const {
    for (const auto& e : _entries)
        if (e.ptr == a && !e.alive.expired()) return true;
    return false;
}

std::shared_ptr<Tween> Juggler::tween(DisplayObject* target, double seconds, Transition transition) {
    auto t = std::make_shared<Tween>(target, seconds, transition);
    add(t);
    return t;
}

void Juggler::removeTweens(const DisplayObject* target) {
    // Tween::target() is also null for a tween with no target or a lost one, so a null argument
    // would match all of those.
    if (!target) return;
    for (auto& e : _entries) {
        auto* t = dynamic_cast<Tween*>(e.ptr);
        if (t && t->target() == target) e.ptr = nullptr, e.owned.reset();
    }
    compact();
}

bool Juggler::containsTweens(const DisplayObject* target) const {
    if (!target) return false;
    for (const auto& e : _entries) {
        auto* t = dynamic_cast<const Tween*>(e.ptr);
        if (t && !t->finished() && t->target() == target) return true;
    }
    return false;
}

size_t Juggler::countTweens(const DisplayObject* target) const {
    if (!target) return 0;
    return size_t(std::count_if(_entries.begin(), _entries.end(), [target](const Entry& e) {
        auto* t = dynamic_cast<const Tween*>(e.ptr);
        return t && !e.alive.expired() && !t->finished() && t->target() == target;
    }));
}

CallHandle Juggler::delayedCall(double seconds, std::function<void()> fn) {
    return _calls.delayedCall(seconds, std::move(fn));
}

void Juggler::purge() {
    for (auto& e : _entries) e.ptr = nullptr, e.owned.reset();
    _calls.clear();
    compact();
}

size_t Juggler::size() const {
    return size_t(std::count_if(_entries.begin(), _entries.end(),
                                [](const Entry& e) { return e.ptr && !e.alive.expired(); }));
}

bool Juggler::onlyAmbient() const {
    return std::all_of(_entries.begin(), _entries.end(),
                       [](const Entry& e) { return !e.ptr || e.alive.expired() || e.ptr->ambient(); });
}

void Juggler::advanceTime(double seconds) {
    // 0.25 s becomes 250000; NaN, infinite, zero and negative times are ignored.
    if (std::isfinite(seconds) && seconds > 0) advanceMicros(std::llround(seconds * 1e6));
}

void Juggler::advanceMicros(int64_t micros) {
    if (micros <= 0) return;
    DisposalScope scope;
    // Code run below may destroy this juggler, so the token is tested after such calls, and the
    // early returns touch no member, not even _depth.
    const auto alive = lifeWatch();
    ++_depth;
    _elapsed += micros;
    const double seconds = double(micros) * 1e-6;
    // Entries added during the step land at n or later, so this loop leaves them for the next
    // step.
    const size_t n = _entries.size();
    for (size_t i = 0; i < n && !alive.expired(); ++i) {
        Entry& e = _entries[i];
        if (!e.ptr || e.alive.expired()) continue;
        // Keep an owned animatable alive through its own step, even if it removes itself.
        auto hold = e.owned;
        // Copied out because an add during the step can reallocate _entries and leave e dangling.
        Animatable* a = e.ptr;
        // A borrowed one may be freed during its own step (a clip whose "complete" drops it).
        const auto life = e.alive;
        a->advanceTime(seconds);
        if (alive.expired()) return;
        if (life.expired() || !a->finished()) continue;
        for (auto& f : _entries)
            if (f.ptr == a) f.ptr = nullptr, f.owned.reset();
        // The next tween of a chain starts where the last one ended, within this step.
        std::shared_ptr<Tween> done;
        // A 0.4 s tween stepped by 0.5 s leaves 0.1 s, which its successor gets at once; if that
        // one lasts 0.05 s, its own successor gets the other 0.05 s. With nothing left over, the
        // successor is just added and starts with the next step.
        for (auto* t = dynamic_cast<Tween*>(a); t && t->nextTween;) {
            auto next = t->nextTween;
            add(next);
            if (t->carryOverMicros() <= 0) break;
            next->advanceTime(double(t->carryOverMicros()) * 1e-6);
            if (alive.expired()) return;
            if (!next->finished()) break;
            remove(next.get());
            // Holds the finished tween after its entry is emptied, because t points into it on the
            // next round.
            done = next;
            t = done.get();
        }
    }
    if (!alive.expired()) _calls.advanceMicros(micros);
    if (alive.expired()) return;
    --_depth;
    compact();
}

void Juggler::compact() {
    if (_depth > 0) return;
    std::erase_if(_entries, [](const Entry& e) { return !e.ptr || e.alive.expired(); });
}

}  // namespace platform
