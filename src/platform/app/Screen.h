#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace platform {

enum class RendererKind { Auto, OpenGL, Software };

// The drawing surface: a window with an SDL renderer, or, headless with the software renderer, a
// plain memory surface that needs no video driver at all. Auto takes OpenGL, then OpenGL ES 2, then
// the software renderer.
class Screen {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool headless = false;
        RendererKind renderer = RendererKind::Auto;
        std::string title = "match3";
        bool vsync = false;
        // A window larger than the display's usable area (without panels and the window's frame)
        // is scaled down to fit it, keeping its shape; either way it opens centred.
        bool fitDisplay = false;
    };

    // nullptr and a log line when no renderer can be made.
    static std::unique_ptr<Screen> open(const Options& options);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    std::string rendererName() const;
    bool software() const;
    int width() const { return _width; }
    int height() const { return _height; }
    // Headless software screens make a new renderer for the new size (the caller's painter must drop
    // its textures first, see needsNewRenderer); window screens keep theirs.
    bool resize(int width, int height);
    bool needsNewRendererOnResize() const { return _surface != nullptr; }
    void present();

    // The largest size of the same shape as width x height that fits into room (never larger than
    // asked; at least 1 x 1).
    static SDL_Point fitted(int width, int height, SDL_Point room);

  private:
    Screen() = default;
    bool makeSurfaceRenderer();

    Options _options;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    int _width = 0;
    int _height = 0;
    bool _videoInit = false;
};

}  // namespace platform
