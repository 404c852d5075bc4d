/*
 * Drives the booted menu with taps and stepped time, then checks the result on live display
 * objects: layout, the pulse of the play button, the single-menu rule and the switch of language.
 * A test boots first, since the menu, lobby, windows and language are then reached through static
 * accessors that share one running game. Time moves through the driver, so an animation, a closing
 * window or a change of screen needs frames stepped before its end state is read. Pointers to
 * screens and windows are kept across a switch to tell an object updated in place from one built
 * anew.
 */
#include "UI/Menu.h"

#include <cmath>
#include <tuple>

#include "UI/Lobby.h"
#include "UI/elements/BaseLNGButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/panels/LanguageChangePanel.h"
#include "UI/panels/MapsPreviewPanel.h"
#include "UI/panels/SettingsPanel.h"
#include "UI/window/ActionWindow.h"
#include "UI/window/LanguageChangeWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "platform/core/Error.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "support/MenuFixture.h"

namespace {

using MenuTest = MenuFixture;

struct Size {
    int w, h;
};

}  // namespace

TEST_F(MenuTest, CoversTheScreenInBothOrientations) {
    for (const Size s : {Size{640, 960}, Size{960, 640}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        bootPack(s.w, s.h);
        Menu* menu = Menu::instance();
        ASSERT_TRUE(menu && menu->background() && menu->emblem());
        // The backdrop follows the longer side: 960x640 takes the landscape picture, 640x960 the
        // portrait one.
        const char* bgName = s.w > s.h ? MainView::PRELOADER_BG_LANDSCAPE : MainView::PRELOADER_BG_PORTRAIT;
        EXPECT_TRUE(menu->background()->texture().sameBase(Atlases::getTexture(bgName)));
        const platform::Rect bg = menu->background()->bounds(nullptr);
        // The picture may overhang the screen but must leave no gap; the right and bottom edges
        // are allowed one pixel for rounding.
        EXPECT_LE(bg.x, 0);
        EXPECT_LE(bg.y, 0);
        EXPECT_GE(bg.x + bg.width, float(s.w) - 1);
        EXPECT_GE(bg.y + bg.height, float(s.h) - 1);
        // Index 0 is drawn first, so the backdrop stays behind the emblem and the buttons.
        EXPECT_EQ(menu->childIndex(menu->background()), 0);

        // Sizes are fractions of the shorter side, which is 640 in both orientations: the emblem
        // is 0.8 * 640 = 512 high, the play button 224 wide and the gear 108.8 wide. Turning the
        // screen must not change them.
        EXPECT_NEAR(menu->emblem()->bounds(nullptr).height, 0.8f * 640, 1);
        // The width is worked out from the base scale, because the pulse keeps changing the
        // button's current scale and its bounds with it.
        EXPECT_NEAR(menu->playButton()->baseScale() * menu->playButton()->upTexture().width(), 0.35f * 640,
                    0.5f);
        EXPECT_EQ(driver->centreOf(menu->playButton()), (platform::Point{float(s.w / 2), float(s.h / 2)}));

        SettingsPanel* settings = menu->settings();
        ASSERT_TRUE(settings);
        const platform::Rect gear = settings->gear()->bounds(nullptr);
        EXPECT_NEAR(gear.width, 0.17f * 640, 0.5f);
        EXPECT_NEAR(gear.x, 0, 0.5f);
        // The gear touches the left edge and ends two pixels above the bottom, at 958 on a screen
        // 960 high; the social button keeps the same two pixels from the right and the bottom.
        EXPECT_NEAR(gear.y + gear.height, float(s.h) - 2, 0.5f);
        const platform::Rect social = menu->socialButton()->bounds(nullptr);
        EXPECT_NEAR(social.x + social.width, float(s.w) - 2, 0.5f);
        EXPECT_NEAR(social.y + social.height, float(s.h) - 2, 0.5f);
        EXPECT_FLOAT_EQ(menu->socialButton()->scaleX(), settings->scaleX());
        EXPECT_TRUE(driver->find("playNow") && driver->find("socialButton") && driver->find("settingsGear"));
        snapshot("menu", s.w, s.h);

        driver->tap(settings->gear());
        driver->stepMs(400);
        snapshot("menu_settings", s.w, s.h);
        // The next pass boots at another size, so this one must end its game first.
        restart();
    }
}

TEST_F(MenuTest, PlayNowPulsesASecondEachWayAroundItsWidth) {
    bootPack();
    auto* button = driver->stage().addChild(std::make_unique<PlayNowButton>(std::function<void()>{}, 242));
    // The scale that brings the texture to the asked width of 242: a texture 484 wide would give
    // 0.5, and the pulse would then swing between 0.45 and 0.55.
    const float f = 242 / button->upTexture().width();
    EXPECT_FLOAT_EQ(button->baseScale(), f);
    EXPECT_FLOAT_EQ(button->scaleX(), f);
    // The pivot is in the texture's unscaled units; at its middle, the button grows and shrinks
    // around its centre instead of its corner.
    EXPECT_FLOAT_EQ(button->pivotX(), button->upTexture().width() / 2);
    EXPECT_FLOAT_EQ(button->pivotY(), button->upTexture().height() / 2);
    // Each half ends on its mark, the way back taking over the time left over, for as long as it lives.
    for (const float mark : {f - 0.05f, f + 0.05f, f - 0.05f, f + 0.05f}) {
        driver->stepMs(1000);
        EXPECT_NEAR(button->scaleX(), mark, 1e-3);
        EXPECT_NEAR(button->scaleY(), mark, 1e-3);
    }
    // Counted while the pulse still runs, so that exactly one animation fewer afterwards shows the
    // button's own has gone and the others were left alone.
    const size_t running = driver->juggler().size();
    button->destroyButton();
    driver->stepFrames(1);
    EXPECT_EQ(driver->juggler().size(), running - 1) << "the pulse ends with the button";
}

TEST_F(MenuTest, ASecondMenuIsRefusedAndTheSocialButtonOpensTheSignInWindow) {
    bootPack();
    Menu* menu = Menu::instance();
    try {
        Menu second;
        // Reached when the constructor does not throw. ADD_FAILURE records the failure without
        // leaving the test, so the checks below still run.
        ADD_FAILURE() << "a second menu was built";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), Menu::ERROR_SECOND_INSTANCE);
    }
    // The refused attempt must not clear or replace the registered menu.
    EXPECT_EQ(Menu::instance(), menu);

    // The buy-for-coins button on the real pictures, for the eye.
    for (const auto& [price, label, y] : {std::tuple{0, "", 300.f}, std::tuple{25, "buy_for", 400.f}}) {
        auto* buy = driver->stage().addChild(std::make_unique<BuyForCoinsMiddleButton>(
            price, *label ? Language::getString(label) : std::string()));
        buy->setPosition(200, y);
    }
    driver->stepFrames(1);
    snapshot("buy_for_coins", 640, 960);

    ActionWindow::checkAction();
    EXPECT_EQ(WindowHelper::countShownWindows(), 0) << "the promotion hook opens nothing";

    driver->tap(driver->find("socialButton"));
    // The cast gives null both when no window is active and when another kind is, so one assertion
    // covers the two.
    auto* window = dynamic_cast<SocialConnectWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title()->text(), Language::getString("connect_to_sn"));
}

