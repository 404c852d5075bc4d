#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "net/social/ISNConnection.h"
#include "net/social/utils/OkMobile.h"
#include "platform/core/Calls.h"
#include "platform/display/Borrowed.h"

class WebPageLayer;

// The OK connector. A sign-in uses the stored pair when there is one, else the network's sign-in page
// in a web-page layer; then the player's profile, the friends who play and every other friend, their
// profiles asked for in batches of a hundred, all through signed REST calls (OkMobile).
//
// A stored pair that the network refuses at the first call is dropped and the page is shown, once.
// Signing out forgets the stored pair, so a signed-out player is not signed in again without the page.
class OKConnection : public ISNConnection {
  public:
    static constexpr size_t BATCH = 100;
    static constexpr const char* SCOPE = "VALUABLE_ACCESS";
    static constexpr const char* PROFILE_FIELDS =
        "uid, first_name, gender, age, locale, url_profile, last_name, pic_1";
    static constexpr const char* INVITE_DEVICES = "ANDROID";

    // Settings.
    static inline std::string appId = "1248000064";
    static inline std::string appKey = "CBAHGJFLEBABABABA";  // the application's public key on OK
    static inline std::string groupId = "53328766386329";
    static inline std::string storePage = "https://play.google.com/store/apps/details?id=air.quorva.len";

    OKConnection() = default;
    ~OKConnection() override;

    void connect(Callback onLoaded, Callback onStartLoading, Callback onError) override;
    void sendRequest(const std::string& message, const IdList& ids, const std::string& type = "invite",
                     OnAnswer onOk = {}, OnAnswer onFail = {}, Callback onCancel = {}) override;
    void sendNoticeOnWall(const nlohmann::json& message, const std::string& picture, OnAnswer onOk = {},
                          OnAnswer onFail = {}, Callback onCancel = {}) override;
    std::string groupID() const override { return groupId; }
    bool isLoaded() const override { return _loaded; }
    void logout(Callback callback) override;

    bool signingIn() const { return _signingIn; }
    // The sign-in page's layer while it is up.
    WebPageLayer* layer() const { return _layer.get(); }
    // The text of a wall post.
    static std::string wallText(const std::string& name);

  private:
    void showPage();
    void onPage(const OkMobile::PageResult& result);
    void loadProfile();
    void onProfile(const nlohmann::json& answer);
    void loadAppFriends();
    void loadInvitableFriends();
    // The profiles of ids[from..], a hundred at a time, reported as friends who play or as friends to
    // invite; the next phase follows the last batch.
    void loadProfiles(std::vector<std::string> ids, size_t from, bool appFriends);
    void finish();
    void fail(const std::string& why);
    void removeLayer();
    void call(const std::string& method, OkMobile::Params params, OkMobile::Callback onAnswer);

    Callback _onLoaded, _onStartLoading, _onError;
    bool _signingIn = false;
    bool _loaded = false;
    bool _onStoredPair = false;  // this sign-in runs on the pair stored by an earlier one
    platform::Borrowed<WebPageLayer> _layer;
    platform::LifeToken _life;
};
