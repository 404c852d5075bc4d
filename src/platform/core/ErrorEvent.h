#pragma once
#include <string>

namespace platform {

// An error that arrived as an event (a failed load, a refused connection) and that nobody handled;
// reported to the uncaught-error handler as it is.
struct ErrorEvent {
    std::string text;
};

}  // namespace platform
