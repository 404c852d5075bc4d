#include <algorithm>
#include <filesystem>

#include "UI/elements/LevelWindowTitle.h"
#include "UI/elements/LifeNumberIcon.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/panels/SideFriendsPanel.h"
#include "UI/window/AwardForConnectWindow.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/LoosePopupWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "logicGame/StaticData.h"
#include "managers/Language.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "support/VkGameFixture.h"

namespace {

template <class W>
W* shown() {
    return dynamic_cast<W*>(WindowHelper::getActiveWindow());
}

// Where a text's lines stand on the screen.
platform::Rect shownText(const platform::TextField& field) {
    const platform::Rect t = field.textBounds();
    const platform::Point a = field.localToGlobal({t.left(), t.top()});
    const platform::Point b = field.localToGlobal({t.right(), t.bottom()});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Nothing shown in the window's body covers another part of it, and all of it is inside the window.
void expectBodyApart(const LoosePopupWindow& w) {
    std::vector<std::pair<const char*, platform::Rect>> parts{
        {"title", w.title()->bounds(nullptr)},    {"life", w.lifeIcon()->bounds(nullptr)},
        {"picture", w.avatar()->bounds(nullptr)}, {"text", shownText(*w.text())},
        {"or", shownText(*w.orText())},           {"try again", w.tryAgainButton()->bounds(nullptr)}};
    if (w.askButton()->visible()) parts.emplace_back("ask", w.askButton()->bounds(nullptr));
    if (w.signInPanel() && w.signInPanel()->visible())
        parts.emplace_back("sign-in", w.signInPanel()->bounds(nullptr));
    // The window's background is the first picture in its body (the ranking stands behind it).
    const platform::Image* background = nullptr;
    for (int i = 0; i < w.res()->numChildren() && !background; ++i)
        background = dynamic_cast<const platform::Image*>(w.res()->childAt(i));
    ASSERT_TRUE(background);
    const platform::Rect body = background->bounds(nullptr);
    for (size_t i = 0; i < parts.size(); ++i) {
        const platform::Rect& a = parts[i].second;
        EXPECT_TRUE(a.left() >= body.left() && a.right() <= body.right() && a.top() >= body.top() &&
                    a.bottom() <= body.bottom())
            << parts[i].first;
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const platform::Rect o = a.intersection(parts[j].second);
            EXPECT_TRUE(o.width < 1 || o.height < 1) << parts[i].first << " covers " << parts[j].first;
        }
    }
}

void writeSnapshot(platform::TestDriver& driver, const std::string& name) {
    const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(driver.snapshot(dir + "/" + name + ".png"));
}

// A lost level in the whole game with the data pack, played offline.
class LoosePopupWindowTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
    void snapshot(const std::string& name) { writeSnapshot(*driver, name); }
    // Plays level 1 from the lobby's Play and its card, and gives it up.
    void loseLevelOne(int width, int height) {
        start(pack(), width, height);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil(
            [] { return MainView::instance()->isScreenLobby() && !InGameLoaderAnimation::registered(); },
            600));
        driver->stepFrames(120);
        LevelInfoWindow::show(packLevel(1));
        ASSERT_TRUE(stepUntil([] { return shown<LevelInfoWindow>() != nullptr; }, 60));
        driver->stepFrames(40);
        driver->tap(shown<LevelInfoWindow>()->playButton());
        ASSERT_TRUE(
            stepUntil([] { return MainView::instance()->isScreenGame() && MainGame::instance(); }, 600));
        MainGame::instance()->looseGame(StaticData::STATUS_LOOSE_EXIT);
        ASSERT_TRUE(stepUntil([] { return shown<LoosePopupWindow>() != nullptr; }, 600)) << AppLog::text();
        ASSERT_TRUE(stepUntil([] { return !InGameLoaderAnimation::registered(); }, 600));
        driver->stepFrames(120);  // the transition loader fades out
    }
};