// Picking the other flag, with a window open over the lobby: every window closes, the choice is
// stored, the spoken sounds of the language are asked for, and the screen's texts and every window
// opened afterwards read the new language. The current flag takes no touch.
TEST_F(MenuTest, PickingTheOtherFlagSwitchesTextsAndSoundsAtOnce) {
    bootPack();
    toLobby();
    MessageWindow::show("over the lobby");
    auto* before = WindowHelper::getActiveWindow();
    driver->stepFrames(30);
    Lobby* lobby = Lobby::instance();
    SettingsPanel* settings = lobby->settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->langButton()->labelField()->text(), "Eng");
    // The open window takes every touch, so the language window comes the way a window's own
    // button would open it.
    settings->onLang();
    auto* window = dynamic_cast<LanguageChangeWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title()->text(), "Language");
    driver->stepFrames(30);
    snapshot("language_window", 640, 960);

    const auto& flags = window->panel()->flags();
    // Fatal on a mismatch, because the lines below index both flags.
    ASSERT_EQ(flags.size(), 2U);
    EXPECT_EQ(flags[0]->type(), "en");
    EXPECT_EQ(flags[1]->type(), "ru");
    EXPECT_LT(flags[0]->x(), flags[1]->x());
    driver->tap(driver->find("flag_en"));
    EXPECT_EQ(Language::lang(), "en");
    EXPECT_FALSE(window->closeRequested());

    driver->tap(driver->find("flag_ru"));
    EXPECT_EQ(Language::lang(), "ru");
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::LOCAL_LANGUAGE), "ru");
    // Both windows are asked about before any more frames are stepped; once the closing has run
    // its course, none is left on show.
    EXPECT_TRUE(window->closeRequested());
    EXPECT_TRUE(before->closeRequested());
    EXPECT_EQ(Language::getString("play"), "Играть");
    // The label changes within the tap itself, with no frame in between.
    EXPECT_EQ(settings->langButton()->labelField()->text(), "Рус");
    EXPECT_EQ(Lobby::instance(), lobby) << "the lobby is not rebuilt";
    // Gives the windows time to finish closing and the sound bank time to arrive.
    driver->stepFrames(40);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_TRUE(MediaLoader::getObject("sounds/sounds_ru.bank"));
    EXPECT_EQ(Lobby::instance()->mapsPreview()->button()->labelField()->text(), "Карты");

    MessageWindow::show("after");
    auto* later = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(later);
    EXPECT_EQ(later->title()->text(), "Внимание");
    EXPECT_EQ(later->okButton()->labelField()->text(), "ОК");
}

