/*
 * Checks the blasts that sweep a row or column of the board: a flash on the struck cell and beams
 * running from it along the line. add() takes a row, a column, a trio flag and a horizontal flag,
 * and returns null if the asked line is already marked or the cell has no view. A started blast
 * enters its lines in the marks it shares with the board, and its end, whether by the flash
 * running out, destroyAnimation() or the board's teardown, takes them out again.
 */
#include <gtest/gtest.h>

#include "Dimansion.h"
#include "logicGame/view/PieceFixture.h"
#include "logicGame/view/animations/HLineBlowMovieAnimation.h"
#include "logicGame/view/animations/VLineBlowMovieAnimation.h"
#include "platform/tween/Juggler.h"

namespace {
// Long enough for a flash to run out, while 50 ms less must leave it running: the trio test
// depends on both.
constexpr int CLIP_MS = 190;

// A beam's length along its line, as drawn.
float length(const platform::MovieClip* beam) {
    // A beam's texture runs along its height, so length comes from the y scale and breadth from
    // the x scale, whatever the rotation.
    return beam->scaleY() * beam->texture().height();
}
float breadth(const platform::MovieClip* beam) {
    return beam->scaleX() * beam->texture().width();
}
}  // namespace

class LineBlastTest : public PieceFixture {
  protected:
    // Goes through the current field, so it must not be called after field.reset(); the teardown
    // test holds the shared pointer itself for that reason.
    const LineBlastMarks& marks() { return *field->lineBlasts(); }
    size_t blastsOnBoard() {
        return childrenOf(*field->view, "LineBlowMovieAnimation").size() +
               childrenOf(*field->view, "VLineBlowMovieAnimation").size();
    }
};

