#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "UI/ComicsSlides.h"
#include "UI/LevelComplete.h"
#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/elements/ComicsButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/WinPopupWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Levels.h"
#include "platform/display/Image.h"
#include "platform/files/Files.h"
#include "support/LevelFixture.h"

namespace {

using nlohmann::json;

// The comic layer over the lobby, on the data pack's pictures.
class ComicsSlidesTest : public LevelFixture {
  protected:
    static ComicsSlides* layer() { return ComicsSlides::instance(); }
    // The layer shown with every picture in place, its new step still fading in.
    bool picturesShown(int frames = 600) {
        return stepUntil([] { return layer() && !layer()->pictures().empty(); }, frames);
    }
    // Opens a comic step straight on the lobby; the flag tells whether its callback has run.
    void open(std::pair<int, int> pair) {
        ComicsSlides::show(pair, [this] { ++calls; });
    }
    static std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        for (platform::Image* image : layer()->pictures()) ids.push_back(image->name());
        return ids;
    }
    int calls = 0;
};

// The slots of comic 1 (four pictures, n = 4) on both screens: x and y of every picture's centre,
// with the clamps at the screen's edges.
TEST_F(ComicsSlidesTest, TheFourPicturesOfTheFirstComicTakeTheirSlotsOnBothScreens) {
    struct Case {
        int w, h;
        std::vector<std::pair<float, float>> centres;
    } cases[] = {
        {640, 960, {{224, 120}, {416, 360}, {224, 600}, {416, 840}}},
        {960, 640, {{180, 224}, {360, 416}, {600, 224}, {780, 416}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ASSERT_NO_FATAL_FAILURE(boot(c.w, c.h));
        open({1, 1});
        ASSERT_TRUE(picturesShown()) << AppLog::text();
        EXPECT_EQ(layer()->slotCount(), 4);
        ASSERT_EQ(layer()->pictures().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            platform::Image* p = layer()->pictures()[i];
            EXPECT_FLOAT_EQ(p->x(), c.centres[i].first) << i;
            EXPECT_FLOAT_EQ(p->y(), c.centres[i].second) << i;
            EXPECT_NEAR(p->width(), 264, 0.5);
        }
        ASSERT_TRUE(stepUntil([] { return layer()->listening(); }, 300));
        EXPECT_TRUE(driver->snapshot(
            (shots() / ("comics_1_1_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png")).string()));
        game.reset();
        driver.reset();
        resetAll();
    }
}

// A comic left with one picture (the other did not load) takes the whole screen as its slot; the
// picture still fits within the margins the clamps keep, on both screens.
TEST_F(ComicsSlidesTest, APictureAloneStaysWithinTheScreen) {
    for (auto [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(boot(w, h));
        makeApp({"gui_mobile"});
        std::filesystem::remove(app.path() / ComicsSlides::picturePath("4_2_2"));
        platform::Files::setAppDir(app.path());
        open({5, 1});
        ASSERT_TRUE(picturesShown()) << AppLog::text();
        EXPECT_EQ(layer()->slotCount(), 1);
        ASSERT_EQ(shownIds(), (std::vector<std::string>{"4_2_1"}));
        const platform::Rect r = layer()->pictures()[0]->bounds(nullptr);
        EXPECT_GE(r.x, w * 0.05f - 1);
        EXPECT_LE(r.right(), w * 0.95f + 1);
        EXPECT_GE(r.y, h * 0.02f - 1);
        EXPECT_LE(r.bottom(), h * 0.98f + 1);
        // As large as the margins allow: one side meets them.
        EXPECT_TRUE(r.width > w * 0.9f - 2 || r.height > h * 0.96f - 2) << r.width << "x" << r.height;
        ASSERT_TRUE(stepUntil([] { return layer()->listening(); }, 300));
        EXPECT_TRUE(driver->snapshot(
            (shots() / ("comics_alone_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string()));
        game.reset();
        driver.reset();
        resetAll();
        std::filesystem::remove_all(app.path() / "gui_mobile");
    }
}

// A later step of a three-step comic: the earlier steps at once, the new one fading in, each in the
// slot of its place in the comic; the layer takes touches only once the fade has ended.
TEST_F(ComicsSlidesTest, ALaterStepShowsTheEarlierOnesAtOnceAndFadesInTheNewOne) {
    ASSERT_NO_FATAL_FAILURE(boot(960, 640));
    open({3, 3});
    ASSERT_TRUE(picturesShown()) << AppLog::text();
    EXPECT_EQ(layer()->slotCount(), 3);
    ASSERT_EQ(shownIds(), (std::vector<std::string>{"3_1", "3_2", "3_3"}));
    const auto& p = layer()->pictures();
    EXPECT_EQ(p[0]->parent(), layer());
    EXPECT_EQ(p[1]->parent(), layer());
    ASSERT_NE(p[2]->parent(), layer());
    EXPECT_FLOAT_EQ(p[2]->parent()->alpha(), 0);
    EXPECT_FLOAT_EQ(p[0]->x(), 224);
    EXPECT_FLOAT_EQ(p[1]->x(), 480);
    EXPECT_FLOAT_EQ(p[1]->y(), 416);
    EXPECT_FLOAT_EQ(p[2]->x(), 736);
    // A touch during the wait and the fade does nothing.
    driver->stepMs(400);
    EXPECT_FLOAT_EQ(p[2]->parent()->alpha(), 0);
    driver->tap(platform::Point{480, 320});
    driver->stepMs(700);
    EXPECT_GT(p[2]->parent()->alpha(), 0.05f);
    EXPECT_LT(p[2]->parent()->alpha(), 0.9f);
    driver->tap(platform::Point{480, 320});
    EXPECT_FALSE(layer()->listening());
    ASSERT_TRUE(stepUntil([] { return layer()->listening(); }, 60));
    EXPECT_FLOAT_EQ(p[2]->parent()->alpha(), 1);
    driver->tap(platform::Point{480, 320});
    EXPECT_TRUE(stepUntil([] { return layer() == nullptr; }, 120));
    EXPECT_EQ(calls, 1);
}

// What ends a comic without a touch: nothing to show. A missing file is left out of the layer and of
// the slots.
TEST_F(ComicsSlidesTest, AComicWithNothingToShowClosesAtOnceAndAMissingPictureIsLeftOut) {
    ASSERT_NO_FATAL_FAILURE(boot());
    for (auto pair : {std::pair{9, 1}, std::pair{1, 2}}) {
        SCOPED_TRACE(ComicsSlides::historyKey(pair));
        calls = 0;
        open(pair);
        ASSERT_TRUE(stepUntil([] { return layer() == nullptr; }, 300)) << AppLog::text();
        EXPECT_EQ(calls, 1);
    }
    // From here on the pictures come from a copy of the pack's that lacks one file.
    makeApp({"gui_mobile"});
    ASSERT_TRUE(std::filesystem::remove(app.path() / ComicsSlides::picturePath("1_2_1")));
    platform::Files::setAppDir(app.path());
    calls = 0;
    open({2, 1});
    ASSERT_TRUE(picturesShown()) << AppLog::text();
    EXPECT_EQ(layer()->slotCount(), 3);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"1_2_2", "1_2_4", "1_2_3"}));
    // A second comic asked for meanwhile is dropped, and its caller goes on.
    int second = 0;
    ComicsSlides::show({1, 1}, [&second] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(calls, 0);
}

// Only a pair of whole numbers names a comic; anything else in the level data shows nothing, marks
// nothing and goes on at once.
TEST_F(ComicsSlidesTest, ALevelWhoseComicIsNotAPairOfWholeNumbersShowsNothing) {
    ASSERT_NO_FATAL_FAILURE(boot());
    for (const json& bad : {json(5), json("1_1"), json::array({1}), json::array({1, 1, 1}),
                            json::array({"1", 1}), json::array({1.5, 1}), json::object()}) {
        SCOPED_TRACE(bad.dump());
        calls = 0;
        ComicsSlides::checkShowNextStep({{"id", 3}, {"tutor_comics", bad}}, [this] { ++calls; });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(layer(), nullptr);
    }
    EXPECT_TRUE(LocalConnection::loadData(LocalConnection::DATA_COMICS_HISTORY).empty());
    // A stored history that is not an object counts as empty.
    LocalConnection::saveData(LocalConnection::DATA_COMICS_HISTORY, json::array({"1_1"}));
    EXPECT_FALSE(ComicsSlides::wasShownOnStep({{"id", 3}, {"tutor_comics", {1, 1}}}));
}

// The first win of a level with a comic, through the after-win sequence: the comic comes after the
// marker's glide, flies into the lobby's comics button on a touch and gives the lobby back; a replay
// shows nothing.
TEST_F(ComicsSlidesTest, TheFirstWinOfALevelWithAComicShowsItOnceAndItFliesIntoTheComicsButton) {
    FakeServer::saveUserDB({{"level", 3}});
    for (int id = 1; id < 3; ++id)
        FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 5000}, {"stars", 2}});
    ASSERT_NO_FATAL_FAILURE(boot());
    const auto record = Levels::getLevelsByID(3);
    ASSERT_TRUE(record);
    (*record)["tutor_comics"] = {1, 1};
    const auto win = [&] {
        startLevel(record);
        ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenGame(); }, 600));
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 600));
        MainGame::instance()->winGame();
        ASSERT_TRUE(stepUntil(
            [] {
                auto* w = dynamic_cast<WinPopupWindow*>(WindowHelper::getActiveWindow());
                return w && w->windowState() == BaseWindow::WindowState::Open;
            },
            1500))
            << AppLog::text();
        ASSERT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() == nullptr; }, 300));
        driver->stepMs(int(InGameLoaderAnimation::FADE_OUT_SECONDS * 1000) + 50);
        driver->tap(WindowHelper::getActiveWindow()->closeButton());
    };
    ASSERT_NO_FATAL_FAILURE(win());
    ASSERT_TRUE(stepUntil([] { return layer() != nullptr; }, 600)) << AppLog::text();
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::DATA_COMICS_HISTORY), json({{"1_1", 1}}));
    EXPECT_TRUE(ComicsSlides::wasShownOnStep(*record));
    // Half a second of fade-in, counted from the request; on screen only after a second.
    EXPECT_FALSE(layer()->isOnStage());
    driver->stepMs(250);
    EXPECT_NEAR(layer()->alpha(), 0.5, 0.1);
    ASSERT_TRUE(stepUntil([] { return layer()->isOnStage(); }, 120));
    EXPECT_FLOAT_EQ(layer()->alpha(), 1);
    ASSERT_TRUE(picturesShown());
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"1_1_1", "1_1_2", "1_1_4", "1_1_3"}));
    EXPECT_FALSE(Lobby::instance()->touchable());
    ASSERT_TRUE(stepUntil([] { return layer()->listening(); }, 300));

    ComicsButton* target = Lobby::instance()->btnComics();
    ASSERT_TRUE(target);
    const platform::Rect aim = target->bounds(nullptr);
    platform::Image* first = layer()->pictures().front();
    driver->tap(first);
    driver->stepMs(int(ComicsSlides::FLIGHT_SECONDS * 1000) + 20);
    ASSERT_TRUE(layer());
    const platform::Point at = first->localToGlobal({first->pivotX(), first->pivotY()});
    EXPECT_NEAR(at.x, aim.x + aim.width / 2, 1);
    EXPECT_NEAR(at.y, aim.y + aim.height / 2, 1);
    EXPECT_NEAR(first->scaleX(), ComicsSlides::FLIGHT_SCALE, 0.01);
    EXPECT_NEAR(layer()->alpha(), 0.2, 0.05);
    EXPECT_FALSE(Lobby::instance()->touchable());
    ASSERT_TRUE(stepUntil([] { return layer() == nullptr; }, 60));
    EXPECT_TRUE(stepUntil([] { return Lobby::instance()->touchable(); }, 10));
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<LevelInfoWindow>(); }, 300)) << AppLog::text();
    EXPECT_FALSE(LevelComplete::running());

    WindowHelper::getActiveWindow()->onClose();
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 120));
    ASSERT_NO_FATAL_FAILURE(win());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<LevelInfoWindow>(); }, 600)) << AppLog::text();
    EXPECT_EQ(layer(), nullptr);
}

