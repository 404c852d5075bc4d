#include "UI/panels/SocialConnectPanel.h"

#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/loaders/SimpleLoaderView.h"
#include "UI/panels/LoggedSocialConnectPanel.h"
#include "UI/window/MessageWindow.h"
#include "managers/Friends.h"
#include "net/Connection.h"
#include "net/LocalConnection.h"
#include "net/social/BaseSNButton.h"
#include "net/social/PlayerShell.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "platform/net/Reachability.h"
#include "platform/standins/UrlOpener.h"
#include "platform/standins/vk/ScriptedVkSdk.h"
#include "support/WindowFixture.h"

using nlohmann::json;

namespace {
// Answers the reachability question with what the test says, on the next runtime turn.
struct FakeProbe : platform::Reachability {
    explicit FakeProbe(bool reachable, int* starts) : reachable(reachable), starts(starts) {}
    void start(OnStatus onStatus) override {
        ++*starts;
        // The answer comes from a timer even though the delay is 0, so start returns first and a
        // test can act while the probe is still running. The callback reads members of this
        // object, which is why it is guarded by the life token.
        platform::Clocks::runtime().afterMs(0, life.guard([this, onStatus] {
            if (!stopped && onStatus) onStatus(reachable);
        }));
    }
    // The timer is not cancelled; the flag is read when it fires, and the answer is dropped then.
    void stop() override { stopped = true; }
    bool reachable;
    // Points at the fixture's counter, because the button owns the probe and the test has no hold
    // on it.
    int* starts;
    bool stopped = false;
    platform::LifeToken life;
};
}  // namespace

class SocialConnectPanelTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Keeps what the tests store in memory, apart from any saved settings.
        LocalConnection::openInMemory();
        SNConnection::reset();
        Friends::reset();
        for (const char* t : {"fb", "vk", "ok"}) picture(t, 200, 50, 0x3050a0);
        Language::init({{"btn_ok", "OK"},
                        {"btn_cancel", "Cancel"},
                        {"have_not_internet_title", "Warning"},
                        {"internet_connect_message", "Check your internet connection before enter"},
                        {"internet_connect_restart", "Refresh"},
                        {"sn_connecting_fb", "Facebook"},
                        {"sn_connecting_vk", "VK"},
                        {"sn_connecting_ok", "OK.ru"}});
        // Of the two friends, 1 already has the app and 2 does not, so a sign-in should leave one
        // app friend and one who can be invited.
        vk = std::make_shared<platform::ScriptedVkSdk>(
            json{{"profile",
                  {{"id", 77}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"photo_100", "http://p/77"}}},
                 {"app_friends", {1}},
                 {"friends", {{{"id", 1}}, {{"id", 2}}}}});
        platform::VkSdk::setInstance(vk);
        // The fixture's flag is read whenever a probe is made, so a test that changes it affects
        // the next attempt and not one already under way.
        BaseSNButton::setProbeFactory([this] { return std::make_unique<FakeProbe>(reachable, &probes); });
        me = std::make_unique<User>();
        auto s = std::make_shared<PlayerShell>();
        // The shell only borrows the user, which the fixture owns; TearDown takes the shell away
        // before the fixture's members are destroyed.
        s->me = me.get();
        Connection::setShell(s);
        subs.push_back(
            User::dispatcher().add(UserEvent::SOCIAL_CONNECT, [this](const UserEvent&) { ++connects; }));
    }
    void TearDown() override {
        // The listeners capture the fixture, so they go first, before the resets below.
        subs.clear();
        User::dispatcher().clear();
        SimpleLoaderView::reset();
        InGameLoaderAnimation::reset();
        BaseSNButton::setProbeFactory({});
        SNConnection::reset();
        SNConnection::setLoginListenerArm({});
        Friends::reset();
        platform::VkSdk::setInstance(nullptr);
        platform::UrlOpener::reset();
        Connection::setShell(nullptr);
        LocalConnection::reset();
        WindowFixture::TearDown();
    }

    SocialConnectPanel* addPanel() {
        return stage().addChild(std::make_unique<SocialConnectPanel>([this] { ++panelCallbacks; }));
    }
    static std::vector<std::string> types(const SocialConnectPanel* p) {
        std::vector<std::string> out;
        for (const BaseSNButton* b : p->buttons()) out.push_back(b->type());
        return out;
    }
    // Steps one millisecond at a time, so that a chain in which each timer is set by the one
    // before can play out in order.
    void run(int ms = 50) {
        for (int i = 0; i < ms; ++i) d().stepMs(1);
    }
    BaseSNButton* vkButton(SocialConnectPanel* p) {
        for (BaseSNButton* b : p->buttons())
            if (b->type() == "vk") return b;
        return nullptr;
    }

    std::shared_ptr<platform::ScriptedVkSdk> vk;
    std::unique_ptr<User> me;
    bool reachable = true;
    int probes = 0, connects = 0, panelCallbacks = 0;
    std::vector<platform::Subscription> subs;
};

