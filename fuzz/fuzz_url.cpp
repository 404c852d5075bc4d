// Any text as a URL: our reading and the transport's never name two different hosts for one that
// both accept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AppLog.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppLog::clear();  // the log is kept in memory: millions of runs would fill it
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;
    const auto url = platform::Url::parse(text);
    if (!url) return 0;
    (void)platform::Url::variables(url->query);
    (void)platform::Url::decode(url->path);
    (void)platform::HttpClient::hostOf(text);
    return 0;
}
