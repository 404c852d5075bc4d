#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "managers/StoreBuys.h"
#include "net/ConnectionLoader.h"
#include "net/ConnectionShell.h"
#include "net/inAppPurchase/IPurchaseManager.h"
#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"

// The game's only way to the game server. Requests join one queue and go one at a time as JSON
// POSTs carrying the server token; an expired token is refreshed once, with the requests behind it
// waiting and then sent again with the new token; a failing network or server turns the client
// offline, and the local server (FakeServer) answers the same commands on the device until a ping
// every 30 s gets through and the start-up chain signs in again. Every `user` object and won level
// that comes back is mirrored into the player record and the device database.
//
// Every callMethod ends in exactly one call of its onOk (any answer, the local server's included)
// or its onFail (the local server's error answer, or the game server's error answer to a store
// purchase it verifies), and onOk may run before callMethod returns.
class Connection {
  public:
    using OnOk = std::function<void(const nlohmann::json& answer)>;
    using OnFail = std::function<void()>;

    static constexpr const char* CMD_AUTH = "auth/v2";
    static constexpr const char* CMD_REFRESH_TOKEN = "auth/refresh";
    static constexpr const char* CMD_COMMON = "me/common";
    static constexpr const char* CMD_SYNC = "me/sync";
    static constexpr const char* CMD_LEVELS = "level/list";
    static constexpr const char* CMD_LEVEL_START = "level/start";
    static constexpr const char* CMD_LEVEL_SAVE = "level/save";
    static constexpr const char* CMD_CHALLENGE_SAVE = "challenge/save";
    static constexpr const char* CMD_CHALLENGE_LIST = "challenge/list";
    static constexpr const char* CMD_CHALLENGE_START = "challenge/start";
    static constexpr const char* CMD_CHALLENGE_SEND = "challenge/send";
    static constexpr const char* CMD_CHALLENGE_TAKE = "challenge/take";
    static constexpr const char* CMD_CHALLENGE_DELETE = "challenge/delete";
    static constexpr const char* CMD_GIFTS_SEND = "gifts/send";
    static constexpr const char* CMD_GIFTS_GET = "gifts/take";
    static constexpr const char* CMD_BONUS = "me/bonus";
    static constexpr const char* CMD_BONUS_MOVES = "me/bonus_moves";
    static constexpr const char* CMD_BONUS_BOOSTER = "me/bonus_booster";
    static constexpr const char* CMD_SAVE = "me/save";
    static constexpr const char* CMD_EARN = "me/earn";
    static constexpr const char* CMD_PAYMENT_PRODUCT = "payment/product";
    static constexpr const char* CMD_PAYMENT_MOBILE_VERIFY = "payment/mobile_product";
    static constexpr const char* CMD_PING = "ping";

    static constexpr int PING_INTERVAL_MS = 30'000;

    // One request, from callMethod to its one answer.
    struct Request {
        std::string cmd;
        nlohmann::json params;
        bool blockScreen = true;
        bool logging = true;
        OnOk onOk;
        OnFail onFail;
        std::unique_ptr<ConnectionLoader> loader;  // while it is queued for the network
        bool sent = false;                         // its transport has been started
        bool holdsLoader = false;                  // it holds its key of the touch-blocking loader
        bool ended = false;                        // its one callback has been called
    };
    using RequestPtr = std::shared_ptr<Request>;

    // Sends a command. Params that are absent become an empty object; with addToken the current
    // token is written into them.
    static void callMethod(const std::string& cmd, nlohmann::json params = nlohmann::json::object(),
                           OnOk onOk = {}, OnFail onFail = {}, bool blockScreen = true, bool addToken = true,
                           bool logging = true);
    // Queues a request for the network (behind a token refresh while one runs).
    static void addLoaderObject(const RequestPtr& request);

    // The game host ("host" or "host:port"); empty means there is no game server, and every command is
    // answered on the device. plainHttp (test builds) speaks http, which only a loopback host takes.
    static void setHost(std::string host, bool plainHttp = false);
    static const std::string& host() { return _host; }
    // "https://" + host + "/api/", or "http://" in test builds.
    static std::string hostUrl();

    // The server token; absent (empty) until the first sign-in. It never reaches the log.
    static const std::string& token() { return _token; }
    static void setToken(std::string token);