// A stored "vk" or "ok" leaves just that network's button. "no", null and the unknown "xx" each
// bring all three.
TEST_F(SocialConnectPanelTest, TheStoredNetworkDecidesTheButtons) {
    struct Case {
        json sn;
        std::vector<std::string> buttons;
    };
    for (const Case& t : {Case{"vk", {"vk"}}, Case{"ok", {"ok"}}, Case{"no", {"fb", "vk", "ok"}},
                          Case{nullptr, {"fb", "vk", "ok"}}, Case{"xx", {"fb", "vk", "ok"}}}) {
        SCOPED_TRACE(t.sn.dump());
        LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK, t.sn);
        // The same in every case, so only the stored name can change the set of buttons.
        LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT, true);
        auto* panel = addPanel();
        EXPECT_EQ(types(panel), t.buttons);
        EXPECT_FLOAT_EQ(panel->scaleX(), 0.7f);
        // Top to bottom, each labelled for its network.
        for (size_t i = 1; i < panel->buttons().size(); ++i)
            EXPECT_GT(panel->buttons()[i]->y(), panel->buttons()[i - 1]->y());
        // For the three-button cases the first is "fb", so the key is "sn_connecting_fb" and the
        // label "Facebook".
        EXPECT_EQ(panel->buttons()[0]->labelField()->text(),
                  Language::getString("sn_connecting_" + t.buttons[0]));
        panel->destroyPanel();
    }
}

TEST_F(SocialConnectPanelTest, ATapOfflineOffersARefreshThatProbesAgain) {
    reachable = false;
    auto* panel = addPanel();
    d().tap(vkButton(panel));
    run();
    EXPECT_EQ(probes, 1);
    EXPECT_FALSE(SimpleLoaderView::isShown());
    auto* window = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->message()->text(), "Check your internet connection before enter");
    EXPECT_EQ(window->okButton()->labelField()->text(), "Refresh");
    EXPECT_NE(window->cancelButton(), nullptr);
    EXPECT_TRUE(SNConnection::platform().empty());  // no sign-in started

    reachable = true;
    run(600);  // the window has slid in
    // Refresh runs the whole attempt again: a second probe is made, this time it finds the
    // network, and the sign-in goes through to the callback of the panel first tapped.
    d().tap(window->okButton());
    run(1000);
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(panelCallbacks, 1);
}

TEST_F(SocialConnectPanelTest, TheSilentSignInOfflineShowsNothing) {
    reachable = false;
    BaseSNButton button("vk");
    // Called directly and not through a tap, this is the silent way in. It raises the same veil,
    // but an unreachable network must end it without a message window.
    button.tryToConnect();
    EXPECT_TRUE(SimpleLoaderView::isShown());
    run();
    EXPECT_FALSE(SimpleLoaderView::isShown());
    EXPECT_EQ(WindowHelper::getActiveWindow(), nullptr);
    EXPECT_TRUE(SNConnection::platform().empty());
    EXPECT_EQ(connects, 0);
}

TEST_F(SocialConnectPanelTest, APanelClosedWhileTheProbeRunsLeavesNoVeilBehind) {
    // The back key closes the sign-in window even while the veil is up.
    auto* panel = addPanel();
    vkButton(panel)->tryToConnect();
    ASSERT_TRUE(SimpleLoaderView::isShown());
    // The probe's answer is still due at this point. Closing the panel has to take the veil down
    // and also keep that answer from starting a sign-in.
    panel->destroyPanel();
    run();
    EXPECT_FALSE(SimpleLoaderView::isShown());
    EXPECT_TRUE(SNConnection::platform().empty());  // no sign-in started
    EXPECT_EQ(connects, 0);

    // Once the connector has the sign-in, it is the connector's to end: closing the panel does not
    // stop it.
    panel = addPanel();
    vkButton(panel)->tryToConnect();
    platform::Clocks::runtime().advanceMs(1);  // the probe's answer: the sign-in begins
    ASSERT_EQ(SNConnection::platform(), "vk");
    panel->destroyPanel();
    run(1000);
    EXPECT_EQ(connects, 1);
    EXPECT_FALSE(SimpleLoaderView::isShown());
}

