/*
 * Drives the whole game from the menu into the lobby and checks the level card there: what it
 * draws for different records, and where its Start and close buttons lead. Each test begins with
 * toLobby, then shows the card, either through open with a record altered by level or through
 * LevelInfoWindow::show directly, and reads the outcome from the active window. Start is judged by
 * its effects: log lines, the player's lives and the current screen. The log is reached through
 * statics, so it is cleared just before a tap whose lines matter.
 */
#include <algorithm>
#include <filesystem>

#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ImageContainer.h"
#include "UI/elements/LevelWindowTitle.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/panels/TasksPanel.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "support/GameFixture.h"

namespace {

using json = nlohmann::json;

// Compares the base texture and the region's origin, since pictures cut from one atlas share the
// base and differ only in where they start. Region size is not compared, and a null image counts
// as not showing the texture.
bool shows(const platform::Image* image, const char* texture) {
    const platform::Texture wanted = Atlases::getTexture(texture);
    return image && image->texture().sameBase(wanted) && image->texture().region().x == wanted.region().x &&
           image->texture().region().y == wanted.region().y;
}

// A level's card in the whole game with the data pack, opened from the lobby.
class LevelInfoWindowTest : public GameFixture {
  protected:
    // A skip raised here keeps the test body from running, so the tests can rely on the pack being
    // there.
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
    // Static, so it can be handed to stepUntil as a plain function. The instance checks come first
    // because the predicate is also polled while the view or the map may not exist yet.
    static bool settledInLobby() {
        return MainView::instance() && MainView::instance()->isScreenLobby() && Map::instance() &&
               Map::pendingLoads() == 0 && !InGameLoaderAnimation::registered();
    }
    // The assertions here only return from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void toLobby(int width = 640, int height = 960) {
        start(pack(), width, height);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil(settledInLobby, 600)) << AppLog::text();
        driver->stepFrames(120);  // the transition loader fades out
    }
    // Null when no window is active or when the active one is of another type, which lets it serve
    // both as a getter and as a wait condition.
    static LevelInfoWindow* card() { return dynamic_cast<LevelInfoWindow*>(WindowHelper::getActiveWindow()); }
    // Takes the record by value and moves it into a shared pointer, so a caller's table row stays
    // unchanged. The result can be null, hence the assertion after each call.
    LevelInfoWindow* open(json record) {
        LevelInfoWindow::show(std::make_shared<json>(std::move(record)));
        driver->stepFrames(40);  // dropped in
        return card();
    }
    void closeCard() {
        WindowHelper::closeAll();
        stepUntil([] { return !WindowHelper::isWndShown<LevelInfoWindow>(); }, 120);
    }
    void snapshot(const std::string& name) {
        const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot(dir + "/" + name + ".png"));
    }
    // Starts from a copy of the pack's level 1 without its "complete" entry, so the default is a
    // level never won. Each key in extra replaces the whole top-level value and is not merged:
    // passing "complete" with only "stars" leaves no score, and the card must then read "Best
    // score: 0".
    static json level(json extra = json::object()) {
        json record = *packLevel(1);
        record.erase("complete");
        for (auto& [key, value] : extra.items()) record[key] = value;
        return record;
    }
};

