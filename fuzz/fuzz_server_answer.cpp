// Any body as a game server's answer, in each of the transport's outcomes, and the loopback check
// of any text as the server's address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AppLog.h"
#include "net/ConnectionLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppLog::clear();  // the log is kept in memory: millions of runs would fill it
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const bool ok : {true, false})
        for (const bool security : {true, false})
            (void)AppLog::redacted(ConnectionLoader::answerOf(ok, security, body, "failed"));
    if (body.find('\0') == std::string::npos) (void)ConnectionLoader::isLoopbackUrl(body);
    return 0;
}
