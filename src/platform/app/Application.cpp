#include "platform/app/Application.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "AppLog.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/Disposal.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/TextInputEvent.h"

namespace platform {

Application::Application(const Options& options) : _time(options.time ? options.time : &_systemTime) {
    _loop = std::make_unique<FrameLoop>(*_time, options.fps);
    _screen = Screen::open(options.screen);
    if (_screen) {
        _painter = std::make_unique<Painter>(_screen->renderer());
        Painter::setCurrent(_painter.get());
    }
    // The screen may have made the window smaller than asked, to fit the display.
    _stage = _screen ? std::make_unique<Stage>(_screen->width(), _screen->height())
                     : std::make_unique<Stage>(options.screen.width, options.screen.height);
    _touches =
        std::make_unique<TouchProcessor>(*_stage, [this] { return double(_time->nowMicros()) * 1e-6; });
    _statsSince = _time->nowMicros();
}

Application::~Application() {
    // The tree goes before the painter, the painter before the renderer it drew on.
    _touches.reset();
    _statsDisplay.reset();
    _stage.reset();
    dropFrameCopy();
    _painter.reset();
    _screen.reset();
    _loop.reset();
}

void Application::run() {
    while (!_exit) {
        // Objects disposed by event handlers, network answers or timers go when the pass is over.
        DisposalScope scope;
        // An error that got past every listener's and timer's guard is still only an uncaught error.
        UncaughtErrors::run([this] { pass(); });
    }
}

void Application::pass() {
    if (!work() && !_exit) sleep();
}

bool Application::work() {
    _handled = 0;
    if (!pollEvents()) return true;
    const int ran = _loop->tick() + std::exchange(_caughtUp, 0);
    if (active() && (_handled > 0 || _redraw || (ran > 0 && !ambientFrameWaits()))) drawIfChanged();
    return ran > 0 || _handled > 0;
}

bool Application::ambientFrameWaits() {
    // A frame that takes longer than a step must not let the steps that fell due meanwhile draw the
    // next one at once: a slow screen would then draw a pulse at the full frame rate. A frame drawn
    // while more than ambient animations ran is followed at once, so a slide's last step shows.
    return _lastFrameAmbient && _loop->ambientOnly() &&
           _time->nowMicros() - _lastFrameAt < AMBIENT_FRAME_MICROS;
}

void Application::sleep() {
    // An ambient animation's steps are left to run when the loop wakes.
    const bool animating = _loop->animating() && !_loop->ambientOnly();
    const auto ms = int(std::max<int64_t>(1, (idleMicros() + 999) / 1000));
    // Drivers that bring no input (offscreen, dummy) have no way to wait for an event other than
    // asking again and again; a plain sleep is all they need.
    const char* driver = SDL_WasInit(SDL_INIT_EVENTS) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)
        SDL_WaitEventTimeout(nullptr, ms);
    else
        SDL_Delay(Uint32(ms));
    // Nothing moved, so the clocks had no step to take while the loop slept; they catch up on the
    // whole sleep before the events that ended it are handled.
    if (!animating) _caughtUp = _loop->catchUp();
}

int64_t Application::idleMicros() {
    if (_loop->animating() && !_loop->ambientOnly()) return _loop->microsToNextStep();
    const int64_t call = _loop->microsToNextCall();
    int64_t longest = LONGEST_SLEEP_MICROS;
    if (_loop->animating())
        longest =
            std::max(_loop->microsToNextStep(), _lastFrameAt + AMBIENT_FRAME_MICROS - _time->nowMicros());
    return call < 0 ? longest : std::min(call, longest);
}

bool Application::drawIfChanged() {
    if (!_painter) return false;
    const uint64_t look = _painter->signature(*_stage);
    if (!_redraw && look == _shown) return false;
    std::vector<Painter::Draw> draws = _painter->takeDraws();
    const bool whole = _redraw || _painter->wholeFrame();
    std::vector<SDL_Rect> areas;
    if (!whole) {
        areas = Painter::changedAreas(_drawn, draws);
        // The statistics change with every frame drawn, unseen by the signature.
        if (_statsDisplay) {
            const Rect b = _statsDisplay->bounds(nullptr);
            areas.push_back({int(std::floor(b.x)) - 1, int(std::floor(b.y)) - 1, int(std::ceil(b.width)) + 2,
                             int(std::ceil(b.height)) + 2});
        }
        const SDL_Rect screen{0, 0, _stage->stageWidth(), _stage->stageHeight()};
        std::erase_if(areas, [&screen](SDL_Rect& a) { return !SDL_IntersectRect(&a, &screen, &a); });
    }
    _drawn = std::move(draws);
    _shown = look;
    _redraw = false;
    // Changes nobody can see (a draw moved within a clip that hides it).
    if (!whole && areas.empty()) return false;
    render(areas);
    return true;
}

