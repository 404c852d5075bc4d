#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "UI/elements/PlayNowButton.h"
#include "UI/mapElements/BaseMapAnimationLayer.h"
#include "UI/mapElements/MapAnimations1.h"
#include "UI/mapElements/MapAnimations2.h"
#include "UI/mapElements/MapAnimations3.h"
#include "UI/mapElements/MapAnimations4.h"
#include "UI/mapElements/MapAnimations5.h"
#include "UI/mapElements/MapAnimations6.h"
#include "UI/mapElements/MapLevel.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"
#include "support/GameFixture.h"

namespace {

std::unique_ptr<BaseMapAnimationLayer> makeLayer(int episode) {
    switch (episode) {
        case 1:
            return BaseMapAnimationLayer::create<MapAnimations1>(1);
        case 2:
            return BaseMapAnimationLayer::create<MapAnimations2>(2);
        case 3:
            return BaseMapAnimationLayer::create<MapAnimations3>(3);
        case 4:
            return BaseMapAnimationLayer::create<MapAnimations4>(4);
        case 5:
            return BaseMapAnimationLayer::create<MapAnimations5>(5);
        default:
            return BaseMapAnimationLayer::create<MapAnimations6>(6);
    }
}

// The alpha of something that, every period from start, fades from 0 to peak over rise seconds and
// back over fall seconds, after a delay.
double blinkAlpha(double t, double delay, double period, double rise, double fall, double peak) {
    double best = 0;
    for (double start = delay; start <= t; start += period) {
        const double u = t - start;
        if (u <= rise)
            best = std::max(best, peak * u / rise);
        else if (u <= rise + fall)
            best = std::max(best, peak * (rise + fall - u) / fall);
    }
    return best;
}

constexpr float degrees(float d) {
    return d * std::numbers::pi_v<float> / 180;
}

}  // namespace

// Layers built on the stage of the whole game, over the data pack, on the game's own clock.
class MapAnimationsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
    void boot(const std::filesystem::path& appDir) {
        start(appDir);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        // The menu's own openings are over before a layer is counted against the clock.
        driver->stepMs(10000);
        AppLog::clear();
    }
    template <class Layer = BaseMapAnimationLayer>
    Layer* build(int episode) {
        built = driver->juggler().elapsedTime();
        auto* layer = driver->stage().addChild(makeLayer(episode));
        return dynamic_cast<Layer*>(layer);
    }
    // Seconds of the game's clock since the last layer was built.
    double since() { return driver->juggler().elapsedTime() - built; }
    void stepTo(double seconds) { driver->stepMs(int64_t(std::llround((seconds - since()) * 1000))); }
    platform::Juggler& clock() { return driver->juggler(); }

    double built = 0;
};

