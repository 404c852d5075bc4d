#pragma once
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/TimeSource.h"

namespace platform {

// Runs an application headless on a hand-driven clock, for tests: steps time exactly, sends the
// pointer, keys and life-cycle changes, reads the display tree and saves snapshots. Its application's
// clocks are the process's global and runtime clocks while the driver lives.
class TestDriver {
  public:
    struct Options {
        int width = 640;
        int height = 960;
        // Software draws exact pixels and runs under the sanitizers; OpenGL needs SDL_VIDEODRIVER=offscreen.
        RendererKind renderer = RendererKind::Software;
        int fps = 60;
    };

    // One object of the tree as the driver reports it.
    struct Node {
        int depth;
        std::string type;
        std::string name;
        Rect bounds;  // in stage coordinates
        float alpha;
        bool visible;
        bool touchable;
        DisplayObject* object;
    };

    TestDriver();
    explicit TestDriver(const Options& options);

    Application& app() { return _app; }
    Stage& stage() { return _app.stage(); }
    Juggler& juggler() { return _app.juggler(); }
    CallQueue& runtime() { return _app.runtime(); }
    ManualTime& time() { return _time; }

    // Moves the clock to the end of the next n steps and runs them.
    void stepFrames(int n = 1);
    // Moves the clock by ms and runs the steps that fall due.
    void stepMs(int64_t ms);

    // Pointer primitives: they do not move the clock.
    void press(Point p) { _app.touches().press(p); }
    void move(Point p) { _app.touches().move(p); }
    void release(Point p) { _app.touches().release(p); }
    void hover(Point p) { _app.touches().hover(p); }
    // A press and a release at a point (or at the centre of an object's stage bounds), one step apart.
    void tap(Point p);
    void tap(DisplayObject* obj);
    // A press at from, moves in equal parts to to, a release there; one step after each part.
    void drag(Point from, Point to, int moves = 4);
    static Point centreOf(DisplayObject* obj);

    // Answers whether a listener prevented the default (quitting).
    bool back() { return _app.backKey(); }
    void deactivate() { _app.setActive(false); }
    void activate() { _app.setActive(true); }
    void resize(int width, int height) { _app.resize(width, height); }
    // Swaps the stage's width and height, as turning the device does.
    void rotate() { _app.resize(stage().stageHeight(), stage().stageWidth()); }

    std::vector<Node> tree();
    // One line per object: indentation by depth, type, "name", bounds, and flags that differ from default.
    std::string dump();
    // The first object of the given name, depth first.
    DisplayObject* find(const std::string& name);
    bool snapshot(const std::string& path) { return _app.snapshot(path); }

  private:
    ManualTime _time;
    Application _app;
};

}  // namespace platform
