// Any text as a stored value read back from the store's file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "AppLog.h"
#include "platform/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppLog::clear();  // the log is kept in memory: millions of runs would fill it
    const auto value =
        platform::KeyValueStore::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value) (void)platform::KeyValueStore::encode(*value);
    return 0;
}