SDL_Texture* Application::frameCopy() {
    SDL_Renderer* r = _screen ? _screen->renderer() : nullptr;
    if (!r) return nullptr;
    int w = 0, h = 0, cw = 0, ch = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0) return nullptr;
    if (_copy && SDL_QueryTexture(_copy, nullptr, nullptr, &cw, &ch) == 0 && cw == w && ch == h) return _copy;
    dropFrameCopy();
    _copy = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!_copy) return nullptr;
    SDL_SetTextureBlendMode(_copy, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_copy, SDL_ScaleModeNearest);
    return _copy;
}

void Application::readRow(const SDL_Rect& row, std::vector<uint32_t>& out) {
    out.assign(size_t(std::max(0, row.w)), 0);
    if (out.empty() ||
        SDL_RenderReadPixels(_screen->renderer(), &row, SDL_PIXELFORMAT_RGBA32, out.data(), row.w * 4) != 0)
        out.clear();
}

void Application::learnWhetherScreenKeeps(const std::vector<uint32_t>& before,
                                          const std::vector<uint32_t>& drawn,
                                          const std::vector<uint32_t>& after) {
    if (_screenKeeps == Keeps::No) return;
    // A screen that swaps between buffers, or clears them, shows another row after presenting. Only
    // a row that this frame changed tells a kept frame from an older one.
    if (drawn.empty() || after != drawn) {
        if (_screenKeeps == Keeps::Yes) {
            AppLog::tr("[Application] the screen stopped keeping its frame; frames are drawn whole");
            // The next frame repairs what was drawn on an older one.
            _redraw = true;
        }
        _screenKeeps = Keeps::No;
        return;
    }
    if (_screenKeeps == Keeps::Unknown && before != drawn && ++_keptChecks >= KEPT_CHECKS) {
        _screenKeeps = Keeps::Yes;
        dropFrameCopy();
    }
}

void Application::dropFrameCopy() {
    if (_copy) SDL_DestroyTexture(_copy);
    _copy = nullptr;
    _copyShown = false;
}

bool Application::pollEvents() {
    SDL_Event e;
    while (!_exit && SDL_PollEvent(&e)) handle(e);
    return !_exit;
}

