#pragma once
#include <functional>
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/standins/webview/IWebView.h"

class BaseButton;
namespace platform {
class Quad;
class TextField;
}  // namespace platform

// A web page over the whole screen: a plain background that takes every touch, a close button at the
// top right corner and the device's web view below it. Where the device has no web view, a short
// message stands in the page's place and the close button is the only way on.
class WebPageLayer : public platform::DisplayObjectContainer {
  public:
    static constexpr uint32_t BACKGROUND_COLOR = 0xFFFFFF;
    static constexpr uint32_t MESSAGE_COLOR = 0x404040;
    static constexpr int BUTTON_MARGIN = 5;  // from the top and right edges
    static constexpr int PAGE_GAP = 10;      // between the button and the page
    static constexpr const char* TEXT_NO_PAGE = "web_page_unavailable";

    // The location listener, when given, hears the web view's locations.
    explicit WebPageLayer(std::function<void()> onClose,
                          platform::IWebView::LocationListener onLocationChange = {});

    // Puts a new layer on top of everything the overlay root holds; nullptr when there is no root.
    static WebPageLayer* open(std::function<void()> onClose,
                              platform::IWebView::LocationListener onLocationChange = {});
    // The last layer made, nullptr once it is disposed.
    static WebPageLayer* instance() { return _instance.get(); }

    const std::shared_ptr<platform::IWebView>& webView() const { return _webView; }
    BaseButton* closeButton() const { return _close; }
    // The stand-in text where no page can show; nullptr where one can.
    platform::TextField* message() const { return _message; }
    // Lays the parts out again for the screen's size (after a resize).
    void updateView();
    // Removes the layer and disposes it (and its web view).
    void destroyLayer() { dispose(); }

    const char* typeName() const override { return "WebPageLayer"; }

  protected:
    void onDispose() override;

  private:
    void onCloseClicked();

    std::function<void()> _onClose;
    std::shared_ptr<platform::IWebView> _webView;
    platform::Subscription _locationListener;
    platform::Quad* _bg = nullptr;
    BaseButton* _close = nullptr;
    platform::TextField* _message = nullptr;

    static inline platform::Borrowed<WebPageLayer> _instance;
};
