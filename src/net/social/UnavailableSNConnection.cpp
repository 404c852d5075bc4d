/*
 * Answers connector calls with failure, without contacting a network. connect, and both sending
 * methods through fail, queue their error callback with a zero delay, so it does not run inside
 * the call; the success and cancel callbacks are dropped.
 */
#include "net/social/UnavailableSNConnection.h"

#include "AppLog.h"

void UnavailableSNConnection::connect(Callback, Callback, Callback onError) {
    AppLog::tr("[SNConnection] connect ::", _code, ":: not available on this device");
    platform::Clocks::runtime().afterMs(0, _life.guard([onError = std::move(onError)] {
        if (onError) onError();
    }));
}

void UnavailableSNConnection::fail(OnAnswer onFail) {
    platform::Clocks::runtime().afterMs(0, _life.guard([onFail = std::move(onFail)] {
        if (onFail) onFail(nlohmann::json{{"error", "not available"}});
    }));
}

void UnavailableSNConnection::sendRequest(const std::string&, const IdList&, const std::string&, OnAnswer,
                                          OnAnswer onFail, Callback) {
    fail(std::move(onFail));
}

void UnavailableSNConnection::sendNoticeOnWall(const nlohmann::json&, const std::string&, OnAnswer,
                                               OnAnswer onFail, Callback) {
    fail(std::move(onFail));
}

void UnavailableSNConnection::logout(Callback callback) {
    // Runs inside the call, unlike the failures above: there is no session to close.
    if (callback) callback();
}
