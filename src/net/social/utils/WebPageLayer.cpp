/*
 * Fills the overlay root with a background, a close button and either a web view's page or a text
 * in its place. The constructor makes the parts and leaves sizes and positions to updateView,
 * which therefore runs last there and again after a resize. Closing goes through the caller's
 * callback to dispose, and onDispose then releases what the layer holds.
 */
#include "net/social/utils/WebPageLayer.h"

#include "Dimansion.h"
#include "UI/OverlayRoot.h"
#include "UI/elements/BaseButton.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "platform/display/Disposal.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"

WebPageLayer::WebPageLayer(std::function<void()> onClose,
                           platform::IWebView::LocationListener onLocationChange)
    : _onClose(std::move(onClose)), _webView(platform::IWebView::create()) {
    _bg = addChild(std::make_unique<platform::Quad>(1, 1, BACKGROUND_COLOR));
    if (!_webView->available()) {
        _message = addChild(std::make_unique<platform::TextField>(400, 80, Language::getString(TEXT_NO_PAGE),
                                                                  Fonts::CENTURY_BOLD, 24, MESSAGE_COLOR));
        _message->setAutoScale(true);
        _message->setWordWrap(true);
        _message->setHAlign(platform::HAlign::Center);
    }
    _close = addChild(std::make_unique<BaseButton>(
        "", [this] { onCloseClicked(); }, BaseButton::SKIN_CLOSE_BTN));
    if (onLocationChange) _locationListener = _webView->onLocationChange(std::move(onLocationChange));
    _instance = this;
    updateView();
}

WebPageLayer* WebPageLayer::open(std::function<void()> onClose,
                                 platform::IWebView::LocationListener onLocationChange) {
    platform::DisplayObjectContainer* root = OverlayRoot::get();
    // Without a root both callbacks are dropped unrun and no web view is created.
    if (!root) return nullptr;
    return root->addChild(std::make_unique<WebPageLayer>(std::move(onClose), std::move(onLocationChange)));
}

void WebPageLayer::updateView() {
    const float w = float(Dimansion::width()), h = float(Dimansion::height());
    _bg->setQuadSize(w, h);
    const float margin = float(Dimansion::propValue(BUTTON_MARGIN));
    _close->setPosition(w - margin - _close->width(), margin);
    const float top = _close->y() + _close->height() + float(Dimansion::propValue(PAGE_GAP));
    // A button that reaches below the screen leaves a page of height 0: with h 40 and top 60, h -
    // top would be -20.
    const platform::Rect page{0, top, w, std::max(0.f, h - top)};
    _webView->setViewPort(page);
    if (_message)
        _message->setPosition(float(int((w - _message->width()) / 2)),
                              float(int(top + (page.height - _message->height()) / 2)));
}

void WebPageLayer::onCloseClicked() {
    // The close callback may dispose this layer itself: it stays readable until the scope ends.
    platform::DisposalScope scope;
    // Moving the callback to a local keeps it alive while it runs, even if it disposes the layer
    // and onDispose clears _onClose.
    if (auto onClose = std::move(_onClose)) onClose();
    if (!disposed()) dispose();
}

void WebPageLayer::onDispose() {
    _onClose = {};
    _locationListener.reset();
    // A web view that has gone already is left as it is.
    if (_webView) _webView->dispose();
    // An older layer disposed after a newer one was made must leave the newer one's entry alone.
    if (_instance.get() == this) _instance.reset();
    platform::DisplayObjectContainer::onDispose();
}
