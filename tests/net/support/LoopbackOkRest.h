#pragma once
#include <httplib.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The OK network's REST address for the tests, served by the loopback game server at "/fb.do". It
// recomputes every call's signature with the secret of the call's session and refuses a call that
// does not match, then answers from an account fixture:
//   {"application_key": text, "sessions": {token: secret}, "profile": {...}, "app_uids": [ids],
//    "friends": [ids], "gone": [ids whose profiles never come back]}
// A profile it is asked for is made from its id. Handlers run on the server's threads; everything
// they touch is behind one mutex.
class LoopbackOkRest {
  public:
    struct Call {
        std::string httpMethod, method, contentType, body, rawQuery;
        std::map<std::string, std::string> params;  // decoded
        bool signatureValid = false;
    };
    static constexpr const char* PATH = "/fb.do";

    void setAccount(nlohmann::json fixture);
    // The account of tests/net/support/ok_account.json.
    static nlohmann::json accountFixture();
    // The session's token is no longer taken.
    void revoke(const std::string& token);

    std::vector<Call> calls() const;
    std::vector<Call> callsOf(const std::string& method) const;
    std::vector<std::string> methods() const;
    void clearCalls();

    void handle(const httplib::Request& req, httplib::Response& res);

    static nlohmann::json profile(const std::string& uid);

  private:
    nlohmann::json answer(const Call& call);

    mutable std::mutex _mutex;
    nlohmann::json _account = nlohmann::json::object();
    std::vector<Call> _calls;
};