TEST_F(LevelInfoWindowTest, TheCardShowsStarsChestAndBestScoreOfTheRecord) {
    ASSERT_NO_FATAL_FAILURE(toLobby());
    // The inner lists start with numbers, so the JSON library builds arrays of pairs from them and
    // not objects.
    const json chest = {
        {"random_chest", {{1, 50}}}, {"secondary_target_award", 1}, {"secondary_target_type", {{1001, 5}}}};
    // One row of the table: starsDrawn is how many stars the card must hold, and earned is how
    // many of them, counted from the left, must look won.
    struct Case {
        const char* what;
        json record;
        int starsDrawn, earned;
        const char* bestScore;
        bool chest;
    };
    // The rows cover the limits of the star count: 7 stars must show as 3 and -1 as 0. A chest
    // needs both a filled "random_chest" and a "secondary_target_type"; taking either away must
    // bring back the plain chest picture.
    const Case cases[] = {
        {"never won", level({{"score_targets", {100, 200, 300}}}), 3, 0, "Best score: 0", false},
        {"won with two stars",
         level({{"score_targets", {100, 200, 300}}, {"complete", {{"score", 4200}, {"stars", 2}}}}), 3, 2,
         "Best score: 4200", false},
        {"stars above three", level({{"score_targets", {100, 200, 300}}, {"complete", {{"stars", 7}}}}), 3, 3,
         "Best score: 0", false},
        {"stars below none", level({{"score_targets", {100, 200, 300}}, {"complete", {{"stars", -1}}}}), 3, 0,
         "Best score: 0", false},
        {"no score targets",
         [] {
             json r = level({{"complete", {{"score", 10}, {"stars", 1}}}});
             r.erase("score_targets");
             return r;
         }(),
         0, 0, "Best score: 10", false},
        {"a chest to find", level(chest), 3, 0, "Best score: 0", true},
        {"prizes but an empty list",
         [&] {
             json r = level(chest);
             r["random_chest"] = json::array();
             return r;
         }(),
         3, 0, "Best score: 0", false},
        {"prizes without a secondary target",
         [&] {
             json r = level(chest);
             r.erase("secondary_target_type");
             return r;
         }(),
         3, 0, "Best score: 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelInfoWindow* window = open(c.record);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->title()->text(), "Level 1");
        // Fatal, because the loop below indexes the stars up to this count.
        ASSERT_EQ(int(window->stars().size()), c.starsDrawn);
        // With "score_targets" erased this falls back to an empty array, which is never indexed
        // because that row expects 0 stars.
        const auto targets = c.record.value("score_targets", json::array());
        for (int i = 0; i < c.starsDrawn; ++i) {
            const ImageContainer* star = window->stars()[size_t(i)];
            // With 2 earned and targets 100, 200, 300, stars 0 and 1 must say "Already scored" and
            // star 2 must say "Score 300 points".
            const bool earned = i < c.earned;
            EXPECT_TRUE(shows(star->image(), earned ? "finish_lv_star" : "start_lv_star_need")) << i;
            EXPECT_EQ(star->hint, earned
                                      ? "Already scored"
                                      : "Score " + std::to_string(targets[size_t(i)].get<int>()) + " points");
            EXPECT_FLOAT_EQ(star->x(), float(LevelInfoWindow::STARS_COORDS[size_t(i)].x));
        }
        EXPECT_EQ(window->bestScore()->text(), c.bestScore);
        EXPECT_TRUE(
            shows(window->chest()->image(), c.chest ? "finish_lv_star_chest" : "start_lv_star_chest"));
        EXPECT_EQ(window->chest()->hint,
                  Language::getString(c.chest ? "destroy_chest_to_get_bonus" : "chest_destroyed"));
        EXPECT_FALSE(window->tasksPanel()->items().empty());
        // The card has to be gone before the next row, or open could hand back the old one.
        closeCard();
    }
}

TEST_F(LevelInfoWindowTest, StartTakesOneLifeAndBuildsTheLevelOnce) {
    ASSERT_NO_FATAL_FAILURE(toLobby());
    const int lives = Match3::user().lifes();
    LevelInfoWindow::show(packLevel(Match3::user().level()));
    ASSERT_TRUE(stepUntil([] { return card() != nullptr; }, 60));
    driver->stepFrames(40);
    EXPECT_TRUE(std::ranges::any_of(
        fake->plays(), [](const auto& p) { return p.name.find("LvlInfoOpen") != std::string::npos; }));
    snapshot("level_card_640x960");

    AppLog::clear();
    // Held in a pointer so both taps go to the same button. The second tap must change nothing:
    // one "level/start" call in the log and one life taken.
    BaseButton* play = card()->playButton();
    driver->tap(play);
    driver->tap(play);
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenGame() && MainGame::instance(); }, 600))
        << AppLog::text();
    const auto lines = logLines();
    EXPECT_EQ(std::ranges::count(lines, "FakeServer callMethod level/start"), 1);
    EXPECT_TRUE(logHas("[MainGame] init :: easy = 0"));
    EXPECT_EQ(MainGame::instance()->levelId(), 1);
    EXPECT_EQ(Match3::user().lifes(), lives - 1);
    EXPECT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<LevelInfoWindow>(); }, 120));

    // Asked for while the level screen is current, the card does not open.
    LevelInfoWindow::show(packLevel(1));
    EXPECT_FALSE(WindowHelper::isWndShown<LevelInfoWindow>());
}

