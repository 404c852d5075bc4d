#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Calls.h"
#include "platform/tween/Animatable.h"
#include "platform/tween/Tween.h"

namespace platform {

class DisplayObject;

// A clock of the display list: it advances tweens, clips and other jugglers, and runs delayed calls,
// each step by the time it is given. A juggler is animatable itself, so a level's own juggler hangs on
// the global one and halts with it. Animatables added during a step wait for the next one.
class Juggler : public Animatable, public DelayedCalls {
  public:
    Juggler() = default;
    ~Juggler() override;

    // The global clock when it is a juggler (a running application's), else nullptr (the manual
    // queue of tests without an application).
    static Juggler* global();

    // Shares ownership of the animatable until it finishes or is removed.
    void add(std::shared_ptr<Animatable> a);
    // Borrows it: the juggler drops it unrun once it ends its life (a disposed clip, a destroyed juggler).
    // Something that may be destroyed during its own step (a level's clock) is better shared.
    void add(Animatable& a);
    void remove(const Animatable* a);
    bool contains(const Animatable* a) const;

    // A new tween of the target, already added; set its end values and callbacks before the next step.
    std::shared_ptr<Tween> tween(DisplayObject* target, double seconds,
                                 Transition transition = Transitions::linear);
    void removeTweens(const DisplayObject* target);
    bool containsTweens(const DisplayObject* target) const;
    // Unfinished tweens of the target held (one target may have several under way).
    size_t countTweens(const DisplayObject* target) const;

    CallHandle delayedCall(double seconds, std::function<void()> fn) override;

    // Drops every animatable and cancels every delayed call, none of them run again.
    void purge();

    void advanceTime(double seconds) override;
    void advanceMicros(int64_t micros);
    double elapsedTime() const { return double(_elapsed) * 1e-6; }
    int64_t elapsedMicros() const { return _elapsed; }
    // Animatables held (finished or dropped ones leave at the end of a step).
    size_t size() const;
    // Every animatable held is ambient (true when none is held); delayed calls do not count.
    bool onlyAmbient() const;
    // A juggler held by another is ambient while all it holds is and no delayed call of its own waits,
    // as its calls must run on time.
    bool ambient() const override { return onlyAmbient() && pendingCalls() == 0; }
    // Delayed calls still to run.
    size_t pendingCalls() const { return _calls.liveCount(); }
    // Microseconds of this juggler's time until its next delayed call, or -1 when none is pending.
    int64_t microsToNextCall() const { return _calls.microsToNext(); }

  private:
    struct Entry {
        Animatable* ptr = nullptr;
        std::weak_ptr<char> alive;
        std::shared_ptr<Animatable> owned;
    };
    void compact();

    std::vector<Entry> _entries;
    CallQueue _calls;
    int64_t _elapsed = 0;
    int _depth = 0;
};

}  // namespace platform
