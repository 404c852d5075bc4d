#include "net/ConnectionLoader.h"

#include <algorithm>
#include <cctype>

#include "AppLog.h"
#include "platform/core/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

nlohmann::json parsedOrText(const std::string& body) {
    auto parsed = platform::parseJson(body);
    return parsed ? std::move(*parsed) : nlohmann::json(body);
}

bool isLoopbackIpv4(std::string_view host) {
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        const size_t dot = std::min(host.find('.', i), host.size());
        const std::string_view part = host.substr(i, dot - i);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit))
            return false;
        const int value = std::stoi(std::string(part));
        if (value > 255 || (parts == 0 && value != 127)) return false;
        ++parts;
        i = dot + 1;
    }
    return parts == 4;
}

}  // namespace

ConnectionLoader::Options& ConnectionLoader::slot() {
    static Options options;
    return options;
}

ConnectionLoader::ConnectionLoader(std::string url, nlohmann::json params, Callback callback,
                                   std::string method)
    : _url(std::move(url)),
      _params(std::move(params)),
      _callback(std::move(callback)),
      _method(std::move(method)) {}

ConnectionLoader::~ConnectionLoader() {
    clearLoaderInformation();
}

std::string ConnectionLoader::withoutQuery(std::string_view url) {
    return std::string(url.substr(0, url.find_first_of("?#")));
}

bool ConnectionLoader::isLoopbackUrl(std::string_view url) {
    // Browsers and the transport read some texts differently ("http://localhost\@evil.example/" is
    // localhost to one and evil.example to the other): only a host that both read alike is judged.
    const auto parsed = platform::Url::parse(url);
    const std::string host = parsed ? parsed->host : std::string();
    if (host.empty() || platform::HttpClient::hostOf(std::string(url)) != host) return false;
    return host == "localhost" || host == "[::1]" || isLoopbackIpv4(host);
}

nlohmann::json ConnectionLoader::answerOf(bool ok, bool security, const std::string& body,
                                          const std::string& error) {
    if (ok) {
        auto parsed = platform::parseJson(body);
        return parsed ? std::move(*parsed) : nlohmann::json{{"error", body}};
    }
    if (body.empty()) return {{"error", error}};
    // An error page is kept as the text it is; any other body as the JSON it may be.
    if (!security && lower(body).find("html") != std::string::npos) return {{"error", body}};
    return {{"error", parsedOrText(body)}};
}

void ConnectionLoader::load() {
    if (loading()) return;
    _answeredByServer = false;
    AppLog::tr("[ConnectionLoader] start loading URL=", withoutQuery(_url));
    if (lower(_url).starts_with("http://") && !isLoopbackUrl(_url)) {
        // Answered from the clock, as every other outcome is: never inside load().
        _refusal = platform::Clocks::runtime().afterMs(0, [this] {
            finish({{"error", "plain http is spoken only to this machine: " + withoutQuery(_url)}});
        });
        return;
    }
    platform::HttpRequest request;
    request.url = _url;
    request.method = _method;
    request.contentType = "application/json";
    if (_method != "GET" && !_params.is_null()) {
        request.hasBody = true;
        request.body = _params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    request.options.connectTimeoutMs = options().connectTimeoutMs;
    request.options.timeoutMs = options().timeoutMs;
    request.options.maxBytes = options().maxBytes;
    request.options.followRedirects = false;
    request.options.caFile = options().caFile;
    // The transfer is cancelled when this loader goes, so the callback never outlives it.
    _request =
        platform::HttpClient::instance().send(std::move(request), [this](const platform::HttpResult& r) {
            _request = 0;
            nlohmann::json answer = answerOf(r.ok, r.security, r.body, r.error);
            // A success whose body is no JSON reads as {error: the body}: a broken answer, not one of
            // the server's own.
            _answeredByServer = r.ok && !(answer.is_object() && answer.size() == 1 &&
                                          answer.value("error", nlohmann::json()) == r.body);
            finish(std::move(answer));
        });
}

void ConnectionLoader::finish(nlohmann::json data) {
    _request = 0;
    _loaderData = std::move(data);
    // The callback may destroy this loader: it gets its own copy, and nothing of the loader is touched
    // after the call.
    if (auto callback = std::exchange(_callback, nullptr)) {
        const nlohmann::json data = _loaderData;
        callback(data);
    }
}

void ConnectionLoader::clearLoaderInformation() {
    _callback = nullptr;
    _refusal.cancel();
    if (_request) platform::HttpClient::cancelIfRunning(std::exchange(_request, 0));
}