TEST_F(LineBlastTest, OneLineCarriesOneBlastAtATime) {
    build(R"(1 2 3 4 5
             2 3 4 5 1
             3 4 5 1 2)");
    platform::Borrowed<HLineBlowMovieAnimation> row = HLineBlowMovieAnimation::add(1, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(HLineBlowMovieAnimation::add(1, 4), nullptr) << "a second strip of the same row";
    // With the last argument false the column number becomes the key, so cell (1, 4) asks for
    // column 4 and the mark on row 1 does not stand in its way.
    platform::Borrowed<HLineBlowMovieAnimation> column = HLineBlowMovieAnimation::add(1, 4, false, false);
    ASSERT_TRUE(column) << "columns have their own marks";
    EXPECT_EQ(column->rowKey(), 4);
    EXPECT_EQ(blastsOnBoard(), 2u);
    EXPECT_EQ(marks().rows, std::set<int>{1});
    EXPECT_EQ(marks().columns, std::set<int>{4});
    // The flash stands on the strip's cell centre, in the board's coordinates, scaled to the screen.
    EXPECT_FLOAT_EQ(row->x(), 15 + 50);
    // Cells measure 100, so row 1, column 0 has its centre at (50, 150); the board's coordinates
    // add 15 on both axes.
    EXPECT_FLOAT_EQ(row->y(), 15 + 150);
    EXPECT_FLOAT_EQ(row->blowMC()->scaleX(), 3.0f * float(Dimansion::minSize()) / 480);
    EXPECT_TRUE(isClip(row->blowMC(), "LineBoom"));
    EXPECT_EQ(row->numChildren() - 1, int(row->beams().size())) << "beams lie beneath the flash";
    EXPECT_EQ(row->childAt(row->numChildren() - 1), row->blowMC());

    d().stepMs(CLIP_MS);
    EXPECT_FALSE(row) << "the flash's end ends the blast";
    EXPECT_FALSE(column);
    EXPECT_TRUE(marks().empty());
    EXPECT_EQ(d().juggler().size(), 1u) << "only the level clock is left on the global clock";
    EXPECT_TRUE(HLineBlowMovieAnimation::add(1, 3)) << "the row is free again";
}

TEST_F(LineBlastTest, TrioBlastMarksItsNeighboursAndAPlainBlastClearsOnlyItsOwnRow) {
    // Seven rows give row 5 a neighbour on both sides for the trio blast to mark.
    build(R"(1 2 3 4 5
             2 3 4 5 1
             3 4 5 1 2
             4 5 1 2 3
             5 1 2 3 4
             1 2 3 4 5
             2 3 4 5 1)");
    platform::Borrowed<HLineBlowMovieAnimation> plain = HLineBlowMovieAnimation::add(4, 2);
    ASSERT_TRUE(plain);
    d().stepMs(50);
    platform::Borrowed<HLineBlowMovieAnimation> trio = HLineBlowMovieAnimation::add(5, 2, true);
    ASSERT_TRUE(trio) << "only the asked row is tested";
    EXPECT_TRUE(isClip(trio->blowMC(), "TrioLineBoom"));
    EXPECT_FLOAT_EQ(trio->blowMC()->alpha(), 0.9f);
    EXPECT_EQ(marks().rows, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(HLineBlowMovieAnimation::add(6, 0), nullptr) << "within the trio blast";
    EXPECT_EQ(HLineBlowMovieAnimation::add(5, 0), nullptr);

    // The plain blast has now run its 190 ms and the trio 140 ms. The marks are a set, so row 4
    // was held once although both blasts marked it, and the first of them to end takes it out.
    d().stepMs(CLIP_MS - 50);
    EXPECT_FALSE(plain);
    ASSERT_TRUE(trio);
    EXPECT_EQ(marks().rows, (std::set<int>{5, 6})) << "the plain blast cleared its row while the trio runs";
    d().stepMs(50);
    EXPECT_FALSE(trio);
    EXPECT_TRUE(marks().empty());
}

TEST_F(LineBlastTest, BeamsReachTheFarthestRealCellOnEachSideAcrossHoles) {
    build("# # 1 2 3 4 5 6 1");
    struct Case {
        int column;
        int forward, backward;  // cells reached, 0 for no beam
    };
    // The real cells are columns 2 to 8. Column 5 has 8 - 5 = 3 of them ahead and 5 - 2 = 3
    // behind, column 8 has 0 and 6, column 2 has 6 and 0; the holes in columns 0 and 1 add
    // nothing.
    const Case cases[] = {{5, 3, 3}, {8, 0, 6}, {2, 6, 0}};
    for (const Case& c : cases) {
        platform::Borrowed<HLineBlowMovieAnimation> blast = HLineBlowMovieAnimation::add(0, c.column);
        ASSERT_TRUE(blast) << c.column;
        std::vector<float> expected;
        // The forward beam comes first in beams(), and a side without cells has no entry at all
        // rather than a beam of length zero.
        for (int n : {c.forward, c.backward})
            if (n > 0) expected.push_back(float(HLineBlowMovieAnimation::beamLength(n)));
        std::vector<float> drawn;
        for (const platform::MovieClip* beam : blast->beams()) drawn.push_back(length(beam));
        EXPECT_EQ(drawn, expected) << "strip in column " << c.column;
        // Without this, row 0 would still be marked and the next case's add() would be refused.
        blast->destroyAnimation();
    }
    // Three cells of 100 and the 50 from the source's centre to its own edge.
    EXPECT_EQ(HLineBlowMovieAnimation::beamLength(3), 350);
    EXPECT_TRUE(marks().empty());
}

TEST_F(LineBlastTest, BeamsPointAlongTheirLineAwayFromTheSource) {
    build(R"(1 2 3
             2 3 1
             3 1 2)");
    // An unturned beam points down, since y grows downwards, so minus a quarter turn lays it to
    // the right and plus a quarter to the left.
    const float quarter = std::numbers::pi_v<float> / 2;
    platform::Borrowed<HLineBlowMovieAnimation> row = HLineBlowMovieAnimation::add(1, 1);
    ASSERT_EQ(row->beams().size(), 2u);
    EXPECT_FLOAT_EQ(row->beams()[0]->rotation(), -quarter) << "forward: to the right";
    EXPECT_FLOAT_EQ(row->beams()[1]->rotation(), quarter);
    EXPECT_FLOAT_EQ(breadth(row->beams()[0]), 100);
    EXPECT_TRUE(row->beams()[0]->loop()) << "a plain beam flickers on";
    platform::Borrowed<HLineBlowMovieAnimation> column = HLineBlowMovieAnimation::add(1, 1, true, false);
    ASSERT_EQ(column->beams().size(), 2u);
    EXPECT_FLOAT_EQ(column->beams()[0]->rotation(), 0) << "forward: down";
    // Half a turn either way points up, hence the absolute value.
    EXPECT_FLOAT_EQ(std::abs(column->beams()[1]->rotation()), std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(breadth(column->beams()[0]), 300) << "a trio beam covers the neighbouring lines";
    EXPECT_FALSE(column->beams()[0]->loop()) << "a trio beam plays once";
    // The far end of a beam: the outer edge of the one cell beyond the source.
    const platform::Point tip = column->beams()[0]->localToGlobal(
        {column->beams()[0]->texture().width() / 2, column->beams()[0]->texture().height()});
    const platform::Point source = field->layer->localToGlobal({150, 150});
    EXPECT_NEAR(tip.x, source.x, 0.01);
    EXPECT_NEAR(tip.y, source.y + 150, 0.01);
}

TEST_F(LineBlastTest, NoBlastForACellWithoutAViewOrWithoutItsFlash) {
    build("1 # 2");
    EXPECT_EQ(HLineBlowMovieAnimation::add(0, 1), nullptr) << "a hole has no view";
    EXPECT_EQ(HLineBlowMovieAnimation::add(3, 0), nullptr) << "off the board";
    // Marks are cleared by the end of their blast, so one left by a refused blast would block its
    // line with nothing to free it.
    EXPECT_TRUE(marks().empty()) << "and marks nothing";
}

TEST_F(LineBlastTest, TheBoardsTeardownEndsItsBlastsAndClearsTheirMarks) {
    build(R"(1 2 3
             2 3 1)");
    // Held apart from the field, so that the marks can still be read after the board is gone.
    std::shared_ptr<LineBlastMarks> marksOfOldBoard = field->lineBlasts();
    platform::Borrowed<HLineBlowMovieAnimation> row = HLineBlowMovieAnimation::add(0, 1, true);
    platform::Borrowed<HLineBlowMovieAnimation> column = HLineBlowMovieAnimation::add(0, 1, false, false);
    ASSERT_TRUE(row && column);
    // No time is stepped afterwards: the teardown itself has to end both blasts.
    field.reset();
    EXPECT_FALSE(row);
    EXPECT_FALSE(column);
    EXPECT_TRUE(marksOfOldBoard->empty());
    EXPECT_EQ(d().juggler().size(), 1u) << "no flash or beam left on the global clock";
    // The next board's rows are free from the start.
    build(R"(1 2 3
             2 3 1)");
    EXPECT_TRUE(HLineBlowMovieAnimation::add(0, 1));
}
