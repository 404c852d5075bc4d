/*
 * Drives the settings strip, the row of buttons that slides out from the gear, in the menu, in the
 * lobby and in a running level. The tests tap through the driver, step the clock by the 300 ms
 * within which a slide ends, and read stripState; a tap during a slide must be ignored. The music
 * and sound choices are followed into LocalConnection and over a restart. The last test reads the
 * strip's direction from where the buttons land on the screen.
 */
#include "UI/panels/SettingsPanel.h"

#include <cmath>

#include "UI/window/ExitLevelWindow.h"
#include "logicGame/MainGame.h"
#include "support/MenuFixture.h"

namespace {

using State = SettingsPanel::StripState;
using SettingsPanelTest = MenuFixture;

// The buttons of the strip, in order.
std::vector<BaseButton*> stripButtons(const SettingsPanel& p) {
    // A button the panel does not have is null and is left out, so the size alone tells a strip
    // with an exit (4) from one without (3).
    std::vector<BaseButton*> all;
    for (BaseButton* b : {p.musicButton(), p.soundButton(), p.langButton(), p.exitButton()})
        if (b) all.push_back(b);
    return all;
}

}  // namespace

TEST_F(SettingsPanelTest, TheGearWaitsForEachSlideAndOnlyTheMenusStripHasNoExit) {
    bootPack();
    SettingsPanel* menuPanel = Menu::instance()->settings();
    EXPECT_EQ(stripButtons(*menuPanel).size(), 3U);
    EXPECT_FALSE(driver->find("settingsExit"));

    // Built like after a hide: the gear waits for that slide too.
    restart();
    start(pack());
    ASSERT_TRUE(reachMenu());
    SettingsPanel* p = Menu::instance()->settings();
    // The panel is read with no further stepping once the menu is reached, so its first slide is
    // still running and the tap below must change nothing.
    EXPECT_EQ(p->stripState(), State::SlidingOut);
    driver->tap(p->gear());
    EXPECT_EQ(p->stripState(), State::SlidingOut);
    driver->stepMs(300);
    EXPECT_EQ(p->stripState(), State::Hidden);
    EXPECT_FALSE(p->strip()->visible());

    driver->tap(p->gear());
    EXPECT_EQ(p->stripState(), State::SlidingIn);
    EXPECT_TRUE(p->strip()->visible());
    EXPECT_EQ(Menu::instance()->childIndex(p), Menu::instance()->numChildren() - 1) << "over its neighbours";
    // Half of the slide. The tap falls in the middle, and the second 150 ms must still be enough
    // to finish, which shows that the tap did not start the slide afresh.
    driver->stepMs(150);
    driver->tap(p->gear());  // within the slide: nothing changes
    EXPECT_EQ(p->stripState(), State::SlidingIn);
    driver->stepMs(150);
    EXPECT_EQ(p->stripState(), State::Shown);
    // Open, the buttons stand to the right of the gear, 12 design pixels apart, in order.
    const auto buttons = stripButtons(*p);
    // The bounds are in screen pixels, so the design gap is multiplied by the panel's scale: with
    // the gear ending at 100 and a scale of 0.5, the first button must start at 106. After each
    // button its right edge becomes the next starting point.
    float left = p->gear()->bounds(nullptr).x + p->gear()->bounds(nullptr).width;
    for (BaseButton* b : buttons) {
        const platform::Rect r = b->bounds(nullptr);
        EXPECT_NEAR(r.x - left, 12 * p->scaleX(), 0.5f) << b->name();
        left = r.x + r.width;
    }
    driver->tap(p->gear());
    EXPECT_EQ(p->stripState(), State::SlidingOut);
    driver->stepMs(300);
    EXPECT_EQ(p->stripState(), State::Hidden);
    EXPECT_FALSE(p->strip()->visible());

    toLobby();
    SettingsPanel* lobbyPanel = Lobby::instance()->settings();
    EXPECT_EQ(SettingsPanel::instance(), lobbyPanel);
    ASSERT_EQ(stripButtons(*lobbyPanel).size(), 4U);
    EXPECT_EQ(lobbyPanel->exitButton()->skin(), BaseButton::SKIN_EXIT);
    for (BaseButton* b : stripButtons(*lobbyPanel)) EXPECT_EQ(b->clickSound(), "BtnClickMenu");
    EXPECT_EQ(lobbyPanel->gear()->clickSound(), "BtnClickMenu");
}

