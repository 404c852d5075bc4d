/*
 * Records the call stack as text when an error is constructed, up to 32 frames; if no symbol text
 * can be had, the trace stays empty.
 */
#include "platform/core/Error.h"

#include <execinfo.h>

#include <cstdlib>

namespace platform {

Error::Error(const std::string& message, int errorID, std::string name)
    : std::runtime_error(message), _errorID(errorID), _name(std::move(name)) {
    void* frames[32];
    const int n = backtrace(frames, 32);
    if (char** lines = backtrace_symbols(frames, n)) {
        // The first frame is this constructor.
        for (int i = 1; i < n; ++i) {
            if (!_stack.empty()) _stack += '\n';
            _stack += "\tat ";
            _stack += lines[i];
        }
        // The array and its strings are one allocation.
        std::free(lines);
    }
}

}  // namespace platform
