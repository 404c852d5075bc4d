/*
 * Passes page locations on to listeners until dispose(), and makes views through the installed
 * factory or, without one, the unavailable view.
 */
#include "platform/standins/webview/IWebView.h"

#include "platform/standins/webview/UnavailableWebView.h"

namespace platform {

void IWebView::dispose() {
    if (_disposed) return;
    // Set before the clean-up, so that onDispose() can call dispose() without recursion.
    _disposed = true;
    _events.clear();
    onDispose();
}

void IWebView::changeLocation(const std::string& location) {
    if (!_disposed) _events.dispatch(LOCATION_CHANGE, location);
}

IWebView::Factory& IWebView::factory() {
    static Factory f;
    return f;
}

std::shared_ptr<IWebView> IWebView::create() {
    if (const Factory& f = factory()) return f();
    return std::make_shared<UnavailableWebView>();
}

void IWebView::setFactory(Factory f) {
    factory() = std::move(f);
}

}  // namespace platform