TEST_F(SocialConnectPanelTest, ASignInStoresTheNetworkAndAnnouncesItself) {
    // Set beforehand, so that finding it false afterwards shows that the sign-in cleared it.
    LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT, true);
    auto* panel = addPanel();
    d().tap(vkButton(panel));
    run(1000);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK), "vk");
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT), false);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(panelCallbacks, 1);
    EXPECT_TRUE(SNConnection::loggined());
    // The profile gives the id as the number 77; the user holds it as text.
    EXPECT_EQ(me->userId(), "77");
    EXPECT_EQ(Friends::appTmpFriendIds()->size(), 1u);
    EXPECT_EQ(Friends::invitableFriends().size(), 1u);
    EXPECT_FALSE(SimpleLoaderView::isShown());
    EXPECT_NE(InGameLoaderAnimation::registered(), nullptr);  // until the start-up chain takes it down
}

TEST_F(SocialConnectPanelTest, AFailedSignInLeavesNoNetworkAndStoresNothing) {
    // Case 0 has no SDK object at all, and case 1 has one that refuses the authorization. Both
    // must end in the same state, and since storage is shared by the two passes, neither may write
    // the network's name.
    for (int how : {0, 1}) {
        SCOPED_TRACE(how);
        if (how == 0) platform::VkSdk::setInstance(nullptr);  // a device without the VK layer
        if (how == 1) {
            vk = std::make_shared<platform::ScriptedVkSdk>();
            vk->queueAuthorizeResult(platform::VkSdk::EventKind::AccessDenied);
            platform::VkSdk::setInstance(vk);
        }
        auto* panel = addPanel();
        d().tap(vkButton(panel));
        run(1000);
        EXPECT_TRUE(SNConnection::isNO());
        EXPECT_FALSE(SNConnection::loggined());
        EXPECT_TRUE(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK).is_null());
        EXPECT_FALSE(SimpleLoaderView::isShown());
        EXPECT_EQ(connects, 0);
        EXPECT_EQ(panelCallbacks, 0);
        panel->destroyPanel();
    }
}

TEST_F(SocialConnectPanelTest, SignOutClearsTheConnectorFriendsAndPhotoAndListensAgainOnce) {
    int arms = 0;
    // Counts how often the login listener is armed, which sign-out must do exactly once.
    SNConnection::setLoginListenerArm([&] { ++arms; });
    BaseSNButton button("vk");
    button.tryToConnect();
    run(1000);
    ASSERT_TRUE(SNConnection::loggined());
    // A window left open on purpose: the sign-out must close it, as the count of 0 at the end
    // checks.
    WindowHelper::show<MessageWindow>({{"msg", std::string("open")}});
    run(1000);

    auto* logged = stage().addChild(std::make_unique<LoggedSocialConnectPanel>());
    EXPECT_EQ(logged->name()->text(), "Ann Lee");
    d().tap(logged->logoutButton());
    run(1000);
    EXPECT_EQ(SNConnection::snApi(), nullptr);
    EXPECT_TRUE(SNConnection::isNO());
    EXPECT_EQ(vk->logoutCount(), 1);
    EXPECT_EQ(arms, 1);
    EXPECT_TRUE(Friends::invitableFriends().empty());
    // Only the photo is cleared from the user; the id stays as it was.
    EXPECT_EQ(me->photoSmall(), "");
    EXPECT_EQ(me->userId(), "77");
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT), true);
    // The network's name outlives the sign-out, with the logged-out flag beside it. A sign-in
    // panel opened later would therefore offer the VK button alone.
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK), "vk");
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
}

TEST_F(SocialConnectPanelTest, CommunityOpensTheNetworksPageInTheBrowser) {
    // Turns on recording, so that the address the button opens can be compared.
    platform::UrlOpener::record();
    BaseSNButton button("vk");
    button.tryToConnect();
    run(1000);
    auto* logged = stage().addChild(std::make_unique<LoggedSocialConnectPanel>());
    d().tap(logged->communityButton());
    EXPECT_EQ(platform::UrlOpener::recorded(), std::vector<std::string>{"https://vk.com/quorva_len"});
    // A file address, a script address and one with a line break in it must each be turned down
    // and leave no record, so the count stays at the one page opened above.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a\n-x"})
        EXPECT_FALSE(platform::UrlOpener::open(bad)) << bad;
    EXPECT_EQ(platform::UrlOpener::recorded().size(), 1u);
}