void Application::handle(const SDL_Event& e) {
    DisposalScope scope;
    ++_handled;
    switch (e.type) {
        case SDL_QUIT:
            requestExit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setActive(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    setActive(true);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    resize(e.window.data1, e.window.data2);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    _redraw = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                backKey(e.key.keysym.sym);
            else
                _stage->dispatch(KeyEvent(KeyEvent::Key::Other, e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            _stage->dispatch(TextInputEvent(e.text.text));
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            AppLog::tr("[Application] the GPU context was lost; textures are restored as they are drawn");
            if (_painter) _painter->loseContext();
            if (e.type == SDL_RENDER_DEVICE_RESET)
                dropFrameCopy();
            else
                _copyShown = false;
            _redraw = true;
            break;
        default:
            pointer(e);
            break;
    }
}

void Application::pointer(const SDL_Event& e) {
    const float w = float(_stage->stageWidth()), h = float(_stage->stageHeight());
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) _touches->move({float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                _touches->press({float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                _touches->release({float(e.button.x), float(e.button.y)});
            break;
        // One pointer: the first finger down is followed until it lifts, other fingers are ignored.
        case SDL_FINGERDOWN:
            if (_finger == -1) {
                _finger = e.tfinger.fingerId;
                _touches->press({e.tfinger.x * w, e.tfinger.y * h});
            }
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId == _finger) _touches->move({e.tfinger.x * w, e.tfinger.y * h});
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == _finger) {
                _finger = -1;
                _touches->release({e.tfinger.x * w, e.tfinger.y * h});
            }
            break;
        default:
            break;
    }
}

void Application::render(std::span<const SDL_Rect> areas) {
    if (!_painter) return;
    const uint64_t start = SDL_GetPerformanceCounter();
    SDL_Renderer* r = _screen->renderer();
    // A frame that changes much (a level in play) is drawn whole; drawing again only a few parts
    // pays when the rest of the frame is at hand: on the screen itself, when it is known to keep its
    // frame after presenting it, else in a copy, at the cost of one more pass over every pixel.
    const int64_t pixels = int64_t(_stage->stageWidth()) * _stage->stageHeight();
    int64_t changed = 0;
    const SDL_Rect* largest = nullptr;
    for (const SDL_Rect& a : areas) {
        changed += int64_t(a.w) * a.h;
        if (!largest || int64_t(a.w) * a.h > int64_t(largest->w) * largest->h) largest = &a;
    }
    // The software renderer scales a clipped copy of a picture otherwise than an unclipped one.
    const bool small = largest && changed * 2 <= pixels && !_screen->software();
    SDL_Texture* copy = small && _screenKeeps != Keeps::Yes ? frameCopy() : nullptr;
    // The checked row runs through the middle of the largest part drawn again.
    const SDL_Rect row =
        small ? SDL_Rect{largest->x, largest->y + largest->h / 2, largest->w, 1} : SDL_Rect{};
    int partCalls = 0;
    auto drawParts = [&] {
        for (const SDL_Rect& a : areas) {
            _painter->renderFrame(*_stage, _statsDisplay.get(), &a);
            partCalls += _painter->drawCalls();
        }
    };
    std::vector<uint32_t> before, drawn, after;
    if (small && _screenKeeps == Keeps::Yes) {
        drawParts();
        _lastAreas.assign(areas.begin(), areas.end());
    } else if (copy) {
        readRow(row, before);
        SDL_SetRenderTarget(r, copy);
        if (_copyShown)
            drawParts();
        else
            _painter->renderFrame(*_stage, _statsDisplay.get());
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, copy, nullptr, nullptr);
        if (_copyShown)
            _lastAreas.assign(areas.begin(), areas.end());
        else
            _lastAreas.clear();
        _copyShown = true;
    } else {
        _painter->renderFrame(*_stage, _statsDisplay.get());
        _lastAreas.clear();
        _copyShown = false;
    }
    if (small) readRow(row, drawn);
    _screen->present();
    if (small) {
        readRow(row, after);
        learnWhetherScreenKeeps(before, drawn, after);
    }
    _stats.frameMs =
        double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
    _stats.drawCalls = _lastAreas.empty() ? _painter->drawCalls() : partCalls;
    ++_stats.frames;
    if (_presentWatch && _presentWatch()) _presentWatch = nullptr;
    ++_statsFrames;
    const int64_t now = _time->nowMicros();
    _lastFrameAt = now;
    _lastFrameAmbient = _loop->ambientOnly();
    if (now - _statsSince >= 1'000'000) {
        _stats.fps = double(_statsFrames) * 1e6 / double(now - _statsSince);
        _statsFrames = 0;
        _statsSince = now;
    }
    if (_statsDisplay) _statsDisplay->update(_stats.fps, _stats.frameMs, _stats.drawCalls);
}

void Application::setShowStats(bool show) {
    if (show && !_statsDisplay) _statsDisplay = std::make_unique<StatsDisplay>();
    if (!show) _statsDisplay.reset();
    _redraw = true;
}

bool Application::snapshot(const std::string& path) {
    if (!_painter) return false;
    _painter->renderFrame(*_stage, _statsDisplay.get());
    return _painter->savePng(path);
}

void Application::setActive(bool active) {
    if (active == _loop->active()) return;
    _loop->setActive(active);
    _redraw = _redraw || active;
    _stage->dispatch(active ? ACTIVATE : DEACTIVATE);
}

void Application::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _redraw = _redraw || width != _stage->stageWidth() || height != _stage->stageHeight();
    if (_screen) {
        const bool fresh = _screen->needsNewRendererOnResize();
        if (fresh) {
            // While the old renderer still exists.
            _painter->loseContext();
            dropFrameCopy();
        }
        _screen->resize(width, height);
        if (fresh) _painter->setRenderer(_screen->renderer());
    }
    _stage->setSize(width, height);
}

bool Application::backKey(int sdlKeycode) {
    const KeyEvent e(KeyEvent::Key::Back, sdlKeycode);
    _stage->dispatch(e);
    if (!e.isDefaultPrevented()) requestExit();
    return e.isDefaultPrevented();
}

std::string Application::locale() {
    std::string out = "en-US";
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        if (list[0].language) {
            out = list[0].language;
            if (list[0].country) out += std::string("-") + list[0].country;
        }
        SDL_free(list);
    }
    return out;
}

std::string Application::osName() {
    return SDL_GetPlatform();
}

}  // namespace platform
