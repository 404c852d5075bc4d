/*
 * Drives the game's lobby with taps, drags and stepped frames, and checks what the player gets:
 * the layout per screen size, starting a level, the lives countdown, badges, the map list, the
 * shop and the way back to the menu. A test stores a player record, boots through bootWith, then
 * reads the live lobby through lobby(). Results are checked on the controls themselves, in the log
 * of server calls and in the sounds the fake recorded. Screen switches destroy and rebuild the
 * lobby, so pointers to its panels have to be fetched again afterwards.
 */
#include <algorithm>
#include <filesystem>
#include <string>

#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/elements/ChallengeLobbyButton.h"
#include "UI/elements/CheckButton.h"
#include "UI/elements/ChestButton.h"
#include "UI/elements/ComicsButton.h"
#include "UI/elements/MapPreviewButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/TabButton.h"
#include "UI/elements/VScrollPanel.h"
#include "UI/elements/ViralButton.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/panels/LobbyLifePanel.h"
#include "UI/panels/LobbyMoneyPanel.h"
#include "UI/panels/MapsPreviewPanel.h"
#include "UI/window/ChallengesWindow.h"
#include "UI/window/ChestWindow.h"
#include "UI/window/ComicsWindow.h"
#include "UI/window/HelpFriendsWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "UI/window/ShopWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Challenges.h"
#include "managers/Episodes.h"
#include "managers/Friends.h"
#include "managers/Requests.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "support/LevelFixture.h"
#include "support/SocialFriends.h"

namespace {

using json = nlohmann::json;

// The lobby of the whole game on the data pack, reached from the title menu with the player's
// record on the device's game server.
class LobbyTest : public LevelFixture {
  protected:
    // The record is saved before the boot so that the game starts from it. A failed ASSERT here
    // only leaves this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test as well.
    void bootWith(const json& user, int width = 640, int height = 960) {
        FakeServer::saveUserDB(user);
        ASSERT_NO_FATAL_FAILURE(boot(width, height));
        ASSERT_TRUE(Lobby::instance());
    }
    // Dereferences without a check, so call it only while the lobby is up: once the game is back
    // on the menu, the instance is null.
    static Lobby& lobby() { return *Lobby::instance(); }
    // Only lines equal to the whole text are counted, so a line that carries anything more does
    // not add to the number.
    static int count(const std::string& line) {
        const auto lines = logLines();
        return int(std::ranges::count(lines, line));
    }
    // Matches a part of the recorded name. A play from earlier in the recorded list satisfies it
    // too, so it tells that a sound was played, not when.
    bool played(const std::string& sound) const {
        return std::ranges::any_of(fake->plays(),
                                   [&](const auto& p) { return p.name.find(sound) != std::string::npos; });
    }
    // Reports whether tapping the control brings up window W within the step limit. The answer is
    // taken before the windows are closed, and the 40 frames after that let the lobby settle, so
    // calls can follow one another in a test.
    template <class W>
    bool opens(platform::DisplayObject* control) {
        driver->tap(control);
        const bool shown = stepUntil([] { return WindowHelper::isWndShown<W>(); }, 60);
        WindowHelper::closeAll();
        driver->stepFrames(40);
        return shown;
    }
    // A social network is in use, without a connector that signs in.
    static void useNetwork() {
        SNConnection::setFactory([](const std::string&) { return std::shared_ptr<ISNConnection>(); });
        SNConnection::create(SNConnection::PLATFORM_VK);
    }
    void snapshot(const std::string& name) {
        const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot((dir / (name + ".png")).string()));
    }
    // Pictures cut from one atlas page share a base texture, so sameBase alone could match a mark
    // of another colour; the corner of the region tells them apart. A button without a badge or a
    // badge picture counts as not green.
    static bool isGreen(LobbyRoundButton* b) {
        const platform::Texture green =
            Atlases::getTexture(CheckButton::markTexture(CheckButton::TYPE_GREEN));
        return b->badge() && b->badge()->typeImg() && b->badge()->typeImg()->texture().sameBase(green) &&
               b->badge()->typeImg()->texture().region().x == green.region().x &&
               b->badge()->typeImg()->texture().region().y == green.region().y;
    }
};

