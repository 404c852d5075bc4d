// The game: a window when there is a display; without one only a timed run on SDL's offscreen driver.
//   match3 [--size WxH] [--seconds N] [--shot FILE] [--vk-fixture FILE] [--report-start]
// --size sets the window (by default a phone held upright, 540x960, scaled down to fit the screen);
// --seconds ends the run after N seconds; --shot saves the last frame as a PNG file when the run
// ends; --vk-fixture signs in to VK on the account of a fixture file ({"profile", "app_friends",
// "friends"}), as a desktop has no VK; --report-start prints, once the menu's first frame is on the
// screen, how long the start took and the memory it reached.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Match3.h"
#include "UI/LoadingScreen.h"
#include "UI/MainView.h"
#include "platform/app/Application.h"
#include "platform/app/ProcessInfo.h"
#include "platform/assets/DecodeAhead.h"
#include "platform/core/Calls.h"
#include "platform/core/Folders.h"
#include "platform/standins/OutboxMailer.h"

namespace {

struct Args {
    int width = 540;
    int height = 960;
    bool sized = false;
    std::optional<int> seconds;
    std::string shot;
    std::string vkFixture;
    bool reportStart = false;
};

bool parse(int argc, char** argv, Args& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &out.width, &out.height) != 2 || out.width <= 0 ||
                out.height <= 0)
                return false;
            out.sized = true;
        } else if (a == "--seconds" && hasValue) {
            out.seconds = std::atoi(argv[++i]);
        } else if (a == "--shot" && hasValue) {
            out.shot = argv[++i];
        } else if (a == "--vk-fixture" && hasValue) {
            out.vkFixture = argv[++i];
        } else if (a == "--report-start") {
            out.reportStart = true;
        } else {
            return false;
        }
    }
    return true;
}

// The start's milestones, from the process's start: main, the first frame, the menu's first frame.
void watchTheStart(platform::Application& app, int64_t mainMs) {
    app.watchPresents([mainMs, firstMs = int64_t(-1)]() mutable {
        const int64_t now = platform::ProcessInfo::millisSinceStart();
        if (firstMs < 0) firstMs = now;
        const MainView* view = MainView::instance();
        if (!view || !view->isScreenMenu()) return false;
        std::fprintf(stderr,
                     "match3: start: main %lld ms, first frame %lld ms, menu %lld ms after the process "
                     "started; processor time %lld ms; peak memory %lld MB\n",
                     static_cast<long long>(mainMs), static_cast<long long>(firstMs),
                     static_cast<long long>(now), static_cast<long long>(platform::ProcessInfo::cpuMillis()),
                     static_cast<long long>(platform::ProcessInfo::peakResidentKb() / 1024));
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t mainMs = platform::ProcessInfo::millisSinceStart();
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: match3 [--size WxH] [--seconds N] [--shot FILE] [--vk-fixture FILE] "
                     "[--report-start]\n");
        return 2;
    }
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display && !std::getenv("SDL_VIDEODRIVER")) {
        // Nobody could see or end a window-less run: only a timed one makes sense.
        if (!args.seconds) {
            std::fprintf(stderr,
                         "match3: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY "
                         "are unset).\nStart it in a desktop session, or run it without a window for a "
                         "while: match3 --seconds N [--shot FILE]\n");
            return 1;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    // The menu's pictures are decoded while the window and its drawing context are made.
    LoadingScreen::decodeAhead(args.width > args.height);
    platform::Application app({.screen = {.width = args.width,
                                          .height = args.height,
                                          .headless = !display,
                                          .fitDisplay = display && !args.sized}});
    if (!app.hasScreen()) std::fprintf(stderr, "match3: no screen could be made; running without drawing\n");

    // Test builds mail their log; Linux has no mail, so the message goes to an outbox folder.
    platform::OutboxMailer outbox(platform::Folders::outbox());
    if (Match3::isTestMode) platform::Mailer::install(&outbox);

    Match3::vkFixture = args.vkFixture;
    {
        Match3 game(app);
        if (args.reportStart) watchTheStart(app, mainMs);
        if (args.seconds)
            platform::Clocks::runtime().afterMs(int64_t(*args.seconds) * 1000, [&] { app.requestExit(); });
        app.run();
        if (!args.shot.empty() && !app.snapshot(args.shot))
            std::fprintf(stderr, "match3: cannot save %s\n", args.shot.c_str());
    }
    platform::Mailer::install(nullptr);
    platform::DecodeAhead::reset();
    return 0;
}