    // The start-up chain, from the title menu, a finished social sign-in or the return online: signs
    // in ("auth/v2"), takes the friends' progress, episodes and requests ("me/common"), sends the
    // device's progress ("me/sync") when the server holds this account at another level, merges the
    // player record and the device record, loads the map with a fresh level list and the shop, and
    // ends in the lobby behind the transition loader; while a level is played it only takes that
    // loader away. Signed in to a social network and online, it then asks for the challenges. No step
    // blocks the screen, and every step goes on with whatever answer comes, the device's included.
    static void tryAuth();
    static constexpr const char* SN_LOGIN_LOADER_KEY = "sn_login";  // held by the social sign-in

    // Buys a good of the store for coins ("payment/product" with onOk and onFail). With too few coins
    // it asks whether to buy coins; on OK it buys the coin pack nearest to the shortfall and then tries
    // again, which asks again while the coins still fall short. Cancel, or a failed coin purchase,
    // ends it without calling onOk or onFail.
    static void buyForCoins(const StoreBuys::Product& product, OnOk onOk, OnFail onFail);
    // Buys a coin pack with real money through the purchase manager of the device.
    static void buyProduct(const StoreBuys::CoinPack& pack, IPurchaseManager::OnBought onOk,
                           IPurchaseManager::OnFail onFail, IPurchaseManager::OnCancel onCancel = {});
    // The lives of the device record into the player record (on the application's return).
    static void updateUserLives();
    // A new device day can bring back the day-bound offers (the daily chest, the free moves and the
    // free booster), which only the server tells: asks "me/common" again, without blocking the
    // screen, and merges only those keys of its user. At most once per device day.
    static void refreshDailyOffers();

    static void setShell(std::shared_ptr<ConnectionShell> shell);  // nullptr restores the stand-in
    static ConnectionShell& shell();
    // Makes this client the one that ServerCommands::call reaches.
    static void install();

    static bool isRefreshing() { return _refreshing; }
    static bool isPingRunning() { return _pingTimer.pending(); }
    static size_t queueSize() { return _queue.size(); }
    static size_t waitingSize() { return _waiting.size(); }

    // Drops every request without answering it and every waiting question, stops the ping and
    // forgets host, token and shell.
    static void reset();

  private:
    static void enqueue(const RequestPtr& r);
    static void sendHead();
    static void leaveQueue(const RequestPtr& r);
    static void getResponse(const RequestPtr& r, const nlohmann::json& answer, bool fromNetwork);
    static void answerLocally(const RequestPtr& r);
    static void onAnswered(const RequestPtr& r, const nlohmann::json& answer, bool fromNetwork);
    static void startRefresh(const RequestPtr& r);
    static void onRefreshAnswer(const RequestPtr& refresh, const nlohmann::json& answer);
    static void refreshFailed();
    static void goOffline();
    static void sendPing();
    static void onPingAnswer(const nlohmann::json& answer);
    static void holdLoader(const RequestPtr& r);
    static void releaseLoader(const RequestPtr& r);
    static void end(const RequestPtr& r);

    static void onAuth(const nlohmann::json& answer);
    static void onCommon(const nlohmann::json& answer);
    static void goOnWithUser(const nlohmann::json& answer);
    static void onShopLoaded();
    static void askToBuyCoins(const StoreBuys::Product& product, OnOk onOk, OnFail onFail);
    static void askWhenNoMessageIsOpen(std::function<void()> ask);

    static inline std::deque<RequestPtr> _queue;
    static inline std::vector<RequestPtr> _waiting;  // waiting for a new token
    static inline bool _refreshing = false;
    static inline platform::CallHandle _pingTimer;
    static inline int64_t _offersAskedOn = -1;  // the device day refreshDailyOffers last asked on
    static inline std::unique_ptr<ConnectionLoader> _ping;
    static inline std::map<std::string, int> _loaderHolds;  // requests holding each key
    static inline std::string _host;
    static inline bool _plainHttp = false;
    static inline std::string _token;
    // Questions waiting for the message window that is open (or still closing) to be gone.
    static inline std::vector<std::function<void()>> _waitingQuestions;
    static inline platform::Subscription _windowCloses;
};
