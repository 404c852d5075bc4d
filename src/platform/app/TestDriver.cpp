/*
 * Drives an application by hand: a manual clock is moved to the moment the frame loop's next step
 * is due and the loop is ticked once, so a run does not depend on real time. Gestures are built
 * from the pointer primitives with a step after each, which gives the application a frame to react
 * in. Inspection goes through tree(), a flat depth-first list that dump() prints and find()
 * searches.
 */
#include "platform/app/TestDriver.h"

#include <cmath>
#include <sstream>

#include "platform/core/Text.h"

namespace platform {

namespace {
// A parent is listed before its children, at one depth less, and siblings follow in child order.
// The nodes hold plain pointers, so a list is good only while its objects live.
void walk(DisplayObject* o, int depth, std::vector<TestDriver::Node>& out) {
    out.push_back(
        {depth, o->typeName(), o->name(), o->bounds(nullptr), o->alpha(), o->visible(), o->touchable(), o});
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o))
        for (int i = 0; i < c->numChildren(); ++i) walk(c->childAt(i), depth + 1, out);
}
}  // namespace

TestDriver::TestDriver() : TestDriver(Options{}) {}

// _time is declared before _app, so it exists when its address is handed over and outlives the
// application.
TestDriver::TestDriver(const Options& options)
    : _app({.screen = {.width = options.width,
                       .height = options.height,
                       .headless = true,
                       .renderer = options.renderer,
                       .title = "test"},
            .fps = options.fps,
            .time = &_time}) {}

void TestDriver::stepFrames(int n) {
    FrameLoop& loop = _app.loop();
    for (int i = 0; i < n; ++i) {
        _time.advanceMicros(loop.microsToNextStep());
        loop.tick();
    }
}

void TestDriver::stepMs(int64_t ms) {
    FrameLoop& loop = _app.loop();
    const int64_t end = _time.nowMicros() + ms * 1000;
    // Step by step, so that a long wait is not cut short by the loop's catch-up limit.
    while (_time.nowMicros() + loop.microsToNextStep() <= end) {
        _time.advanceMicros(loop.microsToNextStep());
        loop.tick();
    }
    // Spends what is left after the last step that fits. With the next step 16667 microseconds
    // away, stepMs(10) runs no step and just moves the clock by 10000.
    _time.advanceMicros(end - _time.nowMicros());
}

Point TestDriver::centreOf(DisplayObject* obj) {
    const Rect r = obj->bounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void TestDriver::tap(Point p) {
    press(p);
    stepFrames(1);
    release(p);
    stepFrames(1);
}

void TestDriver::tap(DisplayObject* obj) {
    if (obj) tap(centreOf(obj));
}

void TestDriver::drag(Point from, Point to, int moves) {
    press(from);
    stepFrames(1);
    // At least one move avoids a division by zero below. With 4 moves k is 0.25, 0.5, 0.75 and 1,
    // so the last move reaches the target before the release.
    moves = moves < 1 ? 1 : moves;
    for (int i = 1; i <= moves; ++i) {
        const float k = float(i) / float(moves);
        move({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        stepFrames(1);
    }
    release(to);
    stepFrames(1);
}

std::vector<TestDriver::Node> TestDriver::tree() {
    std::vector<Node> out;
    walk(&stage(), 0, out);
    return out;
}

std::string TestDriver::dump() {
    std::ostringstream s;
    for (const Node& n : tree()) {
        s << std::string(size_t(n.depth) * 2, ' ') << n.type;
        if (!n.name.empty()) s << " \"" << n.name << '"';
        s << ' ' << numberText(std::round(n.bounds.x * 100) / 100) << ','
          << numberText(std::round(n.bounds.y * 100) / 100) << ' '
          << numberText(std::round(n.bounds.width * 100) / 100) << 'x'
          << numberText(std::round(n.bounds.height * 100) / 100);
        if (n.alpha != 1) s << " alpha=" << numberText(std::round(n.alpha * 1000) / 1000);
        if (!n.visible) s << " hidden";
        if (!n.touchable) s << " untouchable";
        s << '\n';
    }
    return s.str();
}

DisplayObject* TestDriver::find(const std::string& name) {
    for (const Node& n : tree())
        if (n.name == name) return n.object;
    return nullptr;
}

}  // namespace platform