TEST_F(MapAnimationsTest, EachEpisodeShowsItsOwnStarsLightsAndClipsFromThePack) {
    boot(pack());
    struct Case {
        int episode;
        size_t stars, lights, movies;
    };
    const Case cases[] = {{1, 0, 0, 1}, {2, 4, 3, 3}, {3, 5, 5, 1}, {4, 5, 3, 3}, {5, 3, 5, 5}, {6, 0, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("episode " + std::to_string(c.episode));
        BaseMapAnimationLayer* layer = build(c.episode);
        EXPECT_EQ(layer->mapId(), c.episode);
        EXPECT_EQ(layer->stars().size(), c.stars);
        EXPECT_EQ(layer->lights().size(), c.lights);
        EXPECT_EQ(layer->movies().size(), c.movies);
        // A light covers the whole map, whatever size its picture is drawn at.
        for (const platform::Image* light : layer->lights()) {
            EXPECT_FLOAT_EQ(light->width(), 750);
            EXPECT_NEAR(light->height(), 1000, 1);
        }
        for (const platform::MovieClip* movie : layer->movies()) EXPECT_GT(movie->numFrames(), 1);
        layer->destroy();
    }
    EXPECT_FALSE(logHas("left out")) << AppLog::text();
    EXPECT_FALSE(logHas("no picture")) << AppLog::text();
}

TEST_F(MapAnimationsTest, StarsAndLightsOfTheSnowMapBlinkInTheirCycles) {
    boot(pack());
    auto* layer = build(3);
    ASSERT_EQ(layer->stars().size(), 5u);
    ASSERT_EQ(layer->lights().size(), 5u);
    // A star cycle is 4 s (the last row's 2 s delay and 2 s of fading), so the 4-s star first lights
    // as the second cycle begins and then blinks every 4 s. A light cycle is 16 s, each light 4 s
    // after the one before, the fourth and fifth still fading when the next cycle begins.
    int starSamples = 0, litLights = 0;
    for (double t = 0.25; t <= 40; t += 0.25) {
        stepTo(t);
        const double now = since();
        SCOPED_TRACE("at " + std::to_string(now) + " s");
        for (size_t i = 0; i < layer->stars().size(); ++i) {
            const double expected = blinkAlpha(now, MapAnimations3::STARS[i].delay, 4, 1, 1, 1);
            ASSERT_NEAR(layer->stars()[i]->alpha(), expected, 0.02) << "star " << i;
            starSamples += expected > 0.5;
        }
        for (size_t k = 0; k < layer->lights().size(); ++k) {
            const double expected = blinkAlpha(now, 4.0 * double(k), 16, 4, 4, 0.6);
            ASSERT_NEAR(layer->lights()[k]->alpha(), expected, 0.02) << "light " << k;
            litLights += expected > 0.3;
        }
    }
    EXPECT_GT(starSamples, 0);
    EXPECT_GT(litLights, 0);
    // The 4-s star is still dark just before 4 s and lit within the second cycle.
    EXPECT_NEAR(blinkAlpha(3.9, 4, 4, 1, 1, 1), 0, 1e-9);
}

TEST_F(MapAnimationsTest, TheMeadowSwingsItsWheelAndBurstsAtMostFourStarsAtATime) {
    boot(pack());
    auto* layer = build<MapAnimations1>(1);
    ASSERT_TRUE(layer && layer->wheel() && layer->rainbow());
    EXPECT_FLOAT_EQ(layer->wheel()->rotation(), degrees(-10));
    EXPECT_FLOAT_EQ(layer->rainbow()->alpha(), 0);
    int most = 0;
    float lowest = 0, highest = 0;
    std::vector<std::pair<double, float>> rainbow;
    for (double t = 0.05; t <= 60; t += 0.05) {
        stepTo(t);
        most = std::max(most, layer->burstStars());
        ASSERT_LE(layer->burstStars(), 4) << "at " << since();
        const float r = layer->wheel()->rotation();
        ASSERT_GE(r, degrees(-10) - 1e-4f);
        ASSERT_LE(r, degrees(10) + 1e-4f);
        lowest = std::min(lowest, r), highest = std::max(highest, r);
        rainbow.emplace_back(since(), layer->rainbow()->alpha());
    }
    EXPECT_EQ(most, 4);
    EXPECT_NEAR(lowest, degrees(-10), 1e-3);
    EXPECT_NEAR(highest, degrees(10), 1e-3);
    // The wheel is at +10 degrees after each odd 2 s and back at -10 after each even 2 s.
    stepTo(62);
    EXPECT_NEAR(layer->wheel()->rotation(), degrees(10), degrees(0.5));
    // The rainbow: in over 2 s, full until 8 s, out by 10 s, dark until the cycle restarts at 12 s.
    auto alphaAt = [&](double at) {
        for (const auto& [t, a] : rainbow)
            if (t >= at) return a;
        return -1.f;
    };
    for (int cycle : {0, 4}) {
        const double c = 12.0 * cycle;
        SCOPED_TRACE("cycle starting at " + std::to_string(c));
        EXPECT_NEAR(alphaAt(c + 1), 0.5, 0.03);
        EXPECT_NEAR(alphaAt(c + 5), 1, 1e-3);
        EXPECT_NEAR(alphaAt(c + 9), 0.5, 0.03);
        EXPECT_NEAR(alphaAt(c + 11), 0, 1e-3);
    }
}

TEST_F(MapAnimationsTest, TheFirefliesTakeTurnsSecondThirdFirstWithTheirPauses) {
    boot(pack());
    auto* layer = build<MapAnimations2>(2);
    ASSERT_TRUE(layer);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(layer->firefly(i));
        EXPECT_FALSE(layer->firefly(i)->visible());
        EXPECT_FLOAT_EQ(layer->firefly(i)->scaleX(), 3.6f);
    }
    // Which one shows, each time that changes.
    struct Turn {
        int firefly;
        double at;
    };
    std::vector<Turn> turns;
    int shown = -1;
    for (double t = 0; turns.size() < 5 && t < 30; t += 1.0 / 60) {
        driver->stepFrames(1);
        int now = -1;
        for (int i = 0; i < 3; ++i)
            if (layer->firefly(i)->visible()) {
                EXPECT_EQ(now, -1) << "two fireflies at once";
                now = i;
            }
        if (now != shown && now >= 0) turns.push_back({now, since()});
        shown = now;
    }
    ASSERT_EQ(turns.size(), 5u);
    const int order[] = {1, 2, 0, 1, 2};
    EXPECT_NEAR(turns[0].at, 1.5, 0.04);
    for (size_t n = 0; n < turns.size(); ++n) {
        SCOPED_TRACE("turn " + std::to_string(n));
        EXPECT_EQ(turns[n].firefly, order[n]);
        if (n == 0) continue;
        // One loop of the one before, then the pause before this one: 2.5 s less its index.
        const double loop = layer->firefly(order[n - 1])->totalTime();
        EXPECT_NEAR(turns[n].at - turns[n - 1].at, loop + 2.5 - order[n], 0.04);
    }
}

