// Any text as JSON: parsed, copied, printed and redacted for the log, as server answers are.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "AppLog.h"
#include "platform/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppLog::clear();  // the log is kept in memory: millions of runs would fill it
    const auto parsed = platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const nlohmann::json copy = *parsed;
    (void)AppLog::redacted(copy).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