TEST_F(SettingsPanelTest, TheSwitchesActAtOnceAndTheNextRunKeepsThem) {
    bootPack();
    toLobby();
    // The music has to be playing before it is switched off, or the check for silence further down
    // would prove nothing.
    driver->stepMs(1000);
    ASSERT_TRUE(fake->musicPlaying());
    SettingsPanel* p = Lobby::instance()->settings();
    EXPECT_EQ(p->musicButton()->skin(), BaseButton::SKIN_MUSIC);

    openStrip(*p);
    driver->tap(p->musicButton());
    EXPECT_FALSE(fake->musicPlaying()) << "the music stops at once";
    EXPECT_EQ(p->musicButton()->skin().normal, "music_normal_no");
    EXPECT_EQ(p->stripState(), State::SlidingOut) << "every strip button hides the strip first";
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::LOCAL_MUSIC), false);

    // The tap on the music button began a slide, and the gear ignores taps until that slide ends,
    // so the strip can be opened again only after it.
    driver->stepMs(300);
    openStrip(*p);
    driver->tap(p->soundButton());
    EXPECT_FALSE(Sounds::sound());
    EXPECT_EQ(p->soundButton()->skin(), BaseButton::SKIN_SOUND_NO);
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::LOCAL_SOUND), false);
    snapshot("lobby_switches_off", 640, 960);

    restart();
    start(pack());
    ASSERT_TRUE(reachMenu());
    // The test sets no switch in this second run, so both can be off only through what the first
    // run stored. Two seconds give music that starts late the time to show up.
    driver->stepMs(2000);
    EXPECT_FALSE(Sounds::music());
    EXPECT_FALSE(Sounds::sound());
    EXPECT_FALSE(fake->musicPlaying());
    SettingsPanel* again = Menu::instance()->settings();
    EXPECT_EQ(again->musicButton()->skin(), BaseButton::SKIN_MUSIC_NO);
    EXPECT_EQ(again->soundButton()->skin(), BaseButton::SKIN_SOUND_NO);

    // Back on: the menu's music starts at once.
    openStrip(*again);
    driver->tap(again->musicButton());
    EXPECT_TRUE(fake->musicPlaying());
    EXPECT_EQ(again->musicButton()->skin(), BaseButton::SKIN_MUSIC);
}

TEST_F(SettingsPanelTest, TheLobbysExitGoesToTheMenuAndTheLevelsOpensTheLeaveWindow) {
    bootPack();
    toLobby();
    openStrip(*Lobby::instance()->settings());
    driver->tap(driver->find("settingsExit"));
    EXPECT_TRUE(view().isScreenMenu());
    EXPECT_FALSE(Lobby::instance());
    EXPECT_EQ(SettingsPanel::instance(), Menu::instance()->settings()) << "the lobby's panel went with it";
    driver->stepFrames(30);

    const auto record = packLevel(3);
    ASSERT_TRUE(record);
    view().startUserLevel(record, 0);
    ASSERT_TRUE(MainGame::instance());
    // The level takes touches once its pre-start window has gone.
    ASSERT_TRUE(stepUntil([] { return MainGame::instance()->touchable(); }, 400));
    auto* p = MainGame::instance()->addChild(std::make_unique<SettingsPanel>(true));
    p->setPosition(300, 400);
    // A new panel begins by sliding its strip out of sight; the gear listens once that is over.
    driver->stepMs(300);
    openStrip(*p);
    ASSERT_TRUE(p->exitButton());
    driver->tap(p->exitButton());
    auto* leave = dynamic_cast<ExitLevelWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(leave);
    const auto* given = leave->params().get<std::shared_ptr<nlohmann::json>>("levelData");
    ASSERT_TRUE(given);
    // Both sides are shared pointers, so this asks for the very record the level was started with;
    // an equal copy would fail.
    EXPECT_EQ(*given, record);
}