TEST_F(LevelInfoWindowTest, ARecordTheLevelScreenWouldRefuseCostsNoLife) {
    ASSERT_NO_FATAL_FAILURE(toLobby(960, 640));
    const int lives = Match3::user().lifes();
    // Empty tiles and seeds make the record unplayable, yet the card itself must still open for
    // it.
    LevelInfoWindow* window = open(level({{"tileMap", json::array()}, {"random_seed", json::array()}}));
    ASSERT_TRUE(window);
    AppLog::clear();
    driver->tap(window->playButton());
    // Something that must not happen cannot be waited for, so a fixed 60 frames give a wrong start
    // time to show up.
    driver->stepFrames(60);
    EXPECT_FALSE(logHas("level/start")) << AppLog::text();
    // Proves the tap did reach the button, so the missing call above comes from the refusal and
    // not from a missed tap.
    EXPECT_TRUE(logHas("[LevelInfoWindow] play :: level refused"));
    EXPECT_EQ(Match3::user().lifes(), lives);
    EXPECT_TRUE(MainView::instance()->isScreenLobby());
}

TEST_F(LevelInfoWindowTest, WithoutALifeTheNoLivesWindowOpensInstead) {
    ASSERT_NO_FATAL_FAILURE(toLobby(960, 640));
    // Set before the card is asked for, as it is the request itself that must lead to the other
    // window.
    Match3::user().setLifes(0);
    LevelInfoWindow::show(packLevel(1), true);
    driver->stepFrames(40);
    EXPECT_FALSE(WindowHelper::isWndShown<LevelInfoWindow>());
    auto* noLives = dynamic_cast<NoLifesWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(noLives);
    // The true passed to show has to arrive in the parameters of the window that opens instead.
    EXPECT_TRUE(noLives->params().value<bool>("afterComplete"));
}

TEST_F(LevelInfoWindowTest, TheWideCardAndItsCloseButton) {
    ASSERT_NO_FATAL_FAILURE(toLobby(960, 640));
    LevelInfoWindow* window = open(level({{"complete", {{"score", 4200}, {"stars", 2}}}}));
    ASSERT_TRUE(window);
    snapshot("level_card_960x640");
    // The card is smaller on a wide screen; its Start label still reads, on one line.
    auto* play = dynamic_cast<BaseButton*>(driver->find("level_info_play"));
    ASSERT_TRUE(play && play->labelField());
    const platform::TextField* label = play->labelField();
    // The height of one local unit on the screen is the label's total vertical scale, and times
    // the font size it gives the size a player sees. A font size of 30 at a scale of 0.7 would
    // give 21, above the limit of 18.
    const float onScreen =
        label->usedFontSize() * (label->localToGlobal({0, 1}).y - label->localToGlobal({0, 0}).y);
    EXPECT_GE(onScreen, 18.f);
    EXPECT_EQ(label->layout().lines.size(), 1u);
    driver->tap(driver->find("close"));
    EXPECT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<LevelInfoWindow>(); }, 120));
    EXPECT_TRUE(MainView::instance()->isScreenLobby());
}

}  // namespace
