// Any bytes as a sound bank file, decoded by the stand-in backend.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "AppLog.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundBank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppLog::clear();  // the log is kept in memory: millions of runs would fill it
    static const bool installed = [] {
        platform::AudioBackend::install(std::make_unique<platform::FakeAudioBackend>());
        return true;
    }();
    (void)installed;
    std::string error;
    (void)platform::SoundBank::fromBytes("fuzz.bank",
                                         std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
