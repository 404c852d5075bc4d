/*
 * Exercises the admin panel through the stage tree and through taps. Two tests put a bare Root on
 * a driver of their own, with the panel or without it, and look at its children; the other two
 * start the whole game from the small app made in SetUp. The last test uses the toggle, win, loose
 * and log buttons in turn, so each step depends on the screen and the log that the steps before it
 * left.
 */
#include "UI/panels/AdminPanel.h"

#include "UI/Lobby.h"
#include "UI/elements/AdminButton.h"
#include "logicGame/MainGame.h"
#include "platform/core/Mailer.h"
#include "platform/standins/OutboxMailer.h"
#include "support/GameFixture.h"

class AdminPanelTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The skip returns from SetUp at once, so the small app is made only when a pack is there.
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
        makeSmallApp();
    }
    // A root of its own on the stage, with or without the panel; the game's entry object is not made.
    Root* rootOnStage(bool adminPanel) {
        platform::Files::setAppDir(app.path());
        Dimansion::init(640, 960);
        driver.emplace(platform::TestDriver::Options{.width = 640, .height = 960});
        return driver->stage().addChild(std::make_unique<Root>(adminPanel));
    }
    static bool onTop(Root* root) { return root->childAt(root->numChildren() - 1) == AdminPanel::instance(); }
};

// Test builds keep the panel above every overlay added later; windows lie inside MainView, below it.
TEST_F(AdminPanelTest, TheTestBuildsPanelStaysOnTopOfEveryOverlay) {
    Root* root = rootOnStage(true);
    ASSERT_TRUE(root->adminPanel());
    EXPECT_EQ(root->childAt(0), MainView::instance());
    EXPECT_TRUE(onTop(root));
    InGameLoaderAnimation::show();
    EXPECT_TRUE(onTop(root));
    SimpleLoaderView::show("level/start");
    EXPECT_TRUE(onTop(root));
    root->addChild(std::make_unique<platform::Quad>(10, 10));
    EXPECT_TRUE(onTop(root));
    // MainView and the panel make two, and each of the three overlays adds one.
    EXPECT_EQ(root->numChildren(), 5);
}

TEST_F(AdminPanelTest, AReleaseBuildHasNoPanel) {
    Root* root = rootOnStage(false);
    EXPECT_FALSE(root->adminPanel());
    EXPECT_FALSE(AdminPanel::instance());
    for (const auto& node : driver->tree()) EXPECT_STRNE(node.type.c_str(), "AdminPanel");
}

TEST_F(AdminPanelTest, TheGameHasThePanelExactlyInTestBuilds) {
    start(app.path());
    // Compared with the flag and not with true, so the test holds in either kind of build.
    EXPECT_EQ(game->root()->adminPanel() != nullptr, Match3::isTestMode);
    EXPECT_EQ(driver->app().statsDisplay() != nullptr, Match3::isTestMode);
}

// The column toggles; "Win" and "Loos" end a running level and do nothing elsewhere; "Log" files the
// log and mails it.
TEST_F(AdminPanelTest, ButtonsEndTheLevelOrSaveTheLog) {
    start(app.path());
    ASSERT_TRUE(reachMenu());
    Root* root = game->root();
    // Where the game made no panel the test adds one itself, so the button checks below run in
    // both kinds of build.
    AdminPanel* panel =
        root->adminPanel() ? root->adminPanel() : root->addChild(std::make_unique<AdminPanel>());
    EXPECT_FLOAT_EQ(panel->x(), 640 - AdminButton::WIDTH);
    EXPECT_FALSE(panel->column()->visible());
    driver->tap(panel->toggle());
    ASSERT_TRUE(panel->column()->visible());

    // No level runs in the menu, so both taps must leave the menu on screen.
    driver->tap(panel->winButton());
    driver->tap(panel->looseButton());
    driver->stepFrames(30);
    EXPECT_TRUE(view().isScreenMenu());

    view().switchScreen(MainView::SCREEN_LOBBY);
    view().startUserLevel(packLevel(4), 0);
    driver->tap(panel->looseButton());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 60));
    driver->stepFrames(120);  // the transition loader fades out
    EXPECT_TRUE(logHas("[MainGame] looseGame :: loose_exit"));
    view().startUserLevel(packLevel(4), 0);
    driver->tap(panel->winButton());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 60));
    EXPECT_TRUE(logHas("[MainGame] winGame"));
    driver->stepFrames(120);

    platform::OutboxMailer outbox(platform::Folders::outbox());
    // The outbox is a local object, so its pointer is installed just for this one tap and taken
    // out again straight after.
    platform::Mailer::install(&outbox);
    driver->tap(panel->logButton());
    platform::Mailer::install(nullptr);
    const std::string file = TempDir::read(platform::Folders::documents() / AppLog::FILE_NAME);
    EXPECT_NE(file.find(AppLog::NEW_LOG), std::string::npos);
    EXPECT_NE(file.find("[MainGame] winGame"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(platform::Folders::outbox()));

    driver->tap(panel->toggle());
    EXPECT_FALSE(panel->column()->visible());
    driver->rotate();
    // The turn makes the 640 wide stage 960 wide, and the panel must follow the right edge.
    EXPECT_FLOAT_EQ(panel->x(), 960 - AdminButton::WIDTH);
}