// Sizes are shares of the short side. At 640 x 960 that side is 640, so the money tab is 0.45 *
// 640 = 288 wide, a round button 160, the maps button 256 and the play button 128. At 960 x 640
// the short side is the same and so are the sizes, while the left margin follows the width: 0.05 *
// 960 = 48 instead of 32. At 768 x 1024 the shares are smaller, the tab being 0.26 * 768, about
// 200.
TEST_F(LobbyTest, TheControlsTakeTheirShareOfTheShortSideOnPhonesAndTablets) {
    struct Case {
        int w, h;
        float panels, round, maps, play;
    } const cases[] = {
        {640, 960, 0.45f, 0.25f, 0.4f, 0.2f},
        {768, 1024, 0.26f, 0.15f, 0.26f, 0.13f},
        {960, 640, 0.45f, 0.25f, 0.4f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // On a later pass the game of the case before is still up. It is dropped along with its
        // driver, and the shared state is reset, so that the next boot does not inherit anything
        // from it.
        if (game) {
            game.reset();
            driver.reset();
            resetAll();
        }
        ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 120}}, c.w, c.h));
        const float s = float(std::min(c.w, c.h));
        EXPECT_NEAR(lobby().moneyPanel()->width(), c.panels * s, 1);
        EXPECT_NEAR(lobby().moneyPanel()->x(), 0.05f * float(c.w), 1);
        EXPECT_NEAR(lobby().lifePanel()->scaleX(), lobby().moneyPanel()->scaleX(), 1e-4);
        // Its badge included, which stands out of the plate.
        EXPECT_NEAR(lobby().btnChest()->width(), c.round * s, 1);
        EXPECT_NEAR(lobby().btnChallenges()->scaleX(), lobby().btnChest()->scaleX(), 1e-4);
        // The button's width is in the panel's own units, so the panel's scale has to be applied
        // to get its size on the screen.
        EXPECT_NEAR(lobby().mapsPreview()->button()->width() * lobby().mapsPreview()->scaleX(), c.maps * s,
                    1);
        EXPECT_NEAR(lobby().playButton()->upTexture().width() * lobby().playButton()->baseScale(), c.play * s,
                    1);
        // Every control lies on the screen, the tabs and round buttons clear of one another.
        const platform::Rect screen{0, 0, float(c.w), float(c.h)};
        // The order matters: the overlap check below takes the first six entries, the two tabs and
        // four round buttons. The maps and play buttons come last to stay out of it, and are only
        // checked for lying on the screen.
        platform::DisplayObject* const controls[] = {lobby().moneyPanel(),
                                                     lobby().lifePanel(),
                                                     lobby().btnChest(),
                                                     lobby().btnComics(),
                                                     lobby().btnHelp(),
                                                     lobby().btnChallenges(),
                                                     lobby().mapsPreview()->button(),
                                                     lobby().playButton()};
        for (platform::DisplayObject* o : controls) {
            // Bounds are taken relative to the stage, because the controls sit in different
            // parents and their own x and y could not be compared.
            const platform::Rect r = o->bounds(&driver->stage());
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width + 0.5f &&
                        r.y + r.height <= screen.height + 0.5f)
                << o->name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
        // Starting j at i + 1 compares each pair once, 15 pairs for six controls. Controls that
        // merely touch have an intersection of zero width and pass.
        for (size_t i = 0; i < 6; ++i)
            for (size_t j = i + 1; j < 6; ++j)
                EXPECT_EQ(controls[i]
                              ->bounds(&driver->stage())
                              .intersection(controls[j]->bounds(&driver->stage()))
                              .width,
                          0)
                    << controls[i]->name() << " / " << controls[j]->name();
        // The challenges label stands whole on its plate, clear of the badge.
        ChallengeLobbyButton* challenges = lobby().btnChallenges();
        const platform::Rect label = challenges->title()->bounds(&driver->stage());
        // Taken from the texture rather than width(), which would count the badge that stands out
        // of the plate and let a label run past the plate's edge.
        const float plateWidth = challenges->upTexture().width() * challenges->scaleX();
        EXPECT_TRUE(label.intersection(challenges->badge()->bounds(&driver->stage())).empty());
        EXPECT_TRUE(label.x >= challenges->x() && label.right() <= challenges->x() + plateWidth)
            << label.x << "+" << label.width << " on " << challenges->x() << "+" << plateWidth;
        driver->stepFrames(30);
        snapshot("lobby_" + std::to_string(c.w) + "x" + std::to_string(c.h));
    }
}

