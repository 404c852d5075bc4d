#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Calls.h"

// One HTTP exchange with a JSON service (the game server, a social network's REST API): the
// parameters go as a JSON body, and the answer comes back as JSON or as {error: ...}. Every load
// ends in exactly one call of the callback unless the loader is detached or destroyed first.
//
// The transport is strict because the game server's token travels in the body: redirects are never
// followed, certificates and host names are always checked, plain http is spoken only to this
// machine, connecting and the whole exchange are bounded in time and the answer in size. Each of
// these failures answers {error: a description}, so the game-server client falls back offline.
class ConnectionLoader {
  public:
    using Callback = std::function<void(const nlohmann::json& data)>;

    struct Options {
        long connectTimeoutMs = 10'000;
        long timeoutMs = 25'000;
        size_t maxBytes = 8 * 1024 * 1024;  // the level list is the largest answer, far below this
        // PEM certificates that are then the only ones trusted; empty trusts the system's.
        std::string caFile;
    };
    static const Options& options() { return slot(); }
    static void setOptions(Options options) { slot() = std::move(options); }
    static void resetOptions() { slot() = Options(); }

    // A GET carries no body; any other method carries the parameters' JSON text when given.
    explicit ConnectionLoader(std::string url, nlohmann::json params = nullptr, Callback callback = {},
                              std::string method = "POST");
    ~ConnectionLoader();
    ConnectionLoader(const ConnectionLoader&) = delete;
    ConnectionLoader& operator=(const ConnectionLoader&) = delete;

    // Sends the request; a load already under way is left to run.
    void load();
    // The last result, null before one came.
    const nlohmann::json& loaderData() const { return _loaderData; }
    // Detaches from the request without calling back.
    void clearLoaderInformation();
    bool loading() const { return _request != 0 || _refusal.pending(); }
    // The last result is the server's own answer (an HTTP success), not a transport's failure.
    bool answeredByServer() const { return _answeredByServer; }
    const std::string& url() const { return _url; }

    // The URL up to, and without, its query and fragment: what a log line may show of it.
    static std::string withoutQuery(std::string_view url);
    // 127.0.0.0/8, localhost and [::1]: the only hosts plain http may reach.
    static bool isLoopbackUrl(std::string_view url);
    // How an HTTP outcome reads as an answer.
    static nlohmann::json answerOf(bool ok, bool security, const std::string& body, const std::string& error);

  private:
    void finish(nlohmann::json data);

    std::string _url;
    nlohmann::json _params;
    Callback _callback;
    std::string _method;
    nlohmann::json _loaderData;
    uint64_t _request = 0;
    bool _answeredByServer = false;
    platform::CallHandle _refusal;

    static Options& slot();
};
