/*
 * Opens an SDL renderer for the application, either on a surface in memory or on a window, and
 * keeps its size and lifetime. Opening fills a half-built object step by step; when a step fails,
 * the function returns nullptr and the destructor releases whatever was made until then. Window
 * sizes pass through one fitting function, first against the display's usable area and again once
 * the window's borders are known. Resizing a memory screen replaces its renderer, while a window
 * keeps the one it has.
 */
#include "platform/app/Screen.h"

#include <algorithm>

#include "AppLog.h"

namespace platform {

namespace {
// SDL takes a driver by index, so the name is looked up first. The result is nullptr both when the
// driver is absent and when creating it fails, which lets the caller go on to the next name.
SDL_Renderer* createRenderer(SDL_Window* window, const char* driver, bool vsync) {
    const int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || std::string(info.name) != driver) continue;
        Uint32 flags = std::string(driver) == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        return SDL_CreateRenderer(window, i, flags);
    }
    return nullptr;
}
}  // namespace

std::unique_ptr<Screen> Screen::open(const Options& options) {
    std::unique_ptr<Screen> s(new Screen());
    s->_options = options;
    s->_width = options.width;
    s->_height = options.height;
    if (options.headless && options.renderer == RendererKind::Software) {
        if (!s->makeSurfaceRenderer()) return nullptr;
        return s;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        AppLog::tr("[Screen] open :: no video:", SDL_GetError());
        return nullptr;
    }
    // Set only after the subsystem started, so that the destructor's quit matches a successful
    // init.
    s->_videoInit = true;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                         (options.renderer == RendererKind::Software ? 0 : SDL_WINDOW_OPENGL);
    SDL_Rect usable{0, 0, 0, 0};
    if (options.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const SDL_Point size = fitted(s->_width, s->_height, {usable.w, usable.h});
        s->_width = size.x;
        s->_height = size.y;
    }
    s->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  s->_width, s->_height, flags);
    if (!s->_window) {
        AppLog::tr("[Screen] open :: no window:", SDL_GetError());
        return nullptr;
    }
    if (options.fitDisplay && usable.w > 0) {
        // The frame the window manager puts around the window is known only now; the window shrinks
        // once more when the frame would push it off the usable area.
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(s->_window, &top, &left, &bottom, &right);
        const SDL_Point size =
            fitted(s->_width, s->_height, {usable.w - left - right, usable.h - top - bottom});
        if (size.x != s->_width || size.y != s->_height) {
            s->_width = size.x;
            s->_height = size.y;
            SDL_SetWindowSize(s->_window, s->_width, s->_height);
        }
        // SDL positions the area inside the borders, hence the added left and top. With usable.x
        // 0, usable.w 1920, borders of 10 and a width of 1000, x is 10 + (1900 - 1000) / 2 = 460.
        SDL_SetWindowPosition(s->_window, usable.x + left + (usable.w - left - right - s->_width) / 2,
                              usable.y + top + (usable.h - top - bottom - s->_height) / 2);
    }
    // A renderer picked by index would otherwise draw every call at once instead of batching them.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const char* order[3] = {"opengl", "opengles2", "software"};
    // Software tries only the last name, OpenGL only the first two, and any other kind all three
    // in order until one works.
    const int first = options.renderer == RendererKind::Software ? 2 : 0;
    const int last = options.renderer == RendererKind::OpenGL ? 1 : 2;
    for (int i = first; i <= last && !s->_renderer; ++i)
        s->_renderer = createRenderer(s->_window, order[i], options.vsync);
    if (!s->_renderer) {
        AppLog::tr("[Screen] open :: no renderer:", SDL_GetError());
        return nullptr;
    }
    return s;
}

// Shrinks but never enlarges, keeping the proportions: 1600x1200 in a room of 1200x600 gives k =
// 0.5 and so 800x600.
SDL_Point Screen::fitted(int width, int height, SDL_Point room) {
    if (width <= room.x && height <= room.y) return {width, height};
    const double k = std::min(double(room.x) / width, double(room.y) / height);
    return {std::max(1, int(width * k)), std::max(1, int(height * k))};
}

bool Screen::makeSurfaceRenderer() {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) AppLog::tr("[Screen] open :: no software renderer:", SDL_GetError());
    return _renderer != nullptr;
}

Screen::~Screen() {
    // The renderer goes before the surface or window it draws on.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Screen::rendererName() const {
    SDL_RendererInfo info;
    return _renderer && SDL_GetRendererInfo(_renderer, &info) == 0 ? info.name : "";
}

bool Screen::software() const {
    return rendererName() == "software";
}

bool Screen::resize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (width == _width && height == _height) return true;
    _width = width;
    _height = height;
    if (_surface) {
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
        // Cleared because makeSurfaceRenderer judges success by this pointer. Textures of the old
        // renderer died with it, so their holders must make them anew.
        _renderer = nullptr;
        _surface = nullptr;
        return makeSurfaceRenderer();
    }
    if (_window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        if (w != width || h != height) SDL_SetWindowSize(_window, width, height);
    }
    return true;
}

void Screen::present() {
    if (_renderer && _window) SDL_RenderPresent(_renderer);
}

}  // namespace platform
