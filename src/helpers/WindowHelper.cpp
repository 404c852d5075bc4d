/*
 * Keeps the list of open windows and takes each through its life: open builds it, adds it to the
 * layer, runs init, then registers and announces it, while windowGone removes the entry and
 * announces the close. Entries hold a raw pointer beside a weak life watch, so a window that ended
 * elsewhere drops out when the list is next read through registry(). List, dispatcher and layer
 * live in one static state.
 */
#include "helpers/WindowHelper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <vector>

#include "AppLog.h"
#include "UI/window/BaseWindow.h"
#include "platform/display/Borrowed.h"
#include "platform/display/Disposal.h"

namespace {

struct Entry {
    // The pointer cannot tell whether its window still exists, so test gone() before any call
    // through it.
    std::string key;
    BaseWindow* window;
    std::weak_ptr<void> alive;
    bool gone() const { return alive.expired(); }
};

struct State {
    std::vector<Entry> registry;  // in the order the windows opened
    platform::EventDispatcher<std::string> events;
    platform::Borrowed<platform::DisplayObjectContainer> container;
};

State& state() {
    static State s;
    return s;
}

// Windows may go without a word (their layer disposed with them); they count no more.
std::vector<Entry>& registry() {
    // Reading also shrinks the list, so calling this inside a loop over the same list could
    // invalidate that loop.
    auto& r = state().registry;
    std::erase_if(r, [](const Entry& e) { return e.gone(); });
    return r;
}

void announce(const char* type) {
    state().events.dispatch(type, type);
}

}  // namespace

platform::EventDispatcher<std::string>& WindowHelper::dispetcher() {
    return state().events;
}

void WindowHelper::setContainer(platform::DisplayObjectContainer* container) {
    state().container = container;
}

platform::DisplayObjectContainer* WindowHelper::container() {
    return state().container.get();
}

BaseWindow* WindowHelper::open(const std::string& key,
                               const std::function<std::unique_ptr<BaseWindow>()>& make,
                               WindowParams params) {
    AppLog::tr("[WindowHelper] show", key);
    if (isShown(key)) {
        AppLog::tr("[WindowHelper] " + key + " isShown now!!!");
        return nullptr;
    }
    platform::DisplayObjectContainer* layer = container();
    if (!layer) {
        AppLog::tr("[WindowHelper] show :: no window layer for", key);
        return nullptr;
    }
    // A window that ends within its own init stays readable until this call returns.
    platform::DisposalScope scope;
    std::unique_ptr<BaseWindow> made = make();
    made->build();
    BaseWindow* window = layer->addChild(std::move(made));
    window->init(std::move(params));
    // A window that ended inside init was never registered, so neither its opening nor its closing
    // is announced.
    if (window->disposed()) return nullptr;
    // Registered before the announcement, so a listener that calls countShownWindows already
    // counts this window.
    state().registry.push_back({key, window, window->lifeWatch()});
    announce(WINDOW_OPEN);
    return window;
}

void WindowHelper::hide(BaseWindow* window) {
    platform::DisposalScope scope;
    // The pointer is only compared until it is known to be a live window: a stale one may be freed.
    const Entry* entry = nullptr;
    // The raw list is scanned so that a gone window's key can still be logged. The last match
    // wins, because a newer window may reuse a freed address and its entry sits later.
    for (const Entry& e : state().registry)
        if (e.window == window) entry = &e;
    const bool registered = entry && !entry->gone();
    AppLog::tr("[WindowHelper] hide", entry ? entry->key : std::string("(unknown window)"), registered);
    if (!registered) return;
    // This can lead to windowGone, which erases from the list, so entry must not be used from here
    // on.
    window->destroyWindow();
    // An override that forgot the base disposal still ends the window.
    if (!window->disposed()) window->dispose();
}

void WindowHelper::windowGone(BaseWindow* window, bool announceIt) {
    auto& r = state().registry;
    const auto it = std::find_if(r.begin(), r.end(), [window](const Entry& e) { return e.window == window; });
    if (it == r.end()) return;
    // Erased before announcing: MainGame restarts its clock on a close only when the count has
    // reached 0.
    r.erase(it);
    if (announceIt) announce(WINDOW_CLOSE);
}

bool WindowHelper::isShown(const std::string& key) {
    for (const Entry& e : registry())
        if (e.key == key) return true;
    return false;
}

int WindowHelper::countShownWindows() {
    return static_cast<int>(registry().size());
}

void WindowHelper::closeAll() {
    // Closing runs the windows' callbacks, which may open or close windows: work on a copy.
    const std::vector<Entry> windows = registry();
    // One close may end other windows in the copy, so each is tested again just before its call.
    for (const Entry& e : windows)
        if (!e.gone()) e.window->onCloseClick();
}

BaseWindow* WindowHelper::getActiveWindow() {
    BaseWindow* top = nullptr;
    int topIndex = -1;
    for (const Entry& e : registry()) {
        // A window without a parent gets -1 and is chosen only when no window has a place in a
        // container; on equal indexes the later opened wins.
        const int index = e.window->parent() ? e.window->parent()->childIndex(e.window) : -1;
        if (index >= topIndex) top = e.window, topIndex = index;
    }
    return top;
}

void WindowHelper::updateView() {
    const std::vector<Entry> windows = registry();
    for (const Entry& e : windows)
        if (!e.gone()) e.window->updateView();
}

std::string WindowHelper::keyOf(const BaseWindow& window) {
    // For a polymorphic class typeid gives the dynamic type, so the key matches keyOf<W>() for the
    // class actually built.
    return className(typeid(window));
}

std::string WindowHelper::className(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence the free below; on failure the raw type
    // name serves as the key.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string key = status == 0 && name ? name : type.name();
    std::free(name);
    return key;
}

void WindowHelper::reset() {
    // Windows are forgotten without being disposed or announced.
    state().registry.clear();
    state().events.clear();
    state().container.reset();
}