// The whole way a player goes: the menu, the gear, the language, Russian, Play Now, the lobby.
TEST_F(MenuTest, FromTheMenuInRussianToTheLobbyInRussian) {
    bootPack();
    Menu* menu = Menu::instance();
    // The English texture is held through the switch as the reference for telling whether an
    // emblem shown later is a different picture.
    const platform::Texture englishEmblem = menu->emblem()->texture();
    const float emblemHeight = menu->emblem()->bounds(nullptr).height;
    driver->tap(driver->find("settingsGear"));
    driver->stepMs(300);
    driver->tap(driver->find("settingsLang"));
    driver->stepFrames(30);
    driver->tap(driver->find("flag_ru"));
    driver->stepFrames(40);
    ASSERT_EQ(Menu::instance(), menu);
    EXPECT_FALSE(menu->emblem()->texture().sameBase(englishEmblem)) << "the emblem of the new language";
    EXPECT_NEAR(menu->emblem()->bounds(nullptr).height, emblemHeight, 0.5f);
    // The backdrop has index 0, so 1 puts the new emblem directly above it and below the buttons;
    // adding it at the end would cover them.
    EXPECT_EQ(menu->childIndex(menu->emblem()), 1) << "in the old emblem's place in the drawing order";
    snapshot("menu_ru", 640, 960);

    // After a loss of the GPU context the new emblem comes back from its picture, not the old one.
    const auto emblemRows = [&] {
        // Copies screen rows 600 to 679, a band through the emblem, at four bytes a pixel. With a
        // width of 640 a row is 2560 bytes, so the band is 80 * 2560 = 204800 bytes.
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(driver->app().painter()->readPixels(rgba, w, h));
        const size_t row = size_t(w) * 4;
        return std::vector<uint8_t>(rgba.begin() + std::ptrdiff_t(600 * row),
                                    rgba.begin() + std::ptrdiff_t(680 * row));
    };
    const auto before = emblemRows();
    driver->app().painter()->loseContext();
    // The screen has to be drawn again after the loss before its pixels can be compared.
    driver->stepFrames(1);
    EXPECT_TRUE(emblemRows() == before);

    driver->tap(driver->find("playNow"));
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 240)) << AppLog::text();
    driver->stepFrames(120);
    EXPECT_EQ(Lobby::instance()->mapsPreview()->button()->labelField()->text(), "Карты");
    EXPECT_EQ(Lobby::instance()->settings()->langButton()->labelField()->text(), "Рус");

    // A menu built later shows the Russian emblem too.
    driver->back();
    ASSERT_TRUE(Menu::instance());
    // Matching the store is not enough alone, as the store could still hold the English picture;
    // the next check rules that out.
    EXPECT_TRUE(
        Menu::instance()->emblem()->texture().sameBase(Atlases::getTexture(MainView::PRELOADER_EMBLEM)));
    EXPECT_FALSE(Menu::instance()->emblem()->texture().sameBase(englishEmblem));
}
