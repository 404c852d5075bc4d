#include "platform/app/Application.h"

namespace platform {

Application::Application(const Options& options) {
    _loop = std::make_unique<FrameLoop>(options.time ? *options.time : _systemTime, options.fps);
    _screen = Screen::open(
        {options.width, options.height, options.headless, options.renderer, options.title, options.vsync});
    if (_screen) _painter = std::make_unique<Painter>(_screen->renderer());
    _stage = std::make_unique<Stage>(options.width, options.height);
}

Application::~Application() {
    // The tree goes before the painter, the painter before the renderer it drew on.
    _stage.reset();
    _painter.reset();
    _screen.reset();
    _loop.reset();
}

void Application::render() {
    if (!_painter) return;
    _painter->renderFrame(*_stage);
    _screen->present();
}

bool Application::snapshot(const std::string& path) {
    if (!_painter) return false;
    _painter->renderFrame(*_stage);
    return _painter->savePng(path);
}

void Application::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (_screen) {
        const bool fresh = _screen->needsNewRendererOnResize();
        if (fresh) _painter->loseContext();
        _screen->resize(width, height);
        if (fresh) _painter->setRenderer(_screen->renderer());
    }
    _stage->setSize(width, height);
}

}  // namespace platform