// The two cases sit on either side of the limit. With 0 lives the tap brings up the window and
// sends nothing; with 1 life the level starts and the life is spent, leaving 0.
TEST_F(LobbyTest, PlayNowStartsThePlayersLevelOrOffersLives) {
    struct Case {
        int lives;
        bool starts;
    } const cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        if (game) {
            game.reset();
            driver.reset();
            resetAll();
        }
        ASSERT_NO_FATAL_FAILURE(bootWith({{"level", 2}, {"lives", {{"count", c.lives}, {"timer", 900}}}}));
        // Cleared after the boot, so that the counts below cover only what the tap caused.
        AppLog::clear();
        driver->tap(lobby().playButton());
        if (!c.starts) {
            EXPECT_TRUE(stepUntil([] { return WindowHelper::isWndShown<NoLifesWindow>(); }, 60));
            // The window alone does not prove that no level was requested; these frames give a
            // late request time to reach the log before it is counted.
            driver->stepFrames(60);
            EXPECT_EQ(count("FakeServer callMethod level/start"), 0);
            EXPECT_TRUE(MainView::instance()->isScreenLobby());
            continue;
        }
        ASSERT_TRUE(
            stepUntil([] { return MainView::instance()->isScreenGame() && MainGame::instance(); }, 600))
            << AppLog::text();
        EXPECT_EQ(count("FakeServer callMethod level/start"), 1);
        EXPECT_EQ(MainGame::instance()->levelId(), 2);
        // The device's server sends no second-seed flag: the first seeds.
        EXPECT_TRUE(logHas("[MainGame] init :: easy = 0"));
        EXPECT_EQ(Match3::user().lifes(), 0);
    }
}

// A level past the list the game has (or a list that failed to load) has no record to build: no
// life is taken for it and the lobby stays.
TEST_F(LobbyTest, PlayNowOnALevelWithoutARecordSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"level", 900}}));
    const int lives = Match3::user().lifes();
    AppLog::clear();
    driver->tap(lobby().playButton());
    // Nothing is expected to happen, so there is no condition to wait for; a fixed run of frames
    // gives a wrong start the time to show itself.
    driver->stepFrames(120);
    EXPECT_EQ(count("FakeServer callMethod level/start"), 0);
    EXPECT_TRUE(logHas("[Lobby] play :: no record of level 900"));
    EXPECT_FALSE(InGameLoaderAnimation::registered());
    EXPECT_EQ(WindowHelper::getActiveWindow(), nullptr);
    EXPECT_TRUE(MainView::instance()->isScreenLobby());
    EXPECT_EQ(Match3::user().lifes(), lives);
}

