/*
 * Checks which piece a cell's record asks for once its label and its place in the row and column
 * runs are known, and what clearing such a record leaves behind. The first test feeds a table of
 * labels and places through one builder into kindBomb(); the second dirties a record and clears
 * it.
 */
#include "logicGame/data/elements/CellInfo.h"

#include <gtest/gtest.h>

namespace {

// Rows of the table are filled by position, so the field order matters. A start equal to its count
// marks the last cell of a run, and -1 in both means no run in that direction.
struct LabelCase {
    int label;
    int rowStart, rowCount, colStart, colCount;
    int kindBomb;
};

// Copies the inputs only; the expected kindBomb stays in the case for the comparison.
CellInfo with(const LabelCase& c) {
    CellInfo ci;
    ci.label = c.label;
    ci.rowStart = c.rowStart;
    ci.rowCount = c.rowCount;
    ci.colStart = c.colStart;
    ci.colCount = c.colCount;
    return ci;
}

}  // namespace

// The piece each finished label asks for; lone runs ask only on their last cell.
TEST(CellInfo, KindBombByLabelAndPlaceInTheRun) {
    // Labels are sums: 1000 + 10 asks for a prism at any place listed here, while 1000 alone does
    // so at 4/4 but not at 3/4. The unused direction holds -1/-1, which is also an equal pair, yet
    // it must not count as a run's end: 100 at 2/3 still gives PUT_NONE.
    const LabelCase cases[] = {
        {1000 + 100, 2, 4, 1, 3, CellInfo::PUT_PRISM},
        {1000 + 10, 0, 3, 4, 4, CellInfo::PUT_PRISM},
        {1000 + 1, 1, 2, 2, 4, CellInfo::PUT_PRISM},
        {1000, -1, -1, 4, 4, CellInfo::PUT_PRISM_ALONE},
        {1000, -1, -1, 3, 4, CellInfo::PUT_NONE},
        {1000, 5, 5, -1, -1, CellInfo::PUT_PRISM_ALONE},
        {1000 + 1000, 2, 4, 2, 4, CellInfo::PUT_NONE},
        {100 + 10, 0, 3, 0, 3, CellInfo::PUT_BOMB},
        {100 + 1, 0, 2, 3, 3, CellInfo::PUT_BOMB},
        {10 + 1, 3, 3, 0, 2, CellInfo::PUT_BOMB},
        {1 + 1, 2, 2, 0, 2, CellInfo::PUT_BOMB},
        {CellInfo::DEL_TROLLEY, -1, -1, -1, -1, CellInfo::PUT_BOMB},
        {100, -1, -1, 3, 3, CellInfo::PUT_STRIPH_ALONE},
        {100, -1, -1, 2, 3, CellInfo::PUT_NONE},
        {10, 3, 3, -1, -1, CellInfo::PUT_STRIPV_ALONE},
        {10, 0, 3, -1, -1, CellInfo::PUT_NONE},
        {1, 2, 2, -1, -1, CellInfo::PUT_NONE},
        {CellInfo::DEL_SAND, -1, -1, -1, -1, CellInfo::PUT_NONE},
        {0, -1, -1, -1, -1, CellInfo::PUT_NONE},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(with(c).kindBomb(), c.kindBomb) << "label " << c.label << " at " << c.rowStart << "/"
                                                  << c.rowCount << " " << c.colStart << "/" << c.colCount;
}

TEST(CellInfo, ClearKeepsOnlyTheBlockedFlag) {
    // Each field checked below is first moved off its cleared value, so one that clear() missed
    // would show.
    CellInfo ci;
    ci.label = 1010;
    ci.color = 3;
    ci.active = true;
    ci.prismMarked = true;
    ci.setBomb();
    ci.blocked = true;
    ci.clear();
    EXPECT_EQ(ci.label, CellInfo::DEL_NO);
    EXPECT_EQ(ci.color, -1);
    EXPECT_FALSE(ci.active);
    EXPECT_FALSE(ci.prismMarked);
    EXPECT_FALSE(ci.hasBomb());
    EXPECT_TRUE(ci.blocked);
}
