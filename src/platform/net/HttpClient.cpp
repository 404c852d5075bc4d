/*
 * Runs HTTP transfers on one libcurl multi handle without blocking the caller. send fills a
 * Request, adds its easy handle to the multi handle and arms a repeating clock call. That call
 * runs pump, which moves bytes, turns ended transfers into results and runs the callbacks.
 * Refusals wait in _failed for a pump, so done does not run inside send. Callbacks may start or
 * cancel requests, so pump collects ids first and looks them up again before use.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace platform {

// libcurl holds raw pointers to this object, its sent body, header list and error buffer while the
// transfer runs. It must therefore stay at one address, and its handle must leave the multi handle
// before it is destroyed.
struct HttpClient::Request {
    CURL* easy = nullptr;
    Done done;
    Progress progress;
    size_t maxBytes = 0;
    bool tooBig = false;
    std::string body;
    std::string sent;  // the request body; libcurl reads it in place
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    ~Request() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {
constexpr int POLL_MS = 16;

std::unique_ptr<HttpClient>& slot() {
    static std::unique_ptr<HttpClient> c;
    return c;
}

// Appends a chunk unless it would pass the cap; reaching the cap exactly is allowed. With maxBytes
// 65536 and 60000 stored, a chunk of 8000 makes 68000 and is refused whole.
size_t onWrite(char* data, size_t size, size_t n, void* user) {
    auto* r = static_cast<HttpClient::Request*>(user);
    const size_t bytes = size * n;
    if (r->body.size() + bytes > r->maxBytes) {
        r->tooBig = true;
        return 0;  // aborts the transfer
    }
    r->body.append(data, bytes);
    return bytes;
}

bool isSecurityFailure(CURLcode c) {
    switch (c) {
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        // A redirect to a scheme other than http or https ends with this code, so it counts as a
        // security failure too.
        case CURLE_UNSUPPORTED_PROTOCOL:
            return true;
        default:
            return false;
    }
}
}  // namespace

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The poll call captures this, so it stops first. Handles then leave the multi handle before
    // ~Request frees them; callbacks still waiting are dropped without a call.
    _poll.cancel();
    for (auto& [id, r] : _requests) curl_multi_remove_handle(static_cast<CURLM*>(_multi), r->easy);
    _requests.clear();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpClient& HttpClient::instance() {
    if (!slot()) slot().reset(new HttpClient());
    return *slot();
}

void HttpClient::reset() {
    slot().reset();
}

bool HttpClient::isWebAddress(const std::string& url) {
    // Eight characters cover the longer prefix, and substr accepts a shorter url.
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.starts_with("http://") || head.starts_with("https://");
}

std::string HttpClient::hostOf(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return {};
    std::string host;
    char* part = nullptr;
    // With no flags libcurl guesses no scheme, so a bare host name without one gives an empty
    // result.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
        host = part;
        std::transform(host.begin(), host.end(), host.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    }
    curl_free(part);
    curl_url_cleanup(parsed);
    return host;
}

uint64_t HttpClient::get(const std::string& url, Done done, Progress progress, HttpOptions options) {
    HttpRequest request;
    request.url = url;
    request.options = std::move(options);
    return send(std::move(request), std::move(done), std::move(progress));
}

uint64_t HttpClient::send(HttpRequest request, Done done, Progress progress) {
    // Ids start at 1 and failures use one up too, so a caller can keep 0 for "no request".
    const uint64_t id = _nextId++;
    const std::string& url = request.url;
    const HttpOptions& options = request.options;
    // Queues the failure instead of calling done, so the caller has the id before its callback
    // runs. It takes done out of the parameter, which must still hold it at that point.
    auto fail = [&](std::string why, bool security) {
        HttpResult r;
        r.error = std::move(why);
        r.security = security;
        _failed.push_back({id, {std::move(done), std::move(r)}});
        arm();
        return id;
    };
    if (!isWebAddress(url)) return fail("only http and https addresses are loaded", true);
    auto r = std::make_unique<Request>();
    r->easy = curl_easy_init();
    if (!r->easy) return fail("cannot start a transfer", false);
    r->done = std::move(done);
    r->progress = std::move(progress);
    r->maxBytes = options.maxBytes;
    CURL* e = r->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Clearing CAPATH as well keeps a default certificate directory from adding to the given file.
    if (!options.caFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    if (request.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
    } else if (request.method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    // A POST without a body still sets an empty one; otherwise libcurl would take the data from
    // its read callback, by default standard input.
    if (request.hasBody || request.method == "POST") {
        r->sent = std::move(request.body);
        // The explicit size lets the body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->sent.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->sent.data());
    }
    // No "Expect: 100-continue" round trip before a body.
    r->headers = curl_slist_append(r->headers, "Expect:");
    if (!request.contentType.empty())
        r->headers = curl_slist_append(r->headers, ("Content-Type: " + request.contentType).c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->headers);
    // Keeps libcurl from using signals for its timeouts, which could disturb the rest of the
    // process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    // Stops early when the announced length is too large; onWrite covers answers that announce
    // none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorText);
    // Carries the id rather than a pointer, so pump finds the request through _requests.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), e) != CURLM_OK) {
        // done was moved into the request above; fail needs it back to report this.
        done = std::move(r->done);
        return fail("cannot start a transfer", false);
    }
    _requests.emplace(id, std::move(r));
    arm();
    return id;
}

// Drops a request, running or refused, without calling done. An unknown id does nothing.
void HttpClient::cancel(uint64_t id) {
    auto it = _requests.find(id);
    if (it != _requests.end()) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), it->second->easy);
        _requests.erase(it);
    }
    std::erase_if(_failed, [&](const auto& f) { return f.first == id; });
}

void HttpClient::cancelIfRunning(uint64_t id) {
    // Looks at the slot directly, because instance() would create a client just to cancel nothing.
    if (slot()) slot()->cancel(id);
}

void HttpClient::arm() {
    if (!_poll.pending()) _poll = Clocks::runtime().everyMs(POLL_MS, 0, [this] { pump(); });
}

void HttpClient::pump() {
    // Taken out first, since a callback may call send and add to _failed; such new refusals wait
    // for the next pump.
    auto failed = std::move(_failed);
    _failed.clear();
    for (auto& [id, f] : failed)
        if (f.first) f.first(f.second);

    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    std::vector<std::pair<uint64_t, HttpResult>> ended;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(priv));
        auto it = _requests.find(id);
        if (it == _requests.end()) continue;
        Request& r = *it->second;
        HttpResult res;
        // Read before the outcome is judged, so a transfer that broke off after its headers still
        // reports a status.
        curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &res.status);
        const CURLcode code = msg->data.result;
        // Tested first, because the abort from onWrite reaches here as a plain write error.
        if (r.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
            res.error = "the answer is larger than " + std::to_string(r.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            res.error = r.errorText[0] ? r.errorText : curl_easy_strerror(code);
            res.security = isSecurityFailure(code);
        } else if (res.status < 200 || res.status >= 300) {
            res.error = "HTTP status " + std::to_string(res.status);
            res.body = std::move(r.body);
        } else {
            res.ok = true;
            res.body = std::move(r.body);
        }
        ended.emplace_back(id, std::move(res));
    }
    // Progress for what still runs, then the ends; a callback may start or cancel requests.
    std::vector<uint64_t> running_ids;
    // The ids are copied because a progress callback may change _requests, which would upset this
    // loop.
    for (const auto& [id, r] : _requests)
        if (r->progress) running_ids.push_back(id);
    for (uint64_t id : running_ids) {
        auto it = _requests.find(id);
        if (it == _requests.end()) continue;
        Request& r = *it->second;
        curl_off_t total = 0;
        // libcurl gives -1 for an unknown length, which is passed on as 0.
        curl_easy_getinfo(r.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        auto progress = r.progress;  // the callback may cancel this request
        progress(r.body.size(), total > 0 ? static_cast<size_t>(total) : 0);
    }
    for (auto& [id, res] : ended) {
        auto it = _requests.find(id);
        if (it == _requests.end()) continue;  // cancelled by an earlier callback
        // Leaves the map before done runs, so the callback sees it as finished and may start or
        // cancel others. The local owner keeps it alive until the callback returns.
        auto req = std::move(it->second);
        _requests.erase(it);
        curl_multi_remove_handle(multi, req->easy);
        if (req->done) req->done(res);
    }
    // Requests started by the callbacks above keep the polling going.
    if (_requests.empty() && _failed.empty()) _poll.cancel();
}

}  // namespace platform
