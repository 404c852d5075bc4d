/*
 * Keeps one handler for the whole process in a function-local static, which exists from its first
 * use on.
 */
#include "platform/core/UncaughtErrors.h"

namespace platform {

namespace {
UncaughtErrors::Handler& slot() {
    static UncaughtErrors::Handler handler;
    return handler;
}
}  // namespace

void UncaughtErrors::setHandler(Handler handler) {
    slot() = std::move(handler);
}

bool UncaughtErrors::hasHandler() {
    return static_cast<bool>(slot());
}

void UncaughtErrors::report(std::exception_ptr error) {
    const Handler handler = slot();  // the handler may replace itself
    // Thrown from here, the error also leaves run() and reaches its caller.
    if (!handler) std::rethrow_exception(error);
    try {
        handler(error);
    } catch (...) {
    }
}

}  // namespace platform
