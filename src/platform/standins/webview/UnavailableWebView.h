#pragma once
#include "platform/standins/webview/IWebView.h"

namespace platform {

// This desktop has no embedded web view: a page never shows and no location ever comes.
class UnavailableWebView final : public IWebView {
  public:
    bool available() const override { return false; }
    void setViewPort(const Rect&) override {}
    void assignFocus() override {}
    void load(const std::string& url) override;
};

}  // namespace platform
