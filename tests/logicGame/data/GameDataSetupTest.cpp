/*
 * Follows a GameData from the board it builds out of a text grid to what remains after teardown.
 * The setup tests build a TestBoard and read cells, piece records, number tables and portal links
 * back through the lookups, at and beyond their limits. The teardown tests hand out delayed calls
 * through GameDataTestPeer, end the game, then move the manual global clock past the deadlines.
 * Number tables, quotas and dispatchers are static and outlive a single board, so two tests build
 * one board after another to show that nothing carries over.
 */
#include <gtest/gtest.h>

#include "AppLog.h"
#include "logicGame/data/elements/CellData.h"
#include "logicGame/data/helpers/BarrelHelper.h"
#include "logicGame/data/helpers/GemHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/support/BoardFixture.h"
#include "platform/core/Calls.h"

namespace {

// 8 rows of 9: a hole at (0, 4), earth at (3, 3), a cell that starts empty at (2, 5), a spawn row.
constexpr const char* EIGHT_BY_NINE = R"(
    1/3 2/3 3/3 4/3 #   1/3 2/3 3/3 4/3
    3   4   5   6   1   2   3   4   5
    5   6   1   2   3   .   5   6   1
    2   3   4   _/100 6 1   2   3   4
    4   5   6   1   2   3   4   5   6
    6   1   2   3   4   5   6   1   2
    1   2   3   4   5   6   1   2   3
    3   4   5   6   1   2   3   4   5
)";

}  // namespace

TEST(GameDataSetUp, EightByNineBoardHasItsExtentsBorderAndRecords) {
    TestBoard board(EIGHT_BY_NINE);
    GameData& g = board.game();
    // The extents are asserted, not just expected, because the loops and fixed indices below rely
    // on them.
    ASSERT_EQ(g.rows(), 8);
    ASSERT_EQ(g.cols(), 9);
    EXPECT_EQ(board.text(), canonical(EIGHT_BY_NINE));

    // The border runs from -3 to rows + 5 and cols + 5, and reads -2; so does everything beyond it.
    for (int i = -6; i <= 16; ++i) {
        // Both loops reach three places past the stored border on each side: -3 - 3 = -6, 8 + 5 +
        // 3 = 16 for rows and 9 + 5 + 3 = 17 for columns.
        for (int j = -6; j <= 17; ++j) {
            if (g.onBoard(i, j)) continue;
            ASSERT_EQ(g.mapCode(i, j), -2) << i << "," << j;
            ASSERT_EQ(g.getCell(i, j), nullptr);
        }
    }
    EXPECT_EQ(g.mapCode(-1000000, 3), -2);
    // A write beyond the stored border lands nowhere.
    GameDataTestPeer::info(g, 400, -400).label = CellInfo::DEL_NORMAL;
    EXPECT_EQ(g.cellInfo(400, -400).label, CellInfo::DEL_NO);
    // A different outside position is read as well, so a discarded write must not show up through
    // a place that all outside positions might share.
    EXPECT_EQ(GameDataTestPeer::info(g, -400, 400).label, CellInfo::DEL_NO);

    // Cell ids are row-major; every cell that can hold a piece got a record in the same order, so a
    // hole and earth take no id and the cell that starts empty keeps a record of -1 nobody points at.
    EXPECT_EQ(g.getCell(7, 8)->id(), 71);
    EXPECT_EQ(g.lengthListSpeak(), 72 - 2);
    int expectedId = 0;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 9; ++j) {
            const CellData* cell = g.getCell(i, j);
            EXPECT_EQ(cell->id(), i * 9 + j);
            // These cells skip the increment below, which keeps the expected ids dense: (0, 3) has
            // record 3 and (0, 5) has record 4.
            if (cell->isEmptyCell() || cell->stopperNoSpeck()) {
                EXPECT_EQ(cell->speckId, -1);
                continue;
            }
            const SpeckData* s = g.speck(expectedId);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->id(), expectedId);
            EXPECT_EQ(std::pair(s->cI, s->cJ), std::pair(i, j));
            EXPECT_EQ(s->type, g.mapCode(i, j));
            // The cell that starts empty still uses up an id, so the counter moves on although the
            // cell itself points at -1.
            EXPECT_EQ(cell->speckId, g.mapCode(i, j) == -1 ? -1 : expectedId);
            ++expectedId;
        }
    }
    // Row 0 gives 8 records, row 1 gives 9 and five cells precede column 5, so the id is 22. The
    // earth at (3, 3) comes later and does not shift it.
    const int startEmpty = 8 + 9 + 5;  // (2, 5): row 0 holds a hole
    EXPECT_EQ(g.speck(startEmpty)->type, -1);
    EXPECT_EQ(g.getCell(2, 6)->speckId, startEmpty + 1);
    // Earth and a hole both read 0, distinct from -1 for a playable empty cell and -2 for a place
    // off the board.
    EXPECT_EQ(g.mapCode(3, 3), 0);
    EXPECT_EQ(g.mapCode(0, 4), 0);
    EXPECT_TRUE(boardInvariants(g));

    // The wrapper carries the start values: fixed codes, -1 where the cell starts empty.
    EXPECT_EQ(board.level().fixedMap()[2][5], -1);
    EXPECT_EQ(board.level().fixedMap()[1][0], 3);
}