// The timer is in seconds and shown as minutes and seconds: 900 reads 15:00, and 899 after one
// second reads 14:59.
TEST_F(LobbyTest, TheLivesTabCountsDownEveryRestoreWhileShown) {
    // Built as a restore starts: the whole time left at once, not a zero until the record's first tick.
    ASSERT_NO_FATAL_FAILURE(bootWith({{"lives", {{"count", 3}, {"timer", 900}}}}));
    LobbyLifePanel* panel = lobby().lifePanel();
    EXPECT_EQ(panel->countField()->text(), "3");
    MainView::instance()->switchScreen(MainView::SCREEN_MENU);
    // Loaded while the menu is up, this puts the timer back to 900 right before the lobby is
    // built, however much of it ran off since the boot.
    Match3::user().loadFromObject({{"lives", {{"count", 3}, {"timer", 900}}}});
    MainView::instance()->switchScreen(MainView::SCREEN_LOBBY);
    // The switch built a new lobby with a new panel; the old pointer must not be used any more.
    panel = lobby().lifePanel();
    EXPECT_EQ(panel->timeField()->text(), "15:00");
    driver->stepMs(1000);
    EXPECT_EQ(panel->timeField()->text(), "14:59");
    // Built while a restore runs: where it has got to.
    driver->stepMs(5000);
    // One second and then five have passed since the record was loaded, so the rebuilt panel must
    // start from 900 - 6 = 894 seconds, which is 14:54.
    MainView::instance()->switchScreen(MainView::SCREEN_MENU);
    MainView::instance()->switchScreen(MainView::SCREEN_LOBBY);
    panel = lobby().lifePanel();
    EXPECT_EQ(panel->timeField()->text(), "14:54");

    // Built with full lives, then a restore begins while shown (a sign-in brings lives and a timer).
    Match3::user().loadFromObject({{"lives", {{"count", 5}, {"timer", 0}}}});
    MainView::instance()->switchScreen(MainView::SCREEN_MENU);
    MainView::instance()->switchScreen(MainView::SCREEN_LOBBY);
    panel = lobby().lifePanel();
    driver->stepMs(2000);
    EXPECT_EQ(panel->timeField()->text(), "00:00");
    // The panel is deliberately not fetched again here: the one already on screen has to pick up
    // the new count and timer by itself.
    Match3::user().loadFromObject({{"lives", {{"count", 4}, {"timer", 900}}}});
    EXPECT_EQ(panel->countField()->text(), "4");
    EXPECT_EQ(panel->timeField()->text(), "15:00");
    driver->stepMs(1000);
    EXPECT_EQ(panel->timeField()->text(), "14:59");
}

TEST_F(LobbyTest, BadgesAndTheHelpCountFollowThePlayer) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"bonus_day", 0}}));
    EXPECT_FALSE(isGreen(lobby().btnChest()));
    Match3::user().loadFromObject({{"bonus_day", 1}});
    EXPECT_TRUE(isGreen(lobby().btnChest()));

    EXPECT_FALSE(isGreen(lobby().btnChallenges()));
    Challenges::update({{"can_try", true}});
    EXPECT_TRUE(isGreen(lobby().btnChallenges()));
    Challenges::setCanTry(false);
    EXPECT_FALSE(isGreen(lobby().btnChallenges()));

    EXPECT_EQ(lobby().btnHelp()->count()->text(), "0");
    // Without a network both friend buttons lead to the sign-in.
    EXPECT_TRUE(opens<SocialConnectWindow>(lobby().btnHelp()));
    EXPECT_TRUE(opens<SocialConnectWindow>(lobby().btnChallenges()));
    EXPECT_TRUE(opens<ChestWindow>(lobby().btnChest()));
    EXPECT_TRUE(opens<ComicsWindow>(lobby().btnComics()));

    // Comes after the sign-in checks, because with a network in use the same two buttons open the
    // friends and challenges windows instead.
    useNetwork();
    addAppFriend("a");
    // Gives the friend the internal id 1, the number the requests below name as their sender.
    Friends::updateFriends(json::array({{{"id", "a"}, {"internal_id", 1}}}));
    // Grouped by sender and type: two coin gifts and a plea for help are two entries.
    Requests::updateRequests({{"gifts_to_me", json::array({{{"user_id", 1}, {"type", "coin"}},
                                                           {{"user_id", 1}, {"type", "coin"}},
                                                           {{"user_id", 1}, {"type", "level"}}})}});
    EXPECT_EQ(lobby().btnHelp()->count()->text(), "2");
    EXPECT_TRUE(opens<HelpFriendsWindow>(lobby().btnHelp()));
    EXPECT_TRUE(opens<ChallengesWindow>(lobby().btnChallenges()));
    // The badges take no touch of their own.
    EXPECT_FALSE(lobby().btnChest()->badge()->touchable());
}

