#include "PreloaderEvent.h"
#include "UI/Menu.h"
#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "net/social/BaseSNButton.h"
#include "platform/assets/DecodeAhead.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "support/GameFixture.h"

class LoadingScreenTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
};

// A pack without graphics folders, with atlas descriptions whose pictures are gone and without its
// main sound bank still loads to the menu; what is missing is logged and stays missing.
TEST_F(LoadingScreenTest, MissingGraphicsAndASoundBankStillReachTheMenu) {
    makeApp({"lang", "settings", "embedded", "xml_atlases", "sounds/sounds_en.bank"});
    start(app.path());
    std::string lastText;
    auto sub = Atlases::instance().events().add(PreloaderEvent::PRELOADER_CHANGE, [&](const PreloaderEvent&) {
        lastText = LoadingScreen::instance()->percentText()->text();
    });
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    EXPECT_EQ(lastText, "Loading: 100%");
    EXPECT_TRUE(logHas("sounds/sounds_main.bank is missing or broken")) << AppLog::text();
    EXPECT_TRUE(Menu::instance());
    EXPECT_FALSE(Atlases::getTexture("btn_green_normal"));
    EXPECT_EQ(Language::getString("loadingTF"), "Loading:");
}

// The pictures decoded while the window opens are the ones the menu's first frame shows, upright or
// wide: it takes them all, and none is left decoded in memory for nobody.
class DecodeAheadTest : public LoadingScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DecodeAheadTest, TheMenusFirstFrameTakesEveryPictureDecodedAhead) {
    const bool wide = GetParam();
    makeApp({"lang", "settings", "embedded", "atlases", "xml_atlases", "fnt"});
    platform::Files::setAppDir(app.path());
    LoadingScreen::decodeAhead(wide);
    EXPECT_EQ(platform::DecodeAhead::waiting(), 2u) << "the background and the buttons' page";
    start(app.path(), wide ? 960 : 640, wide ? 640 : 960);
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    driver->app().render();  // the menu's first frame
    EXPECT_EQ(platform::DecodeAhead::waiting(), 0u);
    platform::DecodeAhead::reset();
}

INSTANTIATE_TEST_SUITE_P(Shapes, DecodeAheadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Wide" : "Upright";
                         });

// The stored network signs in silently once the menu is up, but only a network the game knows, and
// only when the player did not sign out.
struct SignInCase {
    nlohmann::json sn;
    nlohmann::json loggedOut;
    const char* expected;  // the silent button's network, or "" for none
};
void PrintTo(const SignInCase& c, std::ostream* os) {
    *os << c.sn.dump() << "/" << c.loggedOut.dump();
}

class SilentSignInTest : public LoadingScreenTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SilentSignInTest, OnlyAKnownNetworkOfAPlayerWhoDidNotSignOut) {
    const SignInCase& c = GetParam();
    if (!c.sn.is_null()) LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK, c.sn);
    if (!c.loggedOut.is_null())
        LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT, c.loggedOut);
    bootSmall();
    BaseSNButton* button = LoadingScreen::silentSignIn();
    if (*c.expected) {
        ASSERT_TRUE(button);
        EXPECT_EQ(button->type(), c.expected);
        EXPECT_FALSE(button->parent());
    } else {
        EXPECT_FALSE(button);
    }
    // Whatever came of it, the player is left on the menu without a veil.
    EXPECT_TRUE(view().isScreenMenu());
    EXPECT_FALSE(SimpleLoaderView::isShown());
}

INSTANTIATE_TEST_SUITE_P(Stored, SilentSignInTest,
                         ::testing::Values(SignInCase{"vk", nullptr, "vk"}, SignInCase{"ok", false, "ok"},
                                           SignInCase{"fb", false, "fb"}, SignInCase{"vk", true, ""},
                                           SignInCase{"no", false, ""}, SignInCase{"", false, ""},
                                           SignInCase{nullptr, nullptr, ""}, SignInCase{"xx", false, ""},
                                           SignInCase{"VK", false, ""}, SignInCase{7, false, ""}));

