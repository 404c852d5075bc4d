#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Geometry.h"

namespace platform {

// A web page shown over the game's display, in a rectangle of the stage: it loads an address and
// tells every location the page goes to (its own links and redirects included). Locations may carry
// sign-in secrets in their query or fragment: whoever listens never logs them.
class IWebView {
  public:
    static constexpr const char* LOCATION_CHANGE = "locationChange";
    using LocationListener = std::function<void(const std::string& location)>;
    using Factory = std::function<std::shared_ptr<IWebView>()>;

    virtual ~IWebView() = default;

    // False on a device that cannot show a page at all; such a view loads nothing.
    virtual bool available() const = 0;
    virtual void setViewPort(const Rect& stageRect) = 0;
    virtual void assignFocus() = 0;
    virtual void load(const std::string& url) = 0;

    [[nodiscard]] Subscription onLocationChange(LocationListener listener) {
        return _events.add(LOCATION_CHANGE, std::move(listener));
    }
    // Ends the page: its listeners go and no location comes after. A second call does nothing.
    void dispose();
    bool disposed() const { return _disposed; }

    // A new view of this device's kind: the installed factory's, else one that is not available.
    static std::shared_ptr<IWebView> create();
    static void setFactory(Factory factory);  // empty restores the device's

  protected:
    // Implementations report each new location here.
    void changeLocation(const std::string& location);
    virtual void onDispose() {}

  private:
    EventDispatcher<std::string> _events;
    bool _disposed = false;
    static Factory& factory();
};

}  // namespace platform