TEST_F(MapAnimationsTest, ClipsRestAfterEachLoopForTheirOwnPause) {
    boot(pack());
    struct Case {
        int episode;
        const char* clip;
        double pause;
        bool hides;
    };
    const Case cases[] = {
        {3, "Map3Scallop", 5, false}, {4, "Map4Eyes1", 4, false}, {4, "Map4Eyes2", 6, false},
        {4, "Map4Cube", 4, false},    {5, "Map5Yeys1", 5, true},  {6, "Map6Mouth1", 4, false},
        {6, "Map6Eyes1", 5, false},   {6, "Map6Eyes2", 4, false}, {6, "Map6Eyes3", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        BaseMapAnimationLayer* layer = build(c.episode);
        auto* clip = dynamic_cast<platform::MovieClip*>(layer->childByName(c.clip));
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->isPlaying());
        const double loop = clip->totalTime();
        // Just after the loop: stopped on its first frame.
        stepTo(loop + 0.1);
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_EQ(clip->currentFrame(), 0);
        EXPECT_EQ(clip->visible(), !c.hides);
        // Still resting just before the pause is over, playing again after it.
        stepTo(loop + c.pause - 0.05);
        EXPECT_FALSE(clip->isPlaying());
        stepTo(loop + c.pause + 0.05);
        EXPECT_TRUE(clip->isPlaying());
        EXPECT_TRUE(clip->visible());
        layer->destroy();
    }
}

