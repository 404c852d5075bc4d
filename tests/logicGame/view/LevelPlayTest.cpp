#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/AddMovesHelper.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/fakes/FakeTurnViews.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/view/DataPackStage.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/PieceFixture.h"
#include "logicGame/view/PossibleSwap.h"
#include "logicGame/view/animations/PrismaPrismaBlowAnimation.h"
#include "logicGame/view/animations/PromotionText.h"
#include "platform/core/Random.h"

// Levels of the set played for fifty turns through the real board, cell and piece views on the data
// pack's pictures, clips and sounds, with the turn controller on the application's clocks, and the
// level then ended in the middle of a turn: nothing the views started is left on any clock, and
// nothing of them runs afterwards.
namespace {

constexpr int TURNS = 50;

// A swap that completes a run, drawn at random among them.
std::optional<Swap> runSwap(GameData& model) {
    const GameData::PossibleCombinations all = model.getPossibleCombinations();
    if (all.runMoves.empty()) return std::nullopt;
    const size_t first = size_t(platform::Random::nextInt(int(all.runMoves.size())));
    for (size_t k = 0; k < all.runMoves.size(); ++k)
        if (auto swap = swapOfRun(model, all.runMoves[(first + k) % all.runMoves.size()])) return swap;
    return std::nullopt;
}

// A move a player might make: two special pieces together or a prism when there is one (their
// blasts are what the test is after), else a run.
std::optional<Swap> chooseSwap(GameData& model) {
    const GameData::PossibleCombinations all = model.getPossibleCombinations();
    for (const auto* pairs : {&all.bombPairs, &all.prismMoves})
        if (!pairs->empty())
            return swapOfPair(model, (*pairs)[size_t(platform::Random::nextInt(int(pairs->size())))]);
    return runSwap(model);
}

}  // namespace

class LevelPlayTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        levels = DataPackStage::levelSet();
        if (!levels.is_array() || !DataPackStage::available())
            GTEST_SKIP() << "no data pack or level set built";
        stage.emplace(640, 960, true);
        ASSERT_TRUE(stage->loaded);
        host = std::make_unique<PieceHost>(d());
    }
    void TearDown() override {
        PromotionText::reset();
        host.reset();
        stage.reset();
    }
    platform::TestDriver& d() { return stage->d(); }
    // The record as the level catalogue hands it out, with its drawn colour order.
    std::shared_ptr<nlohmann::json> record(int id) const {
        const nlohmann::json* l = DataPackStage::levelOf(levels, id);
        if (!l) return nullptr;
        auto r = std::make_shared<nlohmann::json>(*l);
        (*r)["colors"] = {3, 5, 1, 6, 2, 4};
        return r;
    }
    // Lets every sound end, as real ones do between turns, so that the channels stay free.
    void endSounds() {
        for (int ch = 0; ch < 32; ++ch) stage->audio->finish(ch);
    }
    size_t playsOf(std::initializer_list<const char*> names) const {
        size_t n = 0;
        for (const auto& p : stage->audio->plays())
            for (const char* name : names) n += p.name == name;
        return n;
    }

    nlohmann::json levels;
    std::optional<DataPackStage> stage;
    std::unique_ptr<PieceHost> host;
};

