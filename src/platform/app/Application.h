#pragma once
#include <memory>
#include <string>

#include "platform/app/FrameLoop.h"
#include "platform/app/Screen.h"
#include "platform/app/TimeSource.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"

namespace platform {

// The running application: a screen, the stage drawn on it, and the fixed-step loop whose juggler and
// runtime queue are the process's clocks while the application lives. Headless applications draw
// into memory (software) or an offscreen window (OpenGL with SDL_VIDEODRIVER=offscreen).
class Application {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool headless = false;
        RendererKind renderer = RendererKind::Auto;
        std::string title = "match3";
        int fps = 60;
        bool vsync = false;
        // The loop's time; the system clock when none is given.
        TimeSource* time = nullptr;
    };

    explicit Application(const Options& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False when no screen could be made; the stage and clocks work all the same.
    bool hasScreen() const { return _screen != nullptr; }
    Stage& stage() { return *_stage; }
    FrameLoop& loop() { return *_loop; }
    Juggler& juggler() { return _loop->juggler(); }
    CallQueue& runtime() { return _loop->runtime(); }
    Screen* screen() { return _screen.get(); }
    Painter* painter() { return _painter.get(); }

    // Draws the stage (and presents it on a window).
    void render();
    // Draws the stage and writes the frame as a PNG file.
    bool snapshot(const std::string& path);

    void resize(int width, int height);

  private:
    SystemTime _systemTime;
    std::unique_ptr<FrameLoop> _loop;
    std::unique_ptr<Screen> _screen;
    std::unique_ptr<Painter> _painter;
    std::unique_ptr<Stage> _stage;
};

}  // namespace platform
