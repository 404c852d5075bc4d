/*
 * Checks three static parts of StaticData: the split of a piece code into kind and colour, the
 * move patterns in DIRECTIONS, and the numbering of cells. Codes are compared with a table, while
 * each pattern is laid on a PatternBoard, a plain grid with its own line check, and one swap is
 * tried. The numbering is shared static state, so that test resets it before each build and once
 * more at the end.
 */
#include "logicGame/StaticData.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StaticData, KindAndColourSplitTheCode) {
    struct Case {
        int code, kind, colour;
    };
    // Mostly the tens give the kind and the rest the colour: 24 is kind 20, colour 4. Exceptions
    // are listed too: 52 and 155 answer colour 10, 59 has kind 0, 201 is a kind of its own, and
    // negative codes give 0 for both.
    const Case cases[] = {
        {1, 0, 1},     {6, 0, 6},      {0, 0, 0},      {9, 0, 9},     {19, 0, 19},   {10, 10, 0},
        {13, 10, 3},   {24, 20, 4},    {36, 30, 6},    {38, 30, 8},   {41, 40, 1},   {50, 50, 10},
        {52, 50, 10},  {58, 50, 10},   {59, 0, 59},    {62, 60, 2},   {75, 70, 5},   {83, 80, 3},
        {91, 90, 1},   {104, 100, 4},  {116, 110, 6},  {121, 120, 1}, {130, 130, 0}, {133, 130, 3},
        {140, 140, 0}, {150, 150, 10}, {155, 150, 10}, {201, 201, 0}, {202, 202, 0}, {203, 0, 203},
        {-1, 0, 0},    {-2, 0, 0},     {-30, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StaticData::isKind(c.code), c.kind) << c.code;
        EXPECT_EQ(StaticData::isColor(c.code), c.colour) << c.code;
    }
}

namespace {

// A 9 x 9 board of two alternating colours (no line anywhere) with colour 1 placed on the pattern.
struct PatternBoard {
    static constexpr int N = 9, X = 1;
    int c[N][N];

    PatternBoard() {
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j) c[i][j] = (i + j) % 2 ? 2 : 3;
    }
    bool hasLineOfX() const {
        for (int i = 0; i < N; ++i)
            for (int j = 0; j + 2 < N; ++j) {
                // The same indices serve both directions: j runs along row i here and down column
                // i in the next check.
                if (c[i][j] == X && c[i][j + 1] == X && c[i][j + 2] == X) return true;
                if (c[j][i] == X && c[j + 1][i] == X && c[j + 2][i] == X) return true;
            }
        return false;
    }
};

bool neighbours(int i1, int j1, int i2, int j2) {
    return std::abs(i1 - i2) + std::abs(j1 - j2) == 1;
}

}  // namespace

TEST(StaticData, EveryMovePatternCompletesALineWithOneSwap) {
    // From the centre, offsets of up to four cells either way stay inside the array.
    constexpr int oi = 4, oj = 4;
    int n = 0;
    for (const auto& d : StaticData::DIRECTIONS) {
        SCOPED_TRACE(testing::Message() << "pattern " << ++n);
        ASSERT_TRUE(neighbours(0, 0, d.ie, d.je));
        PatternBoard start;
        start.c[oi][oj] = start.c[oi + d.i1][oj + d.j1] = start.c[oi + d.i2][oj + d.j2] = PatternBoard::X;
        // The gap must not hold X, nor a line exist yet, or the swap would prove nothing.
        ASSERT_NE(start.c[oi + d.ie][oj + d.je], PatternBoard::X);
        ASSERT_FALSE(start.hasLineOfX());

        bool completes = false;
        // The start piece, or the first partner when it stands beside the gap, moves into the gap.
        for (auto [mi, mj] : {std::pair{oi, oj}, std::pair{oi + d.i1, oj + d.j1}}) {
            if (!neighbours(mi, mj, oi + d.ie, oj + d.je)) continue;
            // A fresh copy keeps the first swap from affecting the second.
            PatternBoard b = start;
            std::swap(b.c[mi][mj], b.c[oi + d.ie][oj + d.je]);
            completes = completes || b.hasLineOfX();
        }
        EXPECT_TRUE(completes);
    }
}

TEST(StaticData, CellNumbersAnswerOnlyForTheCurrentBoard) {
    auto build = [](int rows, int cols) {
        StaticData::resetNumCells();
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) StaticData::createNumCells(i, j, i * cols + j);
    };
    build(8, 9);
    EXPECT_EQ(StaticData::NumCelltoIJ(5), (StaticData::CellIJ{0, 5}));
    EXPECT_EQ(StaticData::NumCelltoIJ(71), (StaticData::CellIJ{7, 8}));

    build(5, 5);
    // With five columns, 5 is 1 * 5 + 0; on the nine-column board it was in row 0.
    EXPECT_EQ(StaticData::NumCelltoIJ(5), (StaticData::CellIJ{1, 0}));
    EXPECT_EQ(StaticData::IJtoNumCell(4, 4), 24);
    // Cells of the larger board before are no cells now.
    EXPECT_EQ(StaticData::NumCelltoIJ(40), std::nullopt);
    EXPECT_EQ(StaticData::NumCelltoIJ(25), std::nullopt);
    EXPECT_EQ(StaticData::IJtoNumCell(0, 7), std::nullopt);
    EXPECT_EQ(StaticData::IJtoNumCell(6, 0), std::nullopt);
    EXPECT_EQ(StaticData::NumCelltoIJ(-1), std::nullopt);
    EXPECT_EQ(StaticData::IJtoNumCell(-1, 0), std::nullopt);
    StaticData::resetNumCells();
}
