/*
 * Sends one HEAD request through the shared HttpClient and reports whether a status came back.
 * Starting again drops the earlier question, and destruction cancels it, since the callback
 * captures this.
 */
#include "platform/net/Reachability.h"

#include <utility>

#include "platform/net/HttpClient.h"

namespace platform {

HttpReachability::HttpReachability(std::string url, long timeoutMs)
    : _url(std::move(url)), _timeoutMs(timeoutMs) {}

HttpReachability::~HttpReachability() {
    stop();
}

void HttpReachability::start(OnStatus onStatus) {
    stop();
    HttpRequest request;
    request.url = _url;
    request.method = "HEAD";
    request.options.timeoutMs = _timeoutMs;
    request.options.connectTimeoutMs = _timeoutMs;
    request.options.maxBytes = 64 * 1024;
    _request = HttpClient::instance().send(std::move(request), [this, onStatus](const HttpResult& r) {
        // Cleared before onStatus, so that the callback may call start again.
        _request = 0;
        if (onStatus) onStatus(r.ok || r.status > 0);
    });
}

void HttpReachability::stop() {
    if (_request) HttpClient::cancelIfRunning(std::exchange(_request, 0));
}

}  // namespace platform