TEST_P(LevelPlayTest, FiftyTurnsThroughTheViewsLeaveNothingOnAnyClockOnceTheBoardGoes) {
    const int level = GetParam();
    auto r = record(level);
    ASSERT_TRUE(r) << "level " << level;
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(uint64_t(level)));
    LevelInfoData::Loaded loaded = LevelInfoData::load(r, 0);
    ASSERT_TRUE(loaded) << loaded.error;
    GameData model(*loaded.level);
    auto* board = host->screen->addChild(std::make_unique<FieldPanelMobile>(model));
    board->init();
    board->updateView();
    const std::shared_ptr<LineBlastMarks> marks = board->lineBlasts();
    TurnTrace trace;
    FakeLevelScreen screen(trace);
    screen.movesShown = 1000;
    GameControllerMath3 controller(model, *board, screen);
    controller.start();

    auto waitForInput = [&] {
        for (int k = 0; k < 600 && !(controller.gameIsWait() && board->active() && !board->playingFall());
             ++k)
            d().stepMs(100);
        return controller.gameIsWait();
    };
    int turns = 0, refused = 0;
    while (turns < TURNS && refused < 20) {
        ASSERT_TRUE(waitForInput()) << "turn " << turns << " never ended";
        endSounds();
        // Now and then the player waits for the hint, and swaps while it pulses.
        if (turns % 10 == 9) d().stepMs(5300);
        const std::optional<Swap> swap = chooseSwap(model);
        ASSERT_TRUE(swap) << "no move left after " << turns << " turns";
        const int before = model.infoMoves()->movesCount();
        board->usersEvents().dispatch(UsersEvent::CHANGE_POSITION,
                                      UsersEvent::changePosition(swap->first, swap->second));
        d().stepMs(100);
        if (model.infoMoves()->movesCount() > before)
            ++turns;
        else
            ++refused;
    }
    ASSERT_EQ(turns, TURNS) << refused << " swaps refused";
    EXPECT_GT(host->total, 0);
    EXPECT_GT(playsOf({"DropDownFinish"}), 0u) << "pieces fell";
    EXPECT_GT(playsOf({"LineBoom1", "CrossBoom1", "BoomSquare2", "SquareSquareBoom2", "SquareLineBoom2",
                       "Lightning1"}),
              0u)
        << "special pieces went off";

    // One move more, a strip and a bomb swapped together, and the level ends while their blasts,
    // pushes and the removals' flights are under way.
    ASSERT_TRUE(waitForInput());
    const std::optional<Swap> last = runSwap(model);
    ASSERT_TRUE(last);
    ASSERT_GE(model.updateSpeckToBomb(last->first, StaticData::SPEAK_KIND_STRIP_H), 0);
    ASSERT_GE(model.updateSpeckToBomb(last->second, StaticData::SPEAK_KIND_BOMB), 0);
    board->usersEvents().dispatch(UsersEvent::CHANGE_POSITION,
                                  UsersEvent::changePosition(last->first, last->second));
    d().stepMs(350);
    ASSERT_GT(playsOf({"SquareLineBoom2"}), 0u);
    ASSERT_FALSE(marks->empty()) << "the trio blasts run";
    // The two prisms' blast, which nothing holds, runs too.
    int prismsDone = 0;
    platform::Borrowed<PrismaPrismaBlowAnimation> prisms =
        PrismaPrismaBlowAnimation::start([&] { ++prismsDone; });
    ASSERT_TRUE(prisms);

    controller.destroy();
    board->destroy();
    EXPECT_EQ(FieldPanel::instance(), nullptr);
    EXPECT_EQ(IFieldPanel::instance(), nullptr);
    EXPECT_FALSE(prisms);
    EXPECT_EQ(prismsDone, 0);
    EXPECT_TRUE(marks->empty()) << "no strip blast is left marked";
    EXPECT_EQ(AddMovesHelper::quota().liveCount(), 0) << "no badge left counted";
    model.destroy();
    // What the level screen ends with itself: its popups and panels, and the praise of the root view.
    host->screen->disposeChildren();
    PromotionText::reset();
    EXPECT_EQ(d().juggler().size(), 1u) << "only the level clock";
    EXPECT_EQ(d().juggler().pendingCalls(), 0u);
    EXPECT_EQ(host->clock->size(), 0u) << "the views ended what they ran on the level clock";
    EXPECT_EQ(host->clock->pendingCalls(), 0u);
    // Once the sounds that were playing have ended, the sound layer's poll stops too, and nothing is
    // left on the runtime clock.
    endSounds();
    d().runtime().advanceMs(100);
    EXPECT_EQ(d().runtime().liveCount(), 0u);

    // Nothing of the views runs afterwards.
    const size_t plays = stage->audio->plays().size();
    d().stepMs(10000);
    EXPECT_EQ(stage->audio->plays().size(), plays) << "no sound from a view that is gone";
    EXPECT_EQ(d().juggler().size(), 1u);
    EXPECT_EQ(host->clock->size(), 0u);
}

// Trolleys on rails, portals, barrels, sandstone, boxes, gems, chests, a timed level with
// extra-moves badges, and ice that spreads over the spawn cells.
INSTANTIATE_TEST_SUITE_P(LevelSet, LevelPlayTest, ::testing::Values(16, 15, 17, 19, 20, 18, 21, 23, 24),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "level" + std::to_string(p.param);
                         });