// The strip's direction by screen and orientation, read from where its buttons land on the screen and
// whether their pictures read the right way round.
TEST_F(SettingsPanelTest, TheStripTurnsOrMirrorsToSuitTheScreen) {
    // The size is the one the game starts with, and turnDevice swaps it once the panel exists. The
    // lobby at 640x960 opens up, but after a turn it is 960x640 and opens right, just as a lobby
    // built at that size does. The level's strip changes from right to left in the same way.
    struct Case {
        const char* host;
        int w, h;
        bool turnDevice;    // turned after the panel was built
        const char* opens;  // "right", "left" or "up" from the gear
    };
    const Case cases[] = {
        {"menu", 640, 960, false, "right"}, {"lobby", 960, 640, false, "right"},
        {"lobby", 640, 960, false, "up"},   {"lobby", 640, 960, true, "right"},
        {"game", 960, 640, false, "right"}, {"game", 640, 960, false, "left"},
        {"game", 960, 640, true, "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.turnDevice ? " turned" : ""));
        bootPack(c.w, c.h);
        SettingsPanel* p = nullptr;
        if (std::string(c.host) == "menu") p = Menu::instance()->settings();
        if (std::string(c.host) == "lobby") {
            toLobby();
            p = Lobby::instance()->settings();
        }
        if (std::string(c.host) == "game") {
            view().startUserLevel(packLevel(1), 0);
            ASSERT_TRUE(stepUntil([] { return MainGame::instance()->touchable(); }, 400));
            p = MainGame::instance()->addChild(std::make_unique<SettingsPanel>(true));
            p->setScale(1.5f);
            p->setPosition(float(c.w / 2), float(c.h / 2));
            driver->stepMs(300);
        }
        ASSERT_TRUE(p);
        if (c.turnDevice) driver->rotate();
        openStrip(*p);
        const platform::Point gear = driver->centreOf(p->gear());
        // Each step is measured from the button before, beginning at the gear, so the order is
        // checked as well as the side: centres at 100, 160 and 220 give two steps of 60 to the
        // right.
        platform::Point last = gear;
        for (BaseButton* b : stripButtons(*p)) {
            const platform::Point at = driver->centreOf(b);
            const std::string way = c.opens;
            const platform::Point step{at.x - last.x, at.y - last.y};
            if (way == "up") {
                EXPECT_LT(step.y, -1) << b->name();
                EXPECT_NEAR(at.x, gear.x, 1) << b->name();
            } else {
                // For a strip that opens left the sign is turned round, so a step of -60 counts as
                // 60 and one comparison serves both ways.
                EXPECT_GT(way == "right" ? step.x : -step.x, 1) << b->name();
                EXPECT_NEAR(at.y, gear.y, 1) << b->name();
            }
            last = at;
            // The icons read upright and the right way round (the exit keeps the mirror).
            const platform::Matrix m = b->transformationMatrixTo(nullptr);
            // In this matrix a and d scale along x and y, and b is the turn. A picture left on its
            // side by a quarter turn would have d near 0 and b near 1 or -1; a mirrored one would
            // have a negative a.
            EXPECT_GT(m.d, 0) << b->name();
            EXPECT_NEAR(m.b, 0, 1e-4) << b->name();
            if (b != p->exitButton()) {
                EXPECT_GT(m.a, 0) << b->name();
            }
        }
        // A turned case has the same host and start size as an unturned one in the table, so its
        // picture would be asked for under the same name and size.
        if (std::string(c.host) != "menu" && !c.turnDevice)
            snapshot(std::string(c.host) + "_settings", c.w, c.h);
        // Ends this case's game, so that the next bootPack can start one at another size.
        restart();
    }
}
