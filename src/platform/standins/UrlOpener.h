#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Opens a web page in the device's browser. Only http and https addresses are opened; anything else
// is refused (false). The desktop's opener is started directly, with the address as its one
// argument, never through a shell. Tests install a recorder.
class UrlOpener {
  public:
    using Open = std::function<bool(const std::string& url)>;

    static bool open(const std::string& url);
    static void setOpener(Open opener);  // empty restores the desktop's
    // The addresses opened while recording, for tests.
    static void record();
    static const std::vector<std::string>& recorded();
    static void reset();
};

}  // namespace platform