// Turning the device while loading reads and puts up the other background and moves the emblem, the
// percentage and the version; the load goes on to the menu.
TEST_F(LoadingScreenTest, ARotationDuringLoadingRelaysItOut) {
    start(pack());
    // The pack may load within one frame, so the screen is checked and turned from inside its first
    // report of progress, while the load is surely under way.
    bool checked = false;
    auto progress =
        Atlases::instance().events().add(PreloaderEvent::PRELOADER_CHANGE, [&](const PreloaderEvent&) {
            LoadingScreen* s = LoadingScreen::instance();
            if (checked || !s || !s->percentText()) return;
            checked = true;
            EXPECT_EQ(s->background()->texture().width(),
                      Atlases::getTexture(MainView::PRELOADER_BG_PORTRAIT).width());
            // Covering 640 x 960, 900 x 1600 is scaled by 640 / 900 to 640 x 1137.8; the offset -177.8 is cut
            // to -177 and halved rounding down.
            EXPECT_FLOAT_EQ(s->background()->scaleX(), 640.f / 900.f);
            EXPECT_FLOAT_EQ(s->background()->x(), 0);
            EXPECT_FLOAT_EQ(s->background()->y(), -89);
            EXPECT_FLOAT_EQ(s->emblem()->height(), 512);
            EXPECT_FLOAT_EQ(s->percentText()->y(), 480 + 256);
            // The wide picture is not read before the device turns: decoding both slowed the start.
            EXPECT_FALSE(Atlases::getTexture(MainView::PRELOADER_BG_LANDSCAPE));

            driver->rotate();
            EXPECT_EQ(s->background()->texture().width(),
                      Atlases::getTexture(MainView::PRELOADER_BG_LANDSCAPE).width());
            EXPECT_GE(s->background()->width(), 960);
            EXPECT_GE(s->background()->height(), 640);
            EXPECT_FLOAT_EQ(s->emblem()->x(), 480);
            EXPECT_FLOAT_EQ(s->emblem()->y(), 320);
            EXPECT_FLOAT_EQ(s->percentText()->x(), 480);
            EXPECT_FLOAT_EQ(s->versionText()->x() + s->versionText()->width() + 5, 960);
            EXPECT_FLOAT_EQ(s->versionText()->y() + s->versionText()->height(), 640);
        });
    EXPECT_TRUE(reachMenu());
    EXPECT_TRUE(checked);
}

// The emblem stays where it stood, at its size, when the loading screen gives way to the menu, on
// screens upright and wide and of an odd width.
class EmblemPlaceTest : public LoadingScreenTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(EmblemPlaceTest, TheEmblemKeepsItsPlaceOnTheMenu) {
    start(pack(), GetParam().first, GetParam().second);
    std::optional<platform::Rect> loading;
    auto progress =
        Atlases::instance().events().add(PreloaderEvent::PRELOADER_CHANGE, [&](const PreloaderEvent&) {
            LoadingScreen* s = LoadingScreen::instance();
            if (!loading && s && s->emblem()) loading = s->emblem()->bounds(nullptr);
        });
    ASSERT_TRUE(reachMenu());
    ASSERT_TRUE(loading);
    const platform::Rect menu = Menu::instance()->emblem()->bounds(nullptr);
    EXPECT_FLOAT_EQ(menu.x, loading->x);
    EXPECT_FLOAT_EQ(menu.y, loading->y);
    EXPECT_FLOAT_EQ(menu.width, loading->width);
    EXPECT_FLOAT_EQ(menu.height, loading->height);
}

INSTANTIATE_TEST_SUITE_P(Screens, EmblemPlaceTest,
                         ::testing::Values(std::pair{640, 960}, std::pair{960, 640}, std::pair{405, 720}));
