#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "logicGame/data/helpers/BoardTally.h"
#include "logicGame/fakes/FakeTurnViews.h"
#include "logicGame/headless/HeadlessBoardView.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/support/BoardFixture.h"
#include "platform/core/Calls.h"
#include "platform/core/Random.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A board played by the controller with the headless board view, on one clock.
struct HeadlessTurns {
    explicit HeadlessTurns(const char* grid) : board(grid), view(board.game()), screen(trace) {
        platform::Clocks::setGlobal(&platform::Clocks::runtime());
        // The points of every record the model prices, as the delete packs hold them.
        subscription =
            board.game().fieldEvents().add(FieldEvent::EVENT_PRISMA_ACTIVATE, [this](const FieldEvent& e) {
                for (const DeletedInfo& r : e.data().cells) prismPoints += r.score;
            });
        controller = std::make_unique<GameControllerMath3>(board.game(), view, screen);
        controller->start();
        platform::Clocks::runtime().advanceMs(GameControllerMath3::DELAY_START);
    }
    ~HeadlessTurns() { controller.reset(); }
    void swap(int cell1, int cell2) {
        view.requestSwap(cell1, cell2);
        platform::Clocks::runtime().advanceMs(3000);
    }

    TestBoard board;
    TurnTrace trace;
    HeadlessBoardView view;
    FakeLevelScreen screen;
    std::unique_ptr<GameControllerMath3> controller;
    platform::Subscription subscription;
    int prismPoints = 0;
};

TEST(BoardTally, APieceRemovedScoresItsOwnBonusAndThenItsRecord) {
    struct Case {
        int code;
        int recordScore;
        std::vector<int> awards;
    } cases[] = {
        {201, 0, {5500}},     // a trolley at the end of its rail
        {202, 20, {10, 20}},  // sandstone beside a run
        {3, 40, {40}},
        {3, 0, {}},  // a freed cell's record: nothing
    };
    for (const Case& c : cases) {
        DeletedInfo r;
        r.score = c.recordScore;
        const BoardTally::Awards a = BoardTally::removalAwards(c.code, r);
        EXPECT_THAT(std::vector<int>(a.list().begin(), a.list().end()), ElementsAreArray(c.awards)) << c.code;
    }
}

TEST(BoardTally, PrismTargetsOffTheBoardAreDroppedAndTheRestShuffledWithOneDrawEach) {
    auto random = std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.0, 0.0, 0.0});
    platform::Random::Scope scope(random);
    std::vector<DeletedInfo> records(5);
    const int cells[] = {3, -1, 7, 9, 0};
    for (size_t k = 0; k < records.size(); ++k) records[k].idCell = cells[k];

    BoardTally::prismTargets(records, 9);
    std::vector<int> kept;
    for (const DeletedInfo& r : records) kept.push_back(r.idCell);
    // Each draw of 0 swaps the last unshuffled entry with the first: [3, 7, 0] -> [7, 0, 3].
    EXPECT_THAT(kept, ElementsAre(7, 0, 3));
    EXPECT_EQ(random->draws(), 3u);
}

// The view adds up exactly what the model priced, and counts each removed piece by its code and
// each broken layer by the broken code.
TEST(HeadlessBoardView, CountsATurnAsTheModelPricedIt) {
    HeadlessTurns t(R"(
        2 3 4 5
        1/11 1 2 1
    )");
    std::vector<int> recordPoints;
    std::vector<platform::Subscription> subs;
    for (int id = 0; id < t.board.game().lengthListSpeak(); ++id)
        subs.push_back(SpeckData::dispatcher()->add(id, [&](const SpeckEvent& e) {
            if (e.change == SpeckEvent::Change::Delete) recordPoints.push_back(e.info->score);
        }));

    t.swap(6, 7);
    ASSERT_EQ(recordPoints.size(), 3u) << "the run of three";
    EXPECT_EQ(t.view.counted(1001), 3);
    EXPECT_EQ(t.view.counted(11), 1);
    EXPECT_EQ(t.view.counted(10), 0);
    EXPECT_EQ(t.view.score(), recordPoints[0] + recordPoints[1] + recordPoints[2] + 800);
    EXPECT_EQ(t.view.fallsPlayed(), 1);
    EXPECT_EQ(t.controller->currentState(), GameControllerMath3::stWAIT);
}

// A broken layer scores what its view showed: ice spread onto staples breaks first, but the
// third-layer view shows the staples, the first code of its range in the cell's list.
TEST(HeadlessBoardView, ABrokenLayerScoresTheCodeItsViewShowed) {
    HeadlessTurns t(R"(
        2 3 4 5
        1/108,109 1 2 1
    )");
    const CellData& cell = *t.board.game().getCell(1, 0);
    ASSERT_EQ(BoardTally::shownLayer(BoardTally::LayerView::Third, cell), 108);
    const int before = t.view.score();
    CellData::reset();
    ASSERT_TRUE(t.board.game().getCell(1, 0)->explodeCell());
    EXPECT_EQ(t.view.counted(109), 1);
    EXPECT_EQ(t.view.score() - before, StaticData::explodeScore(108));
}

TEST(HeadlessBoardView, PlaysAPrismPackAtOnceAndCountsEveryTarget) {
    auto random = std::make_shared<platform::SeededRandom>(7);
    platform::Random::Scope scope(random);
    HeadlessTurns t(R"(
        50 1 2 3
        4 1 5 1
        1 6 1 4
    )");
    t.swap(0, 1);
    EXPECT_EQ(t.view.prismPacksPlayed(), 1);
    EXPECT_EQ(t.view.counted(1001), 5) << "every piece of the prism's colour";
    EXPECT_EQ(t.controller->currentState(), GameControllerMath3::stWAIT) << "the turn went on after the pack";
}

}  // namespace