// The player is in episode 3: its map is on screen, the later ones are locked.
TEST_F(LobbyTest, ThePreviewsSwitchToAnEpisodeReached) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"level", 18}}));
    ASSERT_EQ(Episodes::currentUserEpisode(), 3);
    ASSERT_EQ(Map::currentEpisode(), 3);
    MapsPreviewPanel* maps = lobby().mapsPreview();
    // Episodes count from 1. isActive is false just for the episode on screen and says nothing
    // about reach: preview 4 is locked and still active, preview 3 is unlocked and not active.
    for (int i = 1; i <= MapsPreviewPanel::EPISODES; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(maps->preview(i)->locked(), i > 3);
        EXPECT_EQ(maps->preview(i)->isActive(), i != 3);
    }

    // A tap during the slide is ignored: the list goes on up.
    driver->tap(driver->find("maps_button"));
    // The second tap falls 100 ms into the slide. Had it been taken, the list would have turned
    // back and not be shown 300 ms later, when the slide is over.
    ASSERT_TRUE(maps->isSliding());
    driver->stepMs(100);
    driver->tap(driver->find("maps_button"));
    driver->stepMs(300);
    EXPECT_TRUE(maps->isShown());
    EXPECT_FALSE(maps->isSliding());
    EXPECT_TRUE(played(MapsPreviewPanel::OPEN_SOUND));
    driver->stepFrames(10);
    snapshot("lobby_maps_640x960");

    // A locked episode does nothing.
    driver->tap(maps->preview(4));
    driver->stepFrames(30);
    EXPECT_FALSE(InGameLoaderAnimation::registered());
    EXPECT_EQ(Map::currentEpisode(), 3);

    driver->tap(maps->preview(2));
    // Both conditions are needed: the episode number may change while pictures of the new map are
    // still loading.
    ASSERT_TRUE(stepUntil([] { return Map::currentEpisode() == 2 && Map::pendingLoads() == 0; }, 300))
        << AppLog::text();
    ASSERT_TRUE(stepUntil([this] { return played(MapsPreviewPanel::TRAVEL_SOUND); }, 120));
    // Fetched again so that the checks read the panel that is live after the map was switched.
    maps = MapsPreviewPanel::instance();
    EXPECT_FALSE(maps->isShown());
    EXPECT_TRUE(played(MapsPreviewPanel::CLOSE_SOUND));
    EXPECT_FALSE(maps->preview(2)->isActive());
    EXPECT_TRUE(maps->preview(3)->isActive());
    EXPECT_TRUE(Map::instance()->getMapLevel(6));
    driver->stepFrames(120);
    EXPECT_FALSE(InGameLoaderAnimation::registered());
}

// The list scrolled by a drag still takes a tap on a preview, at the place it has scrolled to; the
// drag itself, ending on a preview, switches nothing.
TEST_F(LobbyTest, APreviewTappedAfterTheListScrolledSwitchesTheMap) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"level", 18}}));
    ASSERT_EQ(Map::currentEpisode(), 3);
    driver->tap(driver->find("maps_button"));
    driver->stepMs(400);
    MapsPreviewPanel* maps = lobby().mapsPreview();
    ASSERT_TRUE(maps->isShown());

    // Up by one preview and its gap, slowly, a pixel a move on the scaled list: preview 2 comes to
    // where 1 was.
    MapPreviewButton* second = maps->preview(2);
    // Both places are noted before the drag, since the previews move with the list. The distance
    // between them is how far to drag, and it also serves as the number of moves, which gives one
    // pixel a move.
    const platform::Point from = platform::TestDriver::centreOf(second);
    const platform::Point firstPlace = platform::TestDriver::centreOf(maps->preview(1));
    driver->drag(from, {from.x, firstPlace.y}, int(from.y - firstPlace.y));
    driver->stepFrames(10);
    EXPECT_NEAR(platform::TestDriver::centreOf(second).y, firstPlace.y, 2);
    EXPECT_FALSE(InGameLoaderAnimation::registered());
    EXPECT_EQ(Map::currentEpisode(), 3);
    snapshot("lobby_maps_scrolled_640x960");

    // Taps the point, not the preview. Preview 2 now stands where preview 1 was, so reaching
    // episode 2 shows that touches follow the scrolled list; if they did not, the tap would ask
    // for episode 1.
    driver->tap(firstPlace);
    ASSERT_TRUE(stepUntil([] { return Map::currentEpisode() == 2 && Map::pendingLoads() == 0; }, 300))
        << AppLog::text();
    driver->stepFrames(120);
    EXPECT_FALSE(InGameLoaderAnimation::registered());
    EXPECT_FALSE(MapsPreviewPanel::instance()->isShown());
}