TEST(GameDataSetUp, NumberTablesAnswerOnlyForTheCurrentBoard) {
    {
        // The inner scope ends this 27-cell board before the 6-cell one is built, so its larger
        // tables have had their chance to linger.
        TestBoard big(
            "1 2 3 4 5 6 1 2 3\n"
            "4 5 6 1 2 3 4 5 6\n"
            "1 2 3 4 5 6 1 2 3");
    }
    TestBoard board("1 2 3\n4 5 6");
    EXPECT_EQ(StaticData::NumCelltoIJ(5), (StaticData::CellIJ{1, 2}));
    EXPECT_EQ(StaticData::IJtoNumCell(1, 0), 3);
    EXPECT_EQ(StaticData::NumCelltoIJ(6), std::nullopt);
    // On the earlier board 20 was a real cell, 2 * 9 + 2, so an entry left over from it would give
    // an answer here.
    EXPECT_EQ(StaticData::NumCelltoIJ(20), std::nullopt);
    EXPECT_EQ(board.game().getCellByNumber(6), nullptr);
    EXPECT_EQ(board.game().getCellByNumber(-1), nullptr);
}

TEST(GameDataSetUp, PortalsLinkEntryToExitAndLogTheirCells) {
    // Must come before the board is built, since construction writes the portal line; text from an
    // earlier test could otherwise satisfy the search.
    AppLog::clear();
    TestBoard board("1 2 3\n4 5 6\n1 2 3", 6, {{"portals", {{{"enter", {0, 1}}, {"exit", {2, 1}}}}}});
    EXPECT_EQ(board.game().getCell(0, 1)->portals, board.game().getCell(2, 1));
    // The link runs one way: the exit does not point back at its entry.
    EXPECT_EQ(board.game().getCell(2, 1)->portals, nullptr);
    EXPECT_NE(AppLog::text().find("[GameData] portal 0 enter (0, 1) exit (2, 1)"), std::string::npos)
        << AppLog::text();
}

TEST(GameDataSetUp, PieceLookupsByIdAreBoundsChecked) {
    TestBoard board("1 2\n3 4");
    EXPECT_NE(board.game().speck(3), nullptr);
    EXPECT_EQ(board.game().speck(4), nullptr);
    EXPECT_EQ(board.game().speck(-1), nullptr);
}

TEST(GameDataTeardown, CancelsEveryDelayedCallAndCallbackItHandedOut) {
    int ran = 0;
    // Declared outside the block so that it outlives the board and can be called again after the
    // game is gone.
    std::function<void()> callback;
    {
        TestBoard board("1 2\n3 4");
        GameDataTestPeer::callLater(board.game(), 0.5, [&] { ++ran; });
        callback = GameDataTestPeer::guarded(board.game(), [&] { ++ran; });
        board.game().destroy();
        // One second passes the 0.5 deadline, so a call still pending would run here.
        platform::Clocks::manualGlobal().advance(1.0);
        callback();
        EXPECT_EQ(ran, 0);
        EXPECT_EQ(board.game().getCell(0, 0), nullptr);
        EXPECT_EQ(board.game().speck(0), nullptr);
        EXPECT_EQ(board.game().mapCode(0, 0), -2);
    }
    callback();
    EXPECT_EQ(ran, 0);
}

TEST(GameDataTeardown, DestroyingWithoutTeardownCancelsToo) {
    TestBoard board("1 2\n3 4");
    int ran = 0;
    auto game = std::make_unique<GameData>(board.level());
    GameDataTestPeer::callLater(*game, 0.1, [&] { ++ran; });
    GameDataTestPeer::callLater(*game, 0.2, [&] { ++ran; });
    // At 0.15 only the 0.1 call is due. Its run proves that the clock drives these calls, so the
    // later silence of the 0.2 call comes from the cancellation.
    platform::Clocks::manualGlobal().advance(0.15);
    EXPECT_EQ(ran, 1);
    game.reset();
    platform::Clocks::manualGlobal().advance(1.0);
    EXPECT_EQ(ran, 1);
}

TEST(GameDataTeardown, ResetsStaticStateSoTheNextLevelInheritsNothing) {
    {
        TestBoard withQuotas("1 2\n3 4", 6,
                             {{"barrel_conf", {{"dencity", 0}, {"max", 3}, {"count", 2}, {"fuse", 5}}},
                              {"gem_conf", {{"dencity", 1}, {"max", 1}, {"count", 1}}}});
        EXPECT_TRUE(BarrelHelper::quota().configured());
        EXPECT_EQ(BarrelHelper::getBarrelCounter(), 5);
        EXPECT_NE(MovesCounterHelper::instance(), nullptr);
        // The checks that follow run while the board still exists, so they show the effect of
        // destroy() itself and not of the destructor.
        withQuotas.game().destroy();
        EXPECT_FALSE(BarrelHelper::quota().configured());
        EXPECT_FALSE(GemHelper::quota().configured());
        EXPECT_EQ(MovesCounterHelper::instance(), nullptr);
        EXPECT_EQ(SpeckData::dispatcher(), nullptr);
        EXPECT_EQ(CellData::dispatcher(), nullptr);
    }
    TestBoard plain("1 2\n3 4");
    EXPECT_FALSE(BarrelHelper::quota().configured());
    // This level configures no barrels, so the fuse has to be the default and not the 5 set by the
    // previous level.
    EXPECT_EQ(BarrelHelper::getBarrelCounter(), BarrelHelper::DEFAULT_FUSE);
}