TEST_F(LoosePopupWindowTest, ALostLevelOffersItsCardAgainAndSignInInPlaceOfHelp) {
    ASSERT_NO_FATAL_FAILURE(loseLevelOne(640, 960));
    EXPECT_TRUE(MainView::instance()->isScreenLobby());
    LoosePopupWindow* window = shown<LoosePopupWindow>();
    EXPECT_EQ(window->levelData()->value("id", 0), 1);
    EXPECT_EQ(window->title()->text(), "Level 1");
    EXPECT_EQ(window->lifeIcon()->numberField()->text(), "-1");
    EXPECT_EQ(window->text()->text(), "You did not pass the level");
    EXPECT_TRUE(std::ranges::any_of(
        fake->plays(), [](const auto& p) { return p.name.find("LvlLoose1") != std::string::npos; }));
    // Without a network: the sign-in panel stands in place of Ask for help, and there is no ranking.
    EXPECT_FALSE(window->askButton()->visible());
    ASSERT_TRUE(window->signInPanel());
    EXPECT_TRUE(window->signInPanel()->visible());
    EXPECT_FALSE(window->friendsPanel());
    EXPECT_FLOAT_EQ(window->avatar()->scaleX(), LoosePopupWindow::AVATAR_SCALE_SIGN_IN);
    expectBodyApart(*window);
    snapshot("lose_window_640x960");

    AppLog::clear();
    driver->tap(driver->find("loose_try_again"));
    ASSERT_TRUE(stepUntil([] { return shown<LevelInfoWindow>() != nullptr; }, 120)) << AppLog::text();
    EXPECT_EQ(shown<LevelInfoWindow>()->levelData()->value("id", 0), 1);
    EXPECT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<LoosePopupWindow>(); }, 120));
}

TEST_F(LoosePopupWindowTest, TryAgainWithoutALifeOpensTheNoLivesWindow) {
    ASSERT_NO_FATAL_FAILURE(loseLevelOne(960, 640));
    expectBodyApart(*shown<LoosePopupWindow>());
    snapshot("lose_window_960x640");
    Match3::user().setLifes(0);
    driver->tap(driver->find("loose_try_again"));
    driver->stepFrames(60);
    EXPECT_FALSE(WindowHelper::isWndShown<LevelInfoWindow>());
    EXPECT_TRUE(WindowHelper::isWndShown<NoLifesWindow>());
}

// Signed out of VK, with the pictures: a sign-in through the window's own panel brings the ask button
// back and puts the ranking straight at its place.
class LoosePopupSignInTest : public VkGameFixture {
  protected:
    void SetUp() override {
        VkGameFixture::SetUp();
        if (!IsSkipped()) makeApp({"atlases", "xml_atlases", "gui_mobile", "fnt"});
    }
    void snapshot(const std::string& name) { writeSnapshot(*driver, name); }
};

TEST_F(LoosePopupSignInTest, ASignInThroughThePanelBringsBackAskForHelpAndTheRanking) {
    storeNetwork("vk", true);
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    ASSERT_TRUE(SNConnection::isNO());
    WindowHelper::show<LoosePopupWindow>({{"levelData", std::make_shared<json>(json{{"id", 1}})}});
    driver->stepFrames(60);
    LoosePopupWindow* window = shown<LoosePopupWindow>();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->signInPanel());
    const float textY = window->text()->y();

    driver->tap(driver->find("sn_vk"));
    ASSERT_TRUE(stepUntil([] { return SNConnection::loggined(); })) << AppLog::text();
    driver->stepFrames(5);
    EXPECT_TRUE(window->askButton()->visible());
    EXPECT_FALSE(window->signInPanel()->visible());
    EXPECT_NE(window->text()->y(), textY);
    ASSERT_TRUE(window->friendsPanel());
    EXPECT_FLOAT_EQ(window->friendsPanel()->y(), window->shownPlace().y);
    EXPECT_FLOAT_EQ(window->friendsPanel()->x(), window->shownPlace().x);
    // Ask for help opens the friend picker over the lose window.
    // Once the loader over the menu has gone, the button takes the tap.
    const auto reachable = [&] {
        const platform::Rect b = window->askButton()->bounds(nullptr);
        for (platform::DisplayObject* o = driver->stage().hitTest({b.x + b.width / 2, b.y + b.height / 2}); o;
             o = o->parent())
            if (o == window->askButton()) return true;
        return false;
    };
    ASSERT_TRUE(stepUntil(reachable, 900));
    // The first lobby signed in thanks the player once, over the lose window: out of the way.
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<AwardForConnectWindow>(); }, 300));
    WindowHelper::hide(WindowHelper::getActiveWindow());
    ASSERT_TRUE(stepUntil([] { return shown<LoosePopupWindow>() != nullptr; }, 120));
    // The ranking beside the lose window, centred with no room kept for it, upright and wide.
    for (const char* size : {"640x960", "960x640"}) {
        driver->stepFrames(60);
        expectBodyApart(*window);
        snapshot(std::string("lose_window_friends_") + size);
        driver->rotate();
        driver->stepFrames(2);
    }
    driver->tap(driver->find("loose_ask"));
    driver->stepFrames(30);
    auto* picker = shown<SendRequestFriendsWindow>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title()->text(), Language::getString("send_help_level_failed"));
    EXPECT_TRUE(WindowHelper::isWndShown<LoosePopupWindow>()) << "the lose window stays open";
}

}  // namespace