TEST_F(LobbyTest, FromTheMenuThroughTheMapsAndTheShopBackToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"level", 7}, {"coins", 40}}, 960, 640));
    ASSERT_EQ(Map::currentEpisode(), 2);
    driver->tap(driver->find("maps_button"));
    driver->stepMs(400);
    driver->stepFrames(5);
    snapshot("lobby_maps_960x640");
    // On the short side the list gives way to the tabs above it, and still scrolls all six.
    const platform::Rect list = driver->find("maps_list")->bounds(&driver->stage());
    EXPECT_GE(list.y, lobby().lifePanel()->bounds(&driver->stage()).bottom());
    EXPECT_LT(list.height,
              Atlases::getTexture(MapsPreviewPanel::BG_TEXTURE).height() * lobby().mapsPreview()->scaleY());
    VScrollPanel* pane = lobby().mapsPreview()->scroll();
    // A target far beyond the end shows whether there is anything to scroll: a list that fits
    // would stay at 0. It is then put back to the top, so that preview 1 is in its place for the
    // tap.
    pane->scrollTo(-100000);
    EXPECT_LT(pane->currentPosition(), 0);
    pane->scrollTo(0);
    driver->tap(lobby().mapsPreview()->preview(1));
    ASSERT_TRUE(stepUntil([] { return Map::currentEpisode() == 1 && Map::pendingLoads() == 0; }, 300));
    driver->stepFrames(120);
    EXPECT_EQ(lobby().moneyPanel()->coinsField()->text(), "40");
    EXPECT_EQ(LobbyMoneyPanel::instance(), lobby().moneyPanel());
    driver->tap(driver->find("coins_panel"));
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<ShopWindow>(); }, 60));
    driver->stepFrames(40);
    EXPECT_TRUE(played(LobbyMoneyPanel::CLICK_SOUND));
    // Back is handled one layer at a time: the first press closes the shop and leaves the lobby
    // up, the second leaves the lobby for the menu.
    EXPECT_TRUE(driver->back());
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<ShopWindow>(); }, 60));
    EXPECT_TRUE(MainView::instance()->isScreenLobby());
    EXPECT_TRUE(driver->back());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenMenu(); }, 60));
    // Leaving the lobby must also clear the instance pointers of the lobby and its panels, or
    // later callers would reach destroyed objects.
    EXPECT_EQ(Lobby::instance(), nullptr);
    EXPECT_EQ(LobbyMoneyPanel::instance(), nullptr);
    EXPECT_EQ(MapsPreviewPanel::instance(), nullptr);
}

TEST_F(LobbyTest, TheLivesTabOpensTheShopOnItsLivesAndASecondLobbyIsRefused) {
    ASSERT_NO_FATAL_FAILURE(bootWith({}));
    driver->tap(driver->find("lives_panel"));
    ASSERT_TRUE(stepUntil([] { return ShopWindow::instance() != nullptr; }, 60));
    driver->stepFrames(40);
    ASSERT_TRUE(ShopWindow::instance()->activeTab());
    EXPECT_EQ(ShopWindow::instance()->activeTab()->name(), ShopWindow::TAB_LIFES);
    // The constructor has to throw while a lobby exists. Getting past it is reported as a failure,
    // and the message is compared so that some other exception does not pass for the refusal.
    try {
        Lobby second;
        ADD_FAILURE() << "a second lobby was built";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), Lobby::ERROR_SECOND_INSTANCE);
    }
    // The refused construction must not unregister the lobby that was there first.
    EXPECT_TRUE(Lobby::instance());
}

}  // namespace