TEST_F(MapAnimationsTest, EachBallComesBackAfterAWholeNumberOfSecondsFromThreeToSeven) {
    boot(pack());
    // The four balls end their first loop together; they draw in the order they were added.
    auto random = std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.0, 0.999, 0.5, 0.25});
    platform::Random::Scope scope(random);
    BaseMapAnimationLayer* layer = build(5);
    std::vector<platform::MovieClip*> balls;
    for (int n = 1; n <= 4; ++n) {
        auto* ball = dynamic_cast<platform::MovieClip*>(layer->childByName("Map5Balls" + std::to_string(n)));
        ASSERT_TRUE(ball);
        EXPECT_FLOAT_EQ(ball->scaleX(), 3.6f);
        balls.push_back(ball);
    }
    const double loop = balls[0]->totalTime();
    const double pauses[] = {3, 7, 5, 4};
    stepTo(loop + 0.1);
    EXPECT_EQ(random->draws(), 4u);
    for (const platform::MovieClip* ball : balls) EXPECT_FALSE(ball->visible());
    for (const double at : {2.95, 3.05, 3.95, 4.05, 4.95, 5.05, 6.95, 7.05}) {
        stepTo(loop + at);
        for (size_t i = 0; i < balls.size(); ++i) {
            SCOPED_TRACE("ball " + std::to_string(i + 1) + " at " + std::to_string(at) + " s after its loop");
            // Back for one loop, then resting again.
            const bool back = at > pauses[i] && at < pauses[i] + loop;
            EXPECT_EQ(balls[i]->visible(), back);
            EXPECT_EQ(balls[i]->isPlaying(), back);
        }
    }
}

TEST_F(MapAnimationsTest, ADestroyedLayerLeavesNothingRunningOnTheClock) {
    boot(pack());
    for (int episode = 1; episode <= 6; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        const size_t held = clock().size(), calls = clock().pendingCalls();
        BaseMapAnimationLayer* layer = build(episode);
        // Far enough for bursts, restarts and replays to be under way.
        stepTo(7.3);
        EXPECT_GT(clock().size() + clock().pendingCalls(), held + calls);
        // All that the layer added to the clock is its own.
        EXPECT_EQ(layer->heldBy(clock()), clock().size() - held);
        const auto life = layer->lifeWatch();
        layer->destroy();
        EXPECT_TRUE(life.expired());
        EXPECT_EQ(clock().pendingCalls(), calls);
        driver->stepFrames(1);
        EXPECT_EQ(clock().size(), held);
        driver->stepMs(20000);
        EXPECT_EQ(clock().size(), held);
        EXPECT_EQ(clock().pendingCalls(), calls);
    }
}

TEST_F(MapAnimationsTest, APackWithoutTheDecorationsLeavesEachMissingPieceOutAndRunsTheRest) {
    // Today's small pack: texts and settings but no pictures or clips at all.
    makeSmallApp();
    boot(app.path());
    const size_t held = clock().size(), calls = clock().pendingCalls();
    for (int episode = 1; episode <= 6; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        BaseMapAnimationLayer* layer = build(episode);
        EXPECT_EQ(layer->numChildren(), 0);
        driver->stepMs(30000);
        EXPECT_FALSE(layer->disposed());
        layer->destroy();
        driver->stepFrames(1);
        EXPECT_EQ(clock().size(), held);
        EXPECT_EQ(clock().pendingCalls(), calls);
    }
    // One line for each missing piece, not one for each time it would have played.
    EXPECT_TRUE(logHas("[BaseMapAnimationLayer] map 5 : no clip Map5Balls3 - it is left out"))
        << AppLog::text();
    size_t beehive = 0;
    for (const std::string& line : logLines()) beehive += line.find("no clip Beehive") != std::string::npos;
    EXPECT_EQ(beehive, 1u);
}

