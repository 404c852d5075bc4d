// Any text as a level file: each record that loads is played for a few turns without a screen.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "AppLog.h"
#include "logicGame/headless/HeadlessPlay.h"
#include "platform/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppLog::clear();  // the log is kept in memory: millions of runs would fill it
    const auto parsed = platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const nlohmann::json records = parsed->is_array() ? *parsed : nlohmann::json::array({*parsed});
    for (const nlohmann::json& record : records) {
        HeadlessPlay play(std::make_shared<nlohmann::json>(record), 1, {.turns = 3});
        if (play.ok()) play.run();
    }
    return 0;
}
