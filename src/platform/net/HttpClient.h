#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Calls.h"

namespace platform {

struct HttpResult {
    bool ok = false;
    long status = 0;        // the HTTP status, 0 when none arrived
    bool security = false;  // the failure was a certificate or TLS one
    std::string body;       // also the body of an error status, when one came
    std::string error;      // why it failed
};

struct HttpOptions {
    size_t maxBytes = 16 * 1024 * 1024;
    long timeoutMs = 20000;
    long connectTimeoutMs = 10000;
    bool followRedirects = true;
    // A file of PEM certificates that are then the only ones trusted; empty trusts the system's.
    std::string caFile;
};
using HttpGetOptions = HttpOptions;

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::string contentType;  // sent as Content-Type when not empty
    bool hasBody = false;
    std::string body;
    HttpOptions options;
};

// HTTP on libcurl's multi interface, driven from the runtime clock while transfers run, so no
// thread of ours touches game state: results and progress come on the main thread. Only http and
// https are spoken (also on redirects), certificates are checked, bodies are capped and transfers
// time out. Every request ends with exactly one call of its done callback unless it is cancelled.
// Pictures and the game server share this one client, so one pump serves every transfer.
class HttpClient {
  public:
    using Done = std::function<void(const HttpResult&)>;
    using Progress = std::function<void(size_t loaded, size_t total)>;

    static HttpClient& instance();
    static void reset();  // cancels everything; for tests
    ~HttpClient();

    // The id of the request; a refused address still gets an id and fails at the next pump.
    uint64_t get(const std::string& url, Done done, Progress progress = {}, HttpOptions options = {});
    uint64_t send(HttpRequest request, Done done, Progress progress = {});
    void cancel(uint64_t id);
    // cancel() on the client if there is one; safe from destructors that may run after it is gone.
    static void cancelIfRunning(uint64_t id);
    // Advances the transfers and delivers what has ended. The runtime clock calls it; tests may too.
    void pump();
    size_t pending() const { return _requests.size() + _failed.size(); }

    static bool isWebAddress(const std::string& url);  // http:// or https://, any letter case
    // The host a transfer of this URL connects to, as the transport itself reads the URL (lower case,
    // an IPv6 address in brackets); empty when the transport would refuse the URL.
    static std::string hostOf(const std::string& url);

    struct Request;  // one transfer; defined with the curl glue

  private:
    HttpClient();
    void arm();
    void* _multi;
    uint64_t _nextId = 1;
    std::map<uint64_t, std::unique_ptr<Request>> _requests;
    std::vector<std::pair<uint64_t, std::pair<Done, HttpResult>>> _failed;  // refused before starting
    CallHandle _poll;
};

}  // namespace platform
