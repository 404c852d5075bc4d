#pragma once
#include <string>
#include <vector>

#include "platform/standins/webview/IWebView.h"

namespace platform {

// A web view for tests: it keeps what it was asked to load and goes wherever the test says.
class FakeWebView final : public IWebView {
  public:
    bool available() const override { return true; }
    void setViewPort(const Rect& r) override { _viewPort = r; }
    void assignFocus() override { _focused = true; }
    void load(const std::string& url) override { _loaded.push_back(url); }

    // The page goes to a location, as a link or a redirect would take it.
    void goTo(const std::string& location) { changeLocation(location); }

    const std::vector<std::string>& loaded() const { return _loaded; }
    const Rect& viewPort() const { return _viewPort; }
    bool focused() const { return _focused; }

  private:
    std::vector<std::string> _loaded;
    Rect _viewPort{};
    bool _focused = false;
};

}  // namespace platform
