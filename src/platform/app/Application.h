#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/app/FrameLoop.h"
#include "platform/app/Screen.h"
#include "platform/app/StatsDisplay.h"
#include "platform/app/TimeSource.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchProcessor.h"

namespace platform {

// The running application: a screen, the stage drawn on it, the pointer, and the fixed-step loop whose
// juggler and runtime queue are the process's clocks while the application lives. Headless
// applications draw into memory (software) or an offscreen window (OpenGL with SDL_VIDEODRIVER=offscreen).
//
// The stage hears the application's life: "activate" and "deactivate" (focus and minimising; the
// global juggler halts while inactive, runtime timers go on), "resize", "keyDown" (KeyEvent), and "textInput"
// (TextInputEvent) while a text input has asked for typing.
class Application {
  public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";

    struct Options {
        Screen::Options screen;
        int fps = 60;
        // The loop's time; the system clock when none is given.
        TimeSource* time = nullptr;
    };

    struct FrameStats {
        double fps = 0;       // frames drawn in the last whole second
        double frameMs = 0;   // time the last frame took to draw
        int drawCalls = 0;    // batches of the last frame
        uint64_t frames = 0;  // frames drawn so far
    };

    explicit Application(const Options& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False when no screen could be made; the stage, clocks and touches work all the same.
    bool hasScreen() const { return _screen != nullptr; }
    Stage& stage() { return *_stage; }
    FrameLoop& loop() { return *_loop; }
    Juggler& juggler() { return _loop->juggler(); }
    CallQueue& runtime() { return _loop->runtime(); }
    TouchProcessor& touches() { return *_touches; }
    Screen* screen() { return _screen.get(); }
    Painter* painter() { return _painter.get(); }
    TimeSource& time() { return *_time; }

    // Runs until exit is requested: events, due steps, and a frame after them when the stage looks
    // different from the frame on the screen. With nothing to do the loop sleeps (idleMicros). An
    // error thrown out of a pass goes to the uncaught-error handler when one is installed
    // (UncaughtErrors).
    void run();
    // One pass of run() without its sleep: pending events, the steps that fell due, and a frame when
    // one is due. Answers whether there was anything to do; if not, the loop sleeps for idleMicros.
    bool work();
    // Draws and presents the stage unless that would repeat the frame on the screen (see
    // Painter::signature); a resize, a return to the foreground or an exposed window always draw.
    // Answers whether it drew. When little changed (a pulsing button on a still menu), only that
    // part is drawn again (see render).
    bool drawIfChanged();
    // What the last frame drew again: the whole frame (none) or these parts of it.
    const std::vector<SDL_Rect>& lastDrawnAreas() const { return _lastAreas; }
    // The screen was seen to keep its frame after presenting it, so frames are drawn on it in part.
    bool drawsOnKeptScreen() const { return _screenKeeps == Keeps::Yes; }
    // How long the loop may sleep before it has work, unless an event comes first: until the next
    // step while something animates, else until the step of the next timer, at most LONGEST_SLEEP.
    int64_t idleMicros();
    static constexpr int64_t LONGEST_SLEEP_MICROS = 500'000;
    // While only ambient animations run, frames are this far apart: the menu's pulsing Play moves
    // its edges about a pixel from one to the next.
    static constexpr int64_t AMBIENT_FRAME_MICROS = 1'000'000 / 10;
    // Takes every pending SDL event; false once exit has been requested.
    bool pollEvents();
    void handle(const SDL_Event& e);
    // Draws the stage (and presents it on a window); with areas, only those parts of the kept frame.
    void render(std::span<const SDL_Rect> areas = {});
    // Draws the stage and writes the frame as a PNG file.
    bool snapshot(const std::string& path);

    bool active() const { return _loop->active(); }
    void setActive(bool active);
    void resize(int width, int height);
    bool landscape() const { return _stage->stageWidth() > _stage->stageHeight(); }
    // Sends the back key to the stage; unless a listener prevents it, exit is requested. Answers
    // whether a listener prevented it.
    bool backKey(int sdlKeycode = SDLK_ESCAPE);
    void requestExit() { _exit = true; }
    bool exitRequested() const { return _exit; }

    const FrameStats& stats() const { return _stats; }
    // Runs after each frame is on the screen until it answers true (a start-up report waits for the
    // first frame of the menu).
    void watchPresents(std::function<bool()> watch) { _presentWatch = std::move(watch); }
    // Draws the statistics above the stage (test builds turn it on).
    void setShowStats(bool show);
    StatsDisplay* statsDisplay() const { return _statsDisplay.get(); }
    // The system's first preferred locale as "ru-RU" (or "en" without a country); "en-US" when unknown.
    static std::string locale();
    static std::string osName();

  private:
    void pass();
    void sleep();
    // Only ambient animations ran since the last frame, and the next of their frames is not due yet.
    bool ambientFrameWaits();
    // The kept copy of the frame, made or remade for the screen's size; nullptr when it cannot be.
    SDL_Texture* frameCopy();
    void dropFrameCopy();
    void readRow(const SDL_Rect& row, std::vector<uint32_t>& out);
    // Each frame drawn in part checks one row before drawing, before and after presenting.
    void learnWhetherScreenKeeps(const std::vector<uint32_t>& before, const std::vector<uint32_t>& drawn,
                                 const std::vector<uint32_t>& after);
    void pointer(const SDL_Event& e);

    SystemTime _systemTime;
    TimeSource* _time;
    std::unique_ptr<FrameLoop> _loop;
    std::unique_ptr<Screen> _screen;
    std::unique_ptr<Painter> _painter;
    std::unique_ptr<Stage> _stage;
    std::unique_ptr<TouchProcessor> _touches;
    std::unique_ptr<StatsDisplay> _statsDisplay;
    FrameStats _stats;
    int64_t _statsSince = 0;
    uint64_t _statsFrames = 0;
    SDL_FingerID _finger = -1;
    bool _exit = false;
    // The frame on the screen: its signature, and whether something outside the stage spoiled it.
    uint64_t _shown = 0;
    bool _redraw = true;
    // The kept copy of the frame, whether it holds the frame on the screen, and that frame's draws.
    SDL_Texture* _copy = nullptr;
    bool _copyShown = false;
    std::vector<Painter::Draw> _drawn;
    std::vector<SDL_Rect> _lastAreas;
    // Whether the screen still holds the frame after presenting it, so that the next frame can be
    // drawn on it in part: learned from the frames drawn through the copy, rechecked on every frame.
    enum class Keeps { Unknown, Yes, No };
    Keeps _screenKeeps = Keeps::Unknown;
    int _keptChecks = 0;
    static constexpr int KEPT_CHECKS = 3;
    int64_t _lastFrameAt = 0;
    bool _lastFrameAmbient = false;
    int _handled = 0;   // events handled in this pass
    int _caughtUp = 0;  // steps run on waking from a sleep
    std::function<bool()> _presentWatch;
};

}  // namespace platform
