/*
 * Checks how OkMobile signs and encodes a REST call, what a peer receives from it, and which
 * redirects end the sign-in page. OkMobile keeps its credentials and page flow in static state, so
 * the fixture clears that around each test, along with the stored sign-in and the log's secrets.
 * The signing tests compare plain values. The REST test sends real HTTP to a loopback server and
 * pumps until the callback has an answer, while the page tests move a fake web view to a location
 * and then look at the results, the view and the store.
 */
#include "net/social/utils/OkMobile.h"

#include <gtest/gtest.h>

#include "AppLog.h"
#include "net/support/LoopbackGameServer.h"
#include "net/support/NetPump.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/standins/webview/FakeWebView.h"
#include "platform/store/ProtectedStore.h"

using nlohmann::json;
using Params = OkMobile::Params;

namespace {

// Part of the signed text, so the MD5 literals in the signing tests hold for this value only.
const char* const KEY = "CBAHGJFLEBABABABA";
// Mixes the characters that separate query parameters with a plus, spaces and two-byte UTF-8
// letters, so a value left unencoded or encoded twice does not read back the same.
const std::string TRICKY = "a&b=c+d e Привет";

class OkMobileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Clocks::reset();
        AppLog::clear();
        AppLog::forgetSecrets();
        OkMobile::reset();
        platform::ProtectedStore::reset();
        // Kept because the REST test points restAddress at other peers; TearDown puts it back.
        savedRest = OkMobile::restAddress;
    }
    void TearDown() override {
        OkMobile::reset();
        OkMobile::restAddress = savedRest;
        platform::ProtectedStore::reset();
        platform::HttpClient::reset();
        platform::Clocks::reset();
        AppLog::forgetSecrets();
    }

    // Does the work of a finished page flow. The signing calls take no credentials as arguments,
    // so this has to run before them.
    static void session(const std::string& token, const std::string& secret) {
        OkMobile::setAccessToken(token);
        OkMobile::setSessionSecretKey(secret);
        OkMobile::setApplicationKey(KEY);
    }

    // One REST call to the loopback peer; its answer.
    json call(const std::string& method, Params params) {
        // Empty means that no callback has run yet, which keeps a missing answer apart from an
        // answer that is JSON null.
        std::optional<json> answer;
        OkMobile::api(method, std::move(params), [&](const json& a) { answer = a; });
        EXPECT_TRUE(pumpUntil([&] { return answer.has_value(); }));
        // An answered call must also have left the count, whether it succeeded, was refused or
        // found no peer.
        EXPECT_EQ(OkMobile::callsInFlight(), 0u);
        return answer.value_or(json());
    }

    std::string savedRest;
};

}  // namespace

TEST_F(OkMobileTest, TheSignatureIsTheMd5OfTheSortedRawPairsThenTheSecret) {
    session("tok", "s3cr3t");
    const Params p = OkMobile::signedParams("users.getInfo", {{"uids", "1,2"}, {"fields", "uid,first_name"}});
    EXPECT_EQ(p, (Params{{"access_token", "tok"},
                         {"application_key", KEY},
                         {"fields", "uid,first_name"},
                         {"format", "JSON"},
                         {"method", "users.getInfo"},
                         {"uids", "1,2"},
                         {"sig", "6b0dc1a9bdf72525daf8ee4735fdf5b0"}}));
    // Pairs are joined in name order with nothing between them, and the secret follows directly:
    // "uids=1,2" and "s3cr3t" end the text as "uids=1,2s3cr3t". The map passed in holds
    // access_token and sig as well, and both are left out.
    EXPECT_EQ(OkMobile::signedText(p, "s3cr3t"),
              "application_key=CBAHGJFLEBABABABAfields=uid,first_nameformat=JSONmethod=users.getInfouids=1,"
              "2s3cr3t");
    // The token is sent but never signed: changing it leaves the signature as it is.
    session("another", "s3cr3t");
    EXPECT_EQ(OkMobile::signedParams("users.getInfo", {{"uids", "1,2"}, {"fields", "uid,first_name"}})["sig"],
              p.at("sig"));
}