// The layers on the lobby's map: from the menu into the lobby, then from episode to episode.
class MapDecorationInLobbyTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
    static bool settledInLobby() {
        return MainView::instance() && MainView::instance()->isScreenLobby() && Map::instance() &&
               Map::pendingLoads() == 0 && !InGameLoaderAnimation::registered();
    }
    void toLobby(int width, int height) {
        // Level 7 is on the second episode's map.
        FakeServer::saveUserDB({{"level", 7}});
        start(pack(), width, height);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil(settledInLobby, 600)) << AppLog::text();
        driver->stepFrames(120);  // the transition loader fades out
    }
    void switchTo(int episode) {
        Map::loadMap(episode);
        ASSERT_TRUE(stepUntil([] { return Map::pendingLoads() == 0; }, 600)) << AppLog::text();
    }
    void snapshot(const std::string& name) {
        const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot(dir + "/" + name + ".png"));
    }
    // Every decoration layer on the stage, wherever it hangs.
    static int layersOn(const platform::DisplayObject* node) {
        int n = dynamic_cast<const BaseMapAnimationLayer*>(node) != nullptr;
        if (const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(node))
            for (int i = 0; i < c->numChildren(); ++i) n += layersOn(c->childAt(i));
        return n;
    }
};

TEST_F(MapDecorationInLobbyTest, TheLobbyShowsTheEpisodesLayerOverThePictureAndUnderTheButtons) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{640, 960}, Size{960, 640}}) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(size);
        toLobby(s.w, s.h);
        Map* map = Map::instance();
        ASSERT_EQ(Map::currentEpisode(), 2);
        auto* layer = dynamic_cast<MapAnimations2*>(map->decoration());
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->parent(), map->pictureArea());
        EXPECT_GT(map->pictureArea()->childIndex(layer), map->pictureArea()->childIndex(map->picture()));
        ASSERT_FALSE(map->mapLevels().empty());
        for (const auto& [id, button] : map->mapLevels())
            EXPECT_GT(map->childIndex(button), map->childIndex(map->pictureArea()));
        // The clips standing over the map's edge do not move the map off its centre.
        EXPECT_FLOAT_EQ(map->pictureArea()->width(), float(Dimansion::mapWidth()));
        // A firefly and the first light are up by now.
        driver->stepMs(2500);
        snapshot("map_decoration_2_" + size);
        // The other episodes, at moments when most of their content shows.
        for (const int episode : {1, 3, 4, 5, 6}) {
            switchTo(episode);
            driver->stepMs(episode == 1 ? 5300 : 6500);
            snapshot("map_decoration_" + std::to_string(episode) + "_" + size);
        }
        EXPECT_FALSE(logHas("[BaseMapAnimationLayer]")) << AppLog::text();
        TearDown();
        SetUp();
    }
}

TEST_F(MapDecorationInLobbyTest, SwitchingEpisodesLeavesOneLayerAndNothingOfTheOldOnesOnTheClock) {
    toLobby(640, 960);
    platform::Juggler& clock = driver->juggler();
    switchTo(1);
    const size_t held = clock.size(), calls = clock.pendingCalls();
    for (const int episode : {2, 3, 1, 3, 2, 1, 2, 3, 2, 1}) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        switchTo(episode);
        driver->stepMs(1700);
        EXPECT_EQ(layersOn(&driver->stage()), 1);
        EXPECT_EQ(Map::instance()->decoration()->name(), "map_decoration");
        EXPECT_EQ(dynamic_cast<BaseMapAnimationLayer*>(Map::instance()->decoration())->mapId(), episode);
    }
    // Back on the first map, the clock holds what one fresh layer of it holds.
    switchTo(1);
    EXPECT_EQ(clock.size(), held);
    EXPECT_EQ(clock.pendingCalls(), calls);

    // A jump to the third map, as the maps preview makes it: its one layer runs.
    switchTo(3);
    EXPECT_EQ(layersOn(&driver->stage()), 1);
    auto* layer = dynamic_cast<MapAnimations3*>(Map::instance()->decoration());
    ASSERT_TRUE(layer);
    driver->stepMs(1500);
    EXPECT_GT(layer->stars()[0]->alpha(), 0.3f);
    EXPECT_GT(layer->lights()[0]->alpha(), 0.1f);
}
