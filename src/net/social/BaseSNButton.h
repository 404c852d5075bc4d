#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UI/elements/BaseButton.h"
#include "platform/core/Calls.h"
#include "platform/net/Reachability.h"

// The sign-in button of one social network. A tap, or tryToConnect without a tap, first checks that
// the internet can be reached, then signs in through that network's connector; a finished sign-in
// calls the button's callback with the network code and fires "social_connect". Offline a tap says
// so with a retry; the silent form says nothing.
class BaseSNButton : public BaseButton {
  public:
    using OnSignedIn = std::function<void(const std::string& type)>;
    using ProbeFactory = std::function<std::unique_ptr<platform::Reachability>()>;

    static constexpr const char* SN_LOGIN = "sn_login";
    // Setting: the address the reachability check asks.
    static inline std::string probeAddress = "https://www.example.com/";

    // No skin means the texture named like the network.
    explicit BaseSNButton(std::string type, const std::string& label = "", OnSignedIn onSignedIn = {},
                          const std::optional<Skin>& skin = std::nullopt, std::string hint = "",
                          std::string clickSound = DEFAULT_CLICK_SOUND);

    const std::string& type() const { return _type; }
    void tryToConnect() { startSignIn(true); }

    static void setProbeFactory(ProbeFactory factory);  // empty restores the HTTP check
    static std::unique_ptr<platform::Reachability> newProbe();

    const char* typeName() const override { return "BaseSNButton"; }

  protected:
    void onCallback() override { startSignIn(false); }
    void onDispose() override;

  private:
    void startSignIn(bool silent);
    void onStatus(bool reachable, bool silent);

    std::string _type;
    OnSignedIn _onSignedIn;
    std::unique_ptr<platform::Reachability> _probe;
    bool _probing = false;  // the probe has not reported yet: the "sn_login" veil is this button's
    platform::LifeToken _life;
    static inline ProbeFactory _probeFactory;
};