TEST_F(OkMobileTest, TheQueryEncodesEveryNameAndValueWhileTheSignatureTakesThemRaw) {
    session("tok", "s3cr3t");
    const Params p = OkMobile::signedParams("friends.appInvite",
                                            {{"uids", "11"}, {"text", TRICKY}, {"devices", "ANDROID"}});
    EXPECT_EQ(p.at("sig"), "174fd66bbcb5295006a547af3a094f62");
    const std::string q = OkMobile::query(p);
    // A space must become %20 and not a plus, and each Cyrillic letter gives two escapes, one per
    // UTF-8 byte. The "&" at both ends pins the whole value; there is one on each side because
    // text sorts between sig and uids.
    EXPECT_NE(q.find("&text=a%26b%3Dc%2Bd%20e%20%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82&"), std::string::npos)
        << q;
    // Read back, the text is one value again: no "&" or "=" in it made a parameter of its own.
    EXPECT_EQ(platform::Url::variables(q), p);
    // Names are encoded too.
    EXPECT_EQ(OkMobile::query({{"x=y&z", "1"}}), "x%3Dy%26z=1");
}

TEST_F(OkMobileTest, RestCallsReachThePeerAsSignedPostsWithAnEmptyJsonBody) {
    LoopbackGameServer server;
    ASSERT_TRUE(server.running());
    json account = LoopbackOkRest::accountFixture();
    ASSERT_TRUE(account.is_object());
    server.okRest.setAccount(account);
    OkMobile::restAddress = server.okRestAddress();
    // The fixture's sessions map each token to its secret. Taking both from there gives a pair
    // that the peer can check a signature against.
    const std::string token = account["sessions"].items().begin().key();
    session(token, account["sessions"][token]);

    EXPECT_EQ(call("friends.appInvite", {{"uids", "11,12"}, {"text", TRICKY}, {"devices", "ANDROID"}}),
              (json{{"success", true}}));
    EXPECT_EQ(call("users.getCurrentUser", {})["uid"], "577001");
    // This is a copy, so the refused call made further down is not in it and has to be read from
    // okRest again.
    const auto calls = server.okRest.calls();
    ASSERT_EQ(calls.size(), 2u);
    const auto& invite = calls[0];
    EXPECT_EQ(invite.httpMethod, "POST");
    EXPECT_EQ(invite.contentType, "application/json");
    EXPECT_EQ(invite.body, "{}");
    EXPECT_TRUE(invite.signatureValid);
    // The whole map is compared, so a stray extra parameter fails too. The sig is matched with
    // itself, because signatureValid has already covered its value.
    EXPECT_EQ(invite.params, (std::map<std::string, std::string>{{"access_token", token},
                                                                 {"application_key", KEY},
                                                                 {"devices", "ANDROID"},
                                                                 {"format", "JSON"},
                                                                 {"method", "friends.appInvite"},
                                                                 {"sig", invite.params.at("sig")},
                                                                 {"text", TRICKY},
                                                                 {"uids", "11,12"}}));
    EXPECT_TRUE(calls[1].signatureValid);

    // A wrong secret is refused by the peer, which says so as the network does.
    session(token, "not-the-secret");
    // A refusal comes through the same callback as a normal answer; only the error_code member
    // tells them apart.
    const json refused = call("friends.get", {});
    EXPECT_EQ(refused.value("error_code", 0), 104);
    EXPECT_FALSE(server.okRest.calls().back().signatureValid);

    // No peer at all: the transport's failure.
    OkMobile::restAddress = "http://127.0.0.1:9/fb.do";
    // A transport failure is also delivered as an answer, an object with an "error" member, so a
    // caller is not left waiting.
    EXPECT_TRUE(call("friends.get", {}).contains("error"));
}

