#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "UI/window/WindowParams.h"
#include "platform/core/EventDispatcher.h"

namespace platform {
class DisplayObjectContainer;
}
class BaseWindow;

// The registry of open windows: at most one window per class, opened on top of the window layer,
// registered from its init to its destruction (its slide-out included). Every opening and closing
// is announced on the dispatcher, without data.
class WindowHelper {
  public:
    static constexpr const char* WINDOW_OPEN = "window_open";
    static constexpr const char* WINDOW_CLOSE = "window_close";

    // Events are their type, WINDOW_OPEN or WINDOW_CLOSE.
    static platform::EventDispatcher<std::string>& dispetcher();

    // The container windows open in, above the current screen (the screen container installs
    // itself). Without one a window cannot open.
    static void setContainer(platform::DisplayObjectContainer* container);
    static platform::DisplayObjectContainer* container();

    // Opens a window of the class unless one is registered: builds it, puts it on top, runs its
    // init with the params, registers it and announces it. The window, or nullptr when the request
    // was dropped (a window of the class is open or closing, or there is nowhere to open it).
    template <class W>
    static W* show(WindowParams params = {}) {
        return static_cast<W*>(open(
            keyOf<W>(), [] { return std::unique_ptr<BaseWindow>(new W()); }, std::move(params)));
    }
    // Destroys the window at once, from any state, without a slide-out or a sound; unregisters it and
    // announces the close. A window that is not registered (or is gone) is only logged.
    static void hide(BaseWindow* window);

    static bool isShown(const std::string& key);
    template <class W>
    static bool isWndShown() {
        return isShown(keyOf<W>());
    }
    static int countShownWindows();
    // Asks every registered window to close as its close button does; each slides out on its own.
    static void closeAll();
    // The registered window highest in the window layer, or nullptr.
    static BaseWindow* getActiveWindow();
    static void updateView();

    // A class's key: its full name.
    template <class W>
    static std::string keyOf() {
        return className(typeid(W));
    }
    static std::string keyOf(const BaseWindow& window);

    static void reset();  // forgets every window and listener; for tests

  private:
    friend class BaseWindow;
    static BaseWindow* open(const std::string& key, const std::function<std::unique_ptr<BaseWindow>()>& make,
                            WindowParams params);
    // A window's end, however it came: it leaves the registry, and the close is announced.
    static void windowGone(BaseWindow* window, bool announce);
    static std::string className(const std::type_info& type);
};