// The back key can leave the lobby under the layer: the pictures then fade where they are, and the
// layer still closes and calls back once.
TEST_F(ComicsSlidesTest, WithoutTheLobbyThePicturesFadeInPlaceAndTheLayerStillCallsBack) {
    ASSERT_NO_FATAL_FAILURE(boot());
    open({1, 1});
    ASSERT_TRUE(picturesShown());
    ASSERT_TRUE(stepUntil([] { return layer()->listening(); }, 300));
    driver->back();
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenMenu(); }, 120));
    ASSERT_TRUE(layer());
    platform::Image* first = layer()->pictures().front();
    const float x = first->x(), y = first->y();
    driver->tap(platform::Point{320, 480});
    driver->stepMs(500);
    ASSERT_TRUE(layer());
    EXPECT_FLOAT_EQ(first->x(), x);
    EXPECT_FLOAT_EQ(first->y(), y);
    EXPECT_TRUE(stepUntil([] { return layer() == nullptr; }, 60));
    EXPECT_EQ(calls, 1);
    driver->stepMs(1000);
    EXPECT_EQ(calls, 1);
}

// A turn of the device lays the comic out again for the new screen.
TEST_F(ComicsSlidesTest, ATurnOfTheDeviceLaysTheComicOutAgain) {
    ASSERT_NO_FATAL_FAILURE(boot(640, 960));
    open({1, 1});
    ASSERT_TRUE(picturesShown());
    driver->rotate();
    driver->stepFrames(2);
    platform::Image* last = layer()->pictures().back();
    EXPECT_FLOAT_EQ(last->x(), 780);
    EXPECT_FLOAT_EQ(last->y(), 416);
    EXPECT_FLOAT_EQ(layer()->veil()->quadWidth(), 960);
}

}  // namespace
