// Any bytes as a sound file about to be handed to the mixer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "AppLog.h"
#include "platform/audio/WaveCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppLog::clear();  // the log is kept in memory: millions of runs would fill it
    (void)platform::waveProblem(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