TEST_F(OkMobileTest, OnlyATrustedRedirectWithThisSignInsStateEndsThePageFlow) {
    const std::string redirect = OkMobile::redirectAddress;  // https://oauth.mycdn.me/blank.html
    const auto url = platform::Url::parse(redirect);
    ASSERT_TRUE(url);
    const std::string host = url->host;
    struct Case {
        std::string name;
        std::string location;  // "{state}" stands for the state the page was opened with
        const char* outcome;   // "ok", an error text, or "" for a location left alone
    };
    // Percent-encoded on purpose: the values decode to "T0k+3n" and "S3cr=t", which is the form
    // the store must hold afterwards.
    const std::string pair = "access_token=T0k%2B3n&session_secret_key=S3cr%3Dt";
    const std::vector<Case> cases{
        {"fragment with both", redirect + "#" + pair + "&state={state}&expires_in=1800", "ok"},
        {"error in the query", redirect + "?error=access_denied&state={state}", "access_denied"},
        {"error in the fragment", redirect + "#error=access_denied&state={state}", "access_denied"},
        {"token without secret", redirect + "#access_token=T0k&state={state}",
         "the redirect brought no sign-in"},
        {"the network's own page", "https://connect.ok.ru/dk?st.cmd=OAuth2Login&access_token=x", ""},
        {"lookalike host", "https://" + host + ".evil.test/blank.html#" + pair + "&state={state}", ""},
        {"host in the user info", "https://" + host + "@evil.test/blank.html#" + pair + "&state={state}", ""},
        {"host behind a backslash", "https://evil.test\\@" + host + "/blank.html#" + pair + "&state={state}",
         ""},
        {"other path", "https://" + host + "/blank.html.evil#" + pair + "&state={state}", ""},
        {"plain http", "http://" + host + "/blank.html#" + pair + "&state={state}", ""},
        {"wrong state", redirect + "#" + pair + "&state=0123456789abcdef0123456789abcdef", ""},
        {"no state", redirect + "#" + pair, ""},
        {"error with a wrong state", redirect + "?error=access_denied&state=x", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // SetUp runs once for the whole table, so without these resets the sign-in stored by the
        // first case would fail the later checks for an empty store.
        OkMobile::reset();
        platform::ProtectedStore::reset();
        auto view = std::make_shared<platform::FakeWebView>();
        std::vector<OkMobile::PageResult> results;
        OkMobile::init("512", KEY, "VALUABLE_ACCESS", view,
                       [&](const OkMobile::PageResult& r) { results.push_back(r); });
        ASSERT_EQ(view->loaded().size(), 1u);
        EXPECT_TRUE(view->focused());
        const auto opened = platform::Url::parse(view->loaded()[0]);
        ASSERT_TRUE(opened);
        const auto vars = platform::Url::variables(opened->query);
        const std::string state = vars.at("state");
        EXPECT_EQ(state.size(), OkMobile::STATE_DIGITS);

        std::string location = t.location;
        // The state is new for each page, so it can be filled in only after init. 7 is the length
        // of "{state}"; locations without the placeholder are used as they are.
        if (auto at = location.find("{state}"); at != std::string::npos) location.replace(at, 7, state);
        view->goTo(location);
        const std::string outcome = t.outcome;
        if (outcome.empty()) {
            // A location left alone must not count as a failure: the page stays open, so the user
            // can still finish signing in. The callback runs inside goTo, so no pumping is needed
            // before looking.
            EXPECT_TRUE(results.empty());
            EXPECT_TRUE(OkMobile::pageRunning());
            EXPECT_FALSE(view->disposed());
            EXPECT_FALSE(platform::ProtectedStore::has(OkMobile::STORED_SIGN_IN));
            continue;
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].ok, outcome == "ok");
        if (outcome != "ok") {
            EXPECT_EQ(results[0].error, outcome);
        }
        EXPECT_TRUE(view->disposed());
        EXPECT_FALSE(OkMobile::pageRunning());
        if (outcome == "ok") {
            EXPECT_EQ(OkMobile::storedSignIn(), std::make_pair(std::string("T0k+3n"), std::string("S3cr=t")));
        } else {
            EXPECT_FALSE(OkMobile::storedSignIn());
        }
        // Nothing more comes from the page once it has ended.
        view->goTo(redirect + "#" + pair + "&state=" + state);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(OkMobileTest, TheAuthorisePageIsAskedForATokenOnTheRedirectAddress) {
    auto view = std::make_shared<platform::FakeWebView>();
    OkMobile::init("512", KEY, "VALUABLE_ACCESS", view, {});
    const auto opened = platform::Url::parse(view->loaded().at(0));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->samePage(*platform::Url::parse(OkMobile::authorizeAddress)));
    auto vars = platform::Url::variables(opened->query);
    // Erasing proves that the state was there and removes the one value that differs between runs,
    // so the rest can be compared exactly.
    EXPECT_EQ(vars.erase("state"), 1u);
    EXPECT_EQ(vars, (std::map<std::string, std::string>{{"client_id", "512"},
                                                        {"layout", "m"},
                                                        {"redirect_uri", OkMobile::redirectAddress},
                                                        {"response_type", "token"},
                                                        {"scope", "VALUABLE_ACCESS"}}));
    // A second page flow takes the place of the first, whose view goes.
    auto second = std::make_shared<platform::FakeWebView>();
    OkMobile::init("512", KEY, "VALUABLE_ACCESS", second, {});
    EXPECT_TRUE(view->disposed());
    // With a state of its own for each flow, a late redirect meant for the first page cannot end
    // the second.
    EXPECT_NE(platform::Url::variables(platform::Url::parse(second->loaded().at(0))->query).at("state"),
              platform::Url::variables(opened->query).at("state"));
}
