#include "net/social/BaseSNButton.h"

#include <utility>

#include "AppLog.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/loaders/SimpleLoaderView.h"
#include "UI/window/MessageWindow.h"
#include "managers/Fonts.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "net/LocalConnection.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "platform/net/Reachability.h"

BaseSNButton::BaseSNButton(std::string type, const std::string& label, OnSignedIn onSignedIn,
                           const std::optional<Skin>& skin, std::string hint, std::string clickSound)
    : BaseButton(label, {}, skin ? skin : std::optional<Skin>(Skin{type}), std::move(hint),
                 std::move(clickSound)),
      _type(std::move(type)),
      _onSignedIn(std::move(onSignedIn)) {
    if (labelField()) setLabelFormat({.font = std::string(Fonts::HELVETICA_FONT)});
}

void BaseSNButton::setProbeFactory(ProbeFactory factory) {
    _probeFactory = std::move(factory);
}

std::unique_ptr<platform::Reachability> BaseSNButton::newProbe() {
    if (_probeFactory) return _probeFactory();
    return std::make_unique<platform::HttpReachability>(probeAddress);
}

void BaseSNButton::startSignIn(bool silent) {
    if (_probe) _probe->stop();
    SimpleLoaderView::show(SN_LOGIN);
    _probing = true;
    _probe = newProbe();
    _probe->start(_life.guard([this, silent](bool reachable) {
        // Only the first report counts; the probe itself lives on until the next start.
        _probe->stop();
        _probing = false;
        onStatus(reachable, silent);
    }));
}

void BaseSNButton::onStatus(bool reachable, bool silent) {
    if (!reachable) {
        AppLog::tr("[BaseSNButton] connect ::", _type, ":: the internet cannot be reached");
        SimpleLoaderView::hide(SN_LOGIN);
        if (!silent) {
            MessageWindow::show(Language::getString("internet_connect_message"),
                                _life.guard([this] { startSignIn(false); }),
                                Language::getString("internet_connect_restart"),
                                Language::getString("have_not_internet_title"));
        }
        return;
    }
    // A code without a connector (a damaged store) would sign in through whatever connector is left.
    const bool known = _type == SNConnection::PLATFORM_FB || _type == SNConnection::PLATFORM_OK ||
                       _type == SNConnection::PLATFORM_VK;
    if (known) SNConnection::create(_type);
    const auto api = known ? SNConnection::snApi() : nullptr;
    if (!api) {
        AppLog::tr("[BaseSNButton] connect ::", _type, ":: no connector");
        SimpleLoaderView::hide(SN_LOGIN);
        SNConnection::create(SNConnection::PLATFORM_NO);
        return;
    }
    // The sign-in outlives the button: a panel closed meanwhile must not stop the player's sign-in.
    const std::string type = _type;
    auto onLoaded = [type, onSignedIn = _onSignedIn] {
        if (onSignedIn) onSignedIn(type);
        User::dispatch(UserEvent::SOCIAL_CONNECT);
    };
    auto onStartLoading = [] {
        Friends::reset();
        LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK, SNConnection::platform());
        LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT, false);
        InGameLoaderAnimation::show();
        SimpleLoaderView::hide(SN_LOGIN);
    };
    auto onError = [] {
        SimpleLoaderView::hide(SN_LOGIN);
        InGameLoaderAnimation::hide();
        SNConnection::create(SNConnection::PLATFORM_NO);
    };
    api->connect(onLoaded, onStartLoading, onError);
}

void BaseSNButton::onDispose() {
    // A button that goes while its probe runs (its window closed by the back key) takes its veil
    // along: no report will come to take it down. A sign-in under way is its connector's to end.
    if (std::exchange(_probing, false)) SimpleLoaderView::hide(SN_LOGIN);
    if (_probe) _probe->stop();
    _probe.reset();
    _life.revoke();
    BaseButton::onDispose();
}
