/*
 * Checks how piece views move, fade, swell and leave the board by stepping a test clock and
 * reading positions, scales and alphas at chosen moments. Each test builds a board from text,
 * starts something through a view (moveTo, attemptRearrange, the hint) or through its SpeckData
 * (deleteSpeck, remove, conversion), then steps the clock to just before or just after an expected
 * end. Cells are 100 units wide with pieces at their centres, so cell (i, j) rests at x = j * 100
 * + 50, y = i * 100 + 50. Sounds, score and panel counts are read from the fixture's recorders,
 * which keep collecting until they are read or rebuilt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "logicGame/view/PieceFixture.h"
#include "logicGame/view/animations/ConvertAnimation.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"

namespace {
// The last step of the 60 Hz loop that ends at or before a time, and the first one after it.
constexpr int STEP_MS = 17;

// Describes a removal caused by another piece: the kind of the blast and the number of the cell it
// stands on. The push direction is worked out from that cell, so a number that no cell has gives
// no direction.
DeletedInfo blastedBy(int kindBomb, int idBomb, int score = 0) {
    DeletedInfo d;
    d.kindBomb = kindBomb;
    d.idBomb = idBomb;
    d.score = score;
    return d;
}
}  // namespace

// Adds to the fixture a standard board, a callback counter and two probes for pushes. A push
// shifts the image inside its view while the view keeps its place, so the probes look at img() and
// not at the piece.
class VSpeckMotionTest : public PieceFixture {
  protected:
    // A plain 7 x 7 board, every colour far from its like.
    void buildSeven() {
        // The colour at (i, j) is (2 * i + j) mod 6 + 1, so neighbours differ by one step across
        // and two steps down and no match can form by itself. The board is 7 x 7 so that a blast
        // at (3, 3) has full rings of radius 2 and 3.
        build(R"(1 2 3 4 5 6 1
                 3 4 5 6 1 2 3
                 5 6 1 2 3 4 5
                 1 2 3 4 5 6 1
                 3 4 5 6 1 2 3
                 5 6 1 2 3 4 5
                 1 2 3 4 5 6 1)");
    }
    // Plays a track on the piece of cell (i, j) and counts its callbacks.
    void play(int i, int j, std::vector<TrackMove> moves) {
        // The callback may run inside this call, as it does for an empty track, or later while the
        // clock is stepped. The game data is not touched: the piece still belongs to cell (i, j)
        // after its view has gone elsewhere.
        view(i, j).moveTo(moves, [this] { ++calledBack; });
    }
    // The cells whose piece's main image has a running tween: the pushed ones.
    std::set<std::pair<int, int>> pushedCells() {
        std::set<std::pair<int, int>> out;
        for (int i = 0; i < game().rows(); ++i)
            for (int j = 0; j < game().cols(); ++j) {
                const int id = game().getCell(i, j)->speckId;
                VSpeck* p = field->getSpeckById(id);
                // A removed piece has given its image away, so img() is null and the cell is
                // passed over. A hint tweens the image as well and would be counted like a push.
                if (p && p->img() && d().juggler().containsTweens(p->img())) out.insert({i, j});
            }
        return out;
    }
    // The value farthest from 0 that a value reaches over the next frames.
    float peakOver(int frames, const std::function<float()>& value) {
        // Steps the clock itself and samples after each frame, so the value before the first step
        // is not seen. The sign is kept: -3, -20, -5 gives -20, which lets a test check direction
        // and length at once.
        float peak = 0;
        for (int k = 0; k < frames; ++k) {
            d().stepFrames(1);
            if (std::abs(value()) > std::abs(peak)) peak = value();
        }
        return peak;
    }
    // Adds up over the whole test, so a test that checks several moves in turn either resets it or
    // expects the running sum.
    int calledBack = 0;
};

TEST_F(VSpeckMotionTest, PlainMovesTakeATenthAndAFifthOfASecondPerCell) {
    buildSeven();
    struct Case {
        TrackMove move;
        int ms;  // the move's length
    };
    // The time is 120 ms for each cell crossed: three rows down take 3 * 120 = 360 ms, one column
    // across takes 120 ms, and a move onto its own cell takes none. Each case uses a different
    // piece, so one move cannot disturb the next.
    const Case cases[] = {{TrackMove::plain(0, 0, 3, 0), 360},
                          {TrackMove::plain(0, 1, 1, 2), 120},
                          {TrackMove::plain(0, 2, 0, 2), 0}};
    for (const Case& c : cases) {
        calledBack = 0;
        VSpeck& piece = view(c.move.fromI, c.move.fromJ);
        play(c.move.fromI, c.move.fromJ, {c.move});
        // The move of length 0 has no moment before its end, and its step would be 0 - 17 ms, so
        // it skips the early check.
        if (c.ms > STEP_MS) {
            d().stepMs(c.ms - STEP_MS);
            EXPECT_EQ(calledBack, 0) << c.ms;
            // At rest x + y equals (toI + toJ) * 100 + 100, which is 400 for cell (3, 0). The
            // moves run along one axis, so the sum differs from that until the piece arrives.
            EXPECT_NE(piece.y() + piece.x(), float((c.move.toI + c.move.toJ) * 100 + 100)) << "not there yet";
        }
        // Two steps carry the clock from 17 ms before the end to 17 ms after it, for example from
        // 343 to 377 ms for a move of 360 ms. That leaves room for the end to fall between two
        // frames.
        d().stepMs(2 * STEP_MS);
        EXPECT_EQ(calledBack, 1) << c.ms;
        EXPECT_FLOAT_EQ(piece.x(), float(c.move.toJ * 100 + 50));
        EXPECT_FLOAT_EQ(piece.y(), float(c.move.toI * 100 + 50));
        d().stepMs(500);
        EXPECT_EQ(calledBack, 1) << "exactly once";
    }
}

TEST_F(VSpeckMotionTest, NewPiecesOfAColumnEnterOneAfterAnotherGrowingFromTheSpawnCellsTopEdge) {
    build(R"(1/3 2
             3   4
             5   6)");
    std::vector<VSpeck*> pieces;
    for (int k = 0; k < 3; ++k) {
        VSpeck& p = view(k, 0);
        // The first argument is the place in the queue: row 2 gets 1, row 1 gets 2 and row 0 gets
        // 3. The lowest target must enter first, or the pieces would have to pass each other in
        // the column.
        p.moveTo(std::vector<TrackMove>{TrackMove::newPiece(3 - k, k, 0, 0)}, [this] { ++calledBack; });
        pieces.push_back(&p);
        EXPECT_FLOAT_EQ(p.scaleY(), 0) << "flat at first";
        EXPECT_FLOAT_EQ(p.y(), 0) << "on the top edge of the spawn cell";
    }
    // The third entered first (count 1), at once; the first last, after 0.24 s.
    d().stepMs(100);
    EXPECT_GT(pieces[2]->scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(pieces[1]->scaleY(), 0);
    d().stepMs(100);
    // Row 2 rests at 2 * 100 + 50 = 250, so at 200 ms the first piece has landed while the second
    // is entering and the third has not begun.
    EXPECT_FLOAT_EQ(pieces[2]->y(), 250);
    EXPECT_GT(pieces[1]->scaleY(), 0);
    EXPECT_FLOAT_EQ(pieces[0]->scaleY(), 0) << "still waiting for its 0.24 s";
    d().stepMs(50);
    EXPECT_GT(pieces[0]->scaleY(), 0);
    // This brings the clock to 370 ms, by which time the last piece, which began at 240 ms, has
    // entered and landed in row 0.
    d().stepMs(120);
    EXPECT_EQ(calledBack, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(pieces[size_t(k)]->y(), float(k * 100 + 50));
        EXPECT_FLOAT_EQ(pieces[size_t(k)]->scaleY(), 1);
    }
}

TEST_F(VSpeckMotionTest, APortalFadesThePieceOutWhereItStandsAndBackOnTheExit) {
    buildSeven();
    VSpeck& piece = view(2, 3);
    play(2, 3, {TrackMove::throughPortal(2, 3, 5, 1)});
    // Fading out and in are separate halves. At 100 ms the piece is nearly gone but still at (2,
    // 3), by 150 ms it has jumped to (5, 1), and by 250 ms it is opaque again and has called back.
    d().stepMs(100);
    EXPECT_LT(piece.alpha(), 0.4f);
    EXPECT_FLOAT_EQ(piece.y(), 250) << "at the entrance while it fades";
    d().stepMs(50);
    EXPECT_FLOAT_EQ(piece.x(), 150) << "on the exit";
    EXPECT_FLOAT_EQ(piece.y(), 550);
    d().stepMs(100);
    EXPECT_EQ(calledBack, 1);
    EXPECT_FLOAT_EQ(piece.alpha(), 1);
}

TEST_F(VSpeckMotionTest, AnEmptyTrackOrOneOffTheBoardCallsBackAtOnce) {
    buildSeven();
    VSpeck& piece = view(0, 0);
    play(0, 0, {});
    EXPECT_EQ(calledBack, 1);
    // Row 9 does not exist on a board of 7 rows. The whole track is dropped, including its last
    // move that would end on the board, yet the callback still has to come or a caller waiting for
    // the fall would hang.
    play(0, 0, {TrackMove::plain(0, 0, 9, 0), TrackMove::plain(9, 0, 1, 0)});
    EXPECT_EQ(calledBack, 2);
    EXPECT_FLOAT_EQ(piece.y(), 50) << "nothing moves";
    EXPECT_FALSE(piece.falling());
}

TEST_F(VSpeckMotionTest, ATrolleyTakesTheLookOfTheRailItRunsOn) {
    build(R"(201/14 1/17 2/15 3
             4      5    6    1)");
    VSpeck& trolley = view(0, 0);
    EXPECT_TRUE(shows(trolley.img(), "trolley"));
    // Each stretch covers one cell in 120 ms, so 150 ms is enough for the trolley to arrive and
    // change its look.
    play(0, 0, {TrackMove::plain(0, 0, 0, 1)});
    d().stepMs(150);
    EXPECT_TRUE(shows(trolley.img(), VSpeck::TROLLEY_CORNER));
    EXPECT_FLOAT_EQ(trolley.img()->scaleX(), -1) << "a top-left corner mirrors the picture";
    // The piece is still addressed by cell (0, 0), because moveTo shifts the view and leaves the
    // trolley in its old cell of the game data.
    play(0, 0, {TrackMove::plain(0, 1, 0, 2)});
    d().stepMs(150);
    EXPECT_TRUE(shows(trolley.img(), "trolley_horisont"));
    play(0, 0, {TrackMove::plain(0, 2, 0, 3)});
    d().stepMs(150);
    EXPECT_TRUE(shows(trolley.img(), "trolley_horisont")) << "no rail: the look stays";
    EXPECT_EQ(calledBack, 3);
}

TEST_F(VSpeckMotionTest, ARefusedSwapSwellsTheTouchedPieceAndBringsBothBack) {
    buildSeven();
    VSpeck& touched = view(3, 3);
    VSpeck& other = view(3, 4);
    touched.attemptRearrange(450, 350, true);
    other.attemptRearrange(350, 350);
    EXPECT_EQ(field->layer->childIndex(&touched), field->layer->numChildren() - 1) << "raised on top";
    // The return is asked for before the swap has moved at all, so it has to queue behind it. The
    // swap fills the first 200 ms with its swell peaking at the half, and the way back fills the
    // next 200 ms.
    speck(3, 3).back();
    speck(3, 4).back();
    d().stepMs(100);
    EXPECT_NEAR(touched.scaleX(), 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(other.scaleX(), 1);
    d().stepMs(100);
    EXPECT_FLOAT_EQ(touched.x(), 450) << "the swap move ends first";
    EXPECT_FLOAT_EQ(touched.scaleX(), 1);
    d().stepMs(100);
    EXPECT_TRUE(touched.inPositionMove()) << "then it returns";
    d().stepMs(117);
    EXPECT_FLOAT_EQ(touched.x(), 350);
    EXPECT_FLOAT_EQ(other.x(), 450);
    EXPECT_FALSE(touched.inPositionMove());
}

TEST_F(VSpeckMotionTest, ARemovedPieceFliesToItsOpenTaskItemOrShrinksAway) {
    buildSeven();
    panels->items[1001] = {300, 900};
    VSpeck& piece = view(0, 0);
    // Kept before the removal, because afterwards piece.img() is null while this same image lives
    // on inside the flying container.
    platform::Image* img = piece.img();
    speck(0, 0).deleteSpeck(DeletedInfo{});
    const platform::DisplayObjectContainer* flying = piece.flying();
    ASSERT_TRUE(flying);
    EXPECT_EQ(img->parent(), flying) << "the images fly, the view stays";
    EXPECT_EQ(piece.img(), nullptr);
    EXPECT_EQ(flying->parent(), field->view);
    EXPECT_TRUE(piece.outAnimation()->visible()) << "the out clip plays on the cell";
    EXPECT_EQ(panels->counts, (std::vector<std::pair<int, int>>{{1001, 1}}));
    // On the straight line to the item, where the ease-in-back curve stands one step before the end.
    const platform::Point from = flying->localToGlobal({0, 0});
    d().stepMs(590);
    ASSERT_TRUE(piece.flying());
    const platform::Point at = piece.flying()->localToGlobal({0, 0});
    // The flight lasts 0.6 s, which is 36 frames, and 590 ms completes 35 of them. At r = 35/36
    // the curve gives about 0.945 * 0.925 = 0.874, so the piece has covered some 87 percent of the
    // line.
    const float r = 35.0f / 36, eased = r * r * (2.70158f * r - 1.70158f);
    EXPECT_NEAR(at.x, from.x + (300 - from.x) * eased, 0.5);
    EXPECT_NEAR(at.y, from.y + (900 - from.y) * eased, 0.5);
    EXPECT_FLOAT_EQ(piece.flying()->scaleX(), 1) << "a flight does not shrink";
    d().stepMs(STEP_MS);
    EXPECT_FALSE(piece.flying()) << "it ends after 0.6 s";

    // Without an open item: shrunk to 0.1 and faded in 0.3 s.
    VSpeck& other = view(0, 1);
    speck(0, 1).deleteSpeck(DeletedInfo{});
    d().stepMs(300 + STEP_MS);
    EXPECT_FALSE(other.flying());
    // A chest without a task flies to the chest icon.
    panels->chest = platform::Point{600, 30};
    speck(0, 2).type = 61;
    // Setting the type changes the data alone, so the view is told to take the chest's look before
    // the removal.
    view(0, 2).changeType();
    speck(0, 2).deleteSpeck(DeletedInfo{});
    EXPECT_EQ(panels->chestCounts, 1);
    const platform::Point chestFrom = view(0, 2).flying()->localToGlobal({0, 0});
    d().stepMs(590);
    const platform::Point chest = view(0, 2).flying()->localToGlobal({0, 0});
    EXPECT_NEAR(chest.x, chestFrom.x + (600 - chestFrom.x) * eased, 0.5);
    EXPECT_NEAR(chest.y, chestFrom.y + (30 - chestFrom.y) * eased, 0.5);
    // Nothing has read the sounds earlier in this test, so the single entry also shows that the
    // two plain pieces went silently.
    EXPECT_EQ(newPlays(), std::vector<std::string>{"ChestChipOpened1"});
}

TEST_F(VSpeckMotionTest, ABlastPushesARemovedPlainPieceByItsKind) {
    buildSeven();
    struct Case {
        int kindBomb;
        int waitMs, pushMs;
        platform::Point offset;  // of the piece at (2, 2) from a blast at (3, 3), or (2, 3) for strips
        bool fromRow;
    };
    // A push along a diagonal is split evenly over both axes: 45 / sqrt(2) is about 31.8 and 55 /
    // sqrt(2) about 38.9. Both parts are negative because the piece at (2, 2) lies up and to the
    // left of the blast at (3, 3).
    const float r45 = 45 / std::sqrt(2.0f), r55 = 55 / std::sqrt(2.0f);
    const Case cases[] = {{StaticData::SPEAK_KIND_BOMB, 200, 200, {-r45, -r45}, false},
                          {StaticData::SPEAK_KIND_DYNAMITE, 200, 200, {-r45, -r45}, false},
                          {StaticData::SPEAK_KIND_BOMB_MEGA2, 200, 300, {-r55, -r55}, false},
                          {StaticData::SPEAK_KIND_STRIP_H, 200, 100, {-32, 0}, true},
                          {StaticData::SPEAK_KIND_STRIP_HV, 200, 100, {-32, 0}, true},
                          {StaticData::SPEAK_KIND_MEGA3, 200, 150, {-32, 0}, true}};
    for (const Case& c : cases) {
        build(R"(1 2 3 4 5 6 1
                 3 4 5 6 1 2 3
                 5 6 1 2 3 4 5
                 1 2 3 4 5 6 1)");
        VSpeck& piece = view(2, 2);
        speck(2, 2).deleteSpeck(blastedBy(c.kindBomb, c.fromRow ? number(2, 3) : number(3, 3)));
        // Taken after the removal, since the container that flies exists from then on. The offsets
        // are measured from here.
        const platform::Point start{piece.flying()->x(), piece.flying()->y()};
        d().stepMs(c.waitMs);
        EXPECT_FLOAT_EQ(piece.flying()->x(), start.x) << "it waits " << c.kindBomb;
        EXPECT_FALSE(piece.outAnimation()->visible());
        d().stepMs(c.pushMs + STEP_MS);
        EXPECT_NEAR(piece.flying()->x() - start.x, c.offset.x, 0.5) << c.kindBomb;
        EXPECT_NEAR(piece.flying()->y() - start.y, c.offset.y, 0.5) << c.kindBomb;
        EXPECT_TRUE(piece.outAnimation()->visible()) << "then shrinks with its out clip";
        // After a push the shrinking takes 0.1 s, against 0.3 s for a piece that shrinks without
        // being pushed.
        d().stepMs(100 + STEP_MS);
        EXPECT_FALSE(piece.flying()) << c.kindBomb;
    }
}

TEST_F(VSpeckMotionTest, OnlyAPlainPieceIsPushedAndAMissingBlastCellGivesNoOffsetButTheSameTime) {
    buildSeven();
    // The removal goes by the type in the data: anything but a plain piece skips both the wait and
    // the push, even with a blast given.
    speck(2, 2).type = 31;
    VSpeck& bomb = view(2, 2);
    speck(2, 2).deleteSpeck(blastedBy(StaticData::SPEAK_KIND_BOMB, number(3, 3)));
    EXPECT_TRUE(bomb.outAnimation()->visible()) << "a special piece shrinks at once";
    d().stepMs(300 + STEP_MS);
    EXPECT_FALSE(bomb.flying());

    VSpeck& piece = view(4, 4);
    speck(4, 4).deleteSpeck(blastedBy(StaticData::SPEAK_KIND_BOMB, 999));
    const platform::Point start{piece.flying()->x(), piece.flying()->y()};
    // The 200 ms wait and the 200 ms push pass as for a known blast, but on the spot. Pieces
    // removed by one blast thus keep the same timing even when the direction of one is unknown.
    d().stepMs(400 + STEP_MS);
    EXPECT_FLOAT_EQ(piece.flying()->x(), start.x);
    EXPECT_FLOAT_EQ(piece.flying()->y(), start.y);
    EXPECT_TRUE(piece.outAnimation()->visible());
    d().stepMs(100);
    EXPECT_FALSE(piece.flying());
}

TEST_F(VSpeckMotionTest, TrolleyAndSandstoneScoreAndCountByTheirOwnCodes) {
    build("201/14 202 1 2");
    newPlays();
    // The trolley's own 5500 and the 40 carried by the removal are awarded separately, which is
    // why two popups appear.
    speck(0, 0).deleteSpeck(blastedBy(-1, -1, 40));
    EXPECT_EQ(host->total, 5500 + 40);
    EXPECT_EQ(childrenOf(*host->screen, "PopupScore").size(), 2u) << "one popup per award";
    EXPECT_EQ(newPlays(), std::vector<std::string>{"WagonOut2"});
    speck(0, 1).deleteSpeck(DeletedInfo{});
    EXPECT_EQ(host->total, 5500 + 40 + 10);
    EXPECT_EQ(newPlays(), std::vector<std::string>{"SendboxOut1"});
    ASSERT_TRUE(view(0, 1).oneShotEffect());
    // The cast is unchecked and relies on sandstone using a ConvertAnimation as its effect.
    EXPECT_TRUE(isClip(static_cast<const ConvertAnimation*>(view(0, 1).oneShotEffect())->mc(), "Sand"));
    // The panels count a piece under 1000 plus its code, so 201 becomes 1201 and 202 becomes 1202.
    EXPECT_EQ(panels->counts, (std::vector<std::pair<int, int>>{{1201, 1}, {1202, 1}}));
    speck(0, 2).deleteSpeck(DeletedInfo{});
    EXPECT_TRUE(newPlays().empty()) << "a plain piece goes silently";
}

TEST_F(VSpeckMotionTest, RemovalSoundsByKind) {
    const std::pair<int, const char*> cases[] = {{121, "SquareLineBoom2"},
                                                 {111, "SquareSquareBoom2"},
                                                 {101, "CrossBoom1"},
                                                 {41, "BoomSquare2"},
                                                 {21, "LineBoom1"},
                                                 {11, "LineBoom1"},
                                                 {71, "BarrelOut2"},
                                                 {81, ""},
                                                 {91, ""},
                                                 {50, ""}};
    for (auto [code, sound] : cases) {
        buildSeven();
        speck(3, 3).type = code;
        endPlays();
        // Reading the list empties it, so what is compared below comes from this removal and not
        // from the round before.
        newPlays();
        speck(3, 3).deleteSpeck(DeletedInfo{});
        std::vector<std::string> expected;
        if (*sound) expected.push_back(sound);
        EXPECT_EQ(newPlays(), expected) << code;
    }
}

TEST_F(VSpeckMotionTest, RingPushesReachTheSquareRingAtTheirRadiusOnly) {
    // A square ring of radius r has 8 * r cells: 16 at radius 2 for code 41 and 24 at radius 3 for
    // code 111. From (3, 3) the larger ring is exactly the edge of the board, so no cell of either
    // is cut off.
    const std::tuple<int, size_t, float> cases[] = {{41, 16, 20}, {111, 24, 50}};
    for (auto [code, cells, length] : cases) {
        buildSeven();
        speck(3, 3).type = code;
        speck(3, 3).deleteSpeck(DeletedInfo{});
        // Pushes start 0.2 s after the blast. One step later they have just begun, so the set of
        // moving images is complete.
        d().stepMs(200 + STEP_MS);
        const auto pushed = pushedCells();
        EXPECT_EQ(pushed.size(), cells) << code;
        const int radius = code == 41 ? 2 : 3;
        // The larger of the row and column distances is the ring number, so corners such as (1, 1)
        // count as radius 2 like (1, 3).
        for (auto [i, j] : pushed) EXPECT_EQ(std::max(std::abs(i - 3), std::abs(j - 3)), radius) << code;
        // Away from the blast: the piece two or three rows above moves up by the push length.
        VSpeck& above = view(3 - radius, 3);
        EXPECT_NEAR(peakOver(12, [&] { return above.img()->y(); }), -length, 0.5) << code;
        EXPECT_FLOAT_EQ(above.img()->x(), 0);
        d().stepMs(300);
        EXPECT_TRUE(pushedCells().empty()) << "and back";
        EXPECT_FLOAT_EQ(view(3 - radius, 3).img()->y(), 0);
    }
}

TEST_F(VSpeckMotionTest, APieceAlreadyMovingOrHintedOrStandingOnTheBlastIsNotPushed) {
    buildSeven();
    speck(3, 3).type = 41;
    // Cell (1, 3) lies on the ring of radius 2, so without the running hint it would be pushed.
    view(1, 3).startHelpAnimation();
    // A piece on the blast's own place gives no direction: it is left alone.
    view(5, 3).setPosition(view(3, 3).x(), view(3, 3).y());
    speck(3, 3).deleteSpeck(DeletedInfo{});
    // A second blast on the same ring while the first push runs moves no piece twice.
    d().stepMs(200 + STEP_MS);
    // Turning the piece at (3, 3) into another with type 41 as the cause sets off the same ring
    // again, while the first push is still under way.
    speck(3, 3).conversion([] {
        DeletedInfo d;
        d.type = 41;
        return d;
    }());
    d().stepMs(50);
    EXPECT_FLOAT_EQ(view(1, 3).img()->y(), 0) << "the hinted piece only swells";
    EXPECT_FLOAT_EQ(view(5, 3).img()->y(), 0);
    EXPECT_TRUE(std::isfinite(view(5, 3).img()->x()));
    // The corner (1, 1) is pushed 20 units along the diagonal, 20 / sqrt(2) or about 14.1 on each
    // axis. Two pushes added together would go beyond that.
    EXPECT_NEAR(peakOver(30, [&] { return view(1, 1).img()->x(); }), -20 / std::sqrt(2.0f), 0.5)
        << "the second push, diagonally";
    d().stepMs(300);
    // These are the top cells of the ring without the hinted one in column 3. An image left off
    // centre here would stay so for the rest of the level.
    for (int j : {1, 2, 4, 5}) EXPECT_FLOAT_EQ(view(1, j).img()->x(), 0) << "every push ends at rest";
}

TEST_F(VSpeckMotionTest, LinePushesGoAwayFromTheStripOnTheNeighbouringLines) {
    buildSeven();
    // A vertical strip in the leftmost column pushes only the column to its right.
    speck(3, 0).type = 11;
    speck(3, 0).deleteSpeck(DeletedInfo{});
    d().stepMs(200 + STEP_MS);
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < 7; ++i)
        if (i != 3) expected.insert({i, 1});
    EXPECT_EQ(pushedCells(), expected);
    EXPECT_GT(view(6, 1).img()->y(), 0) << "down";
    EXPECT_NEAR(peakOver(8, [&] { return view(0, 1).img()->y(); }), -32, 0.5) << "up";
    // Lets the first pushes end, because pushedCells reports every running tween and would mix
    // them into the second strip's set.
    d().stepMs(200);

    // A horizontal strip: rows 2 and 4, away to the left and right of its column.
    speck(3, 3).type = 21;
    speck(3, 3).deleteSpeck(DeletedInfo{});
    d().stepMs(200 + STEP_MS);
    expected.clear();
    // Six cells in each of the two rows, 12 in all. Column 3 is left out for the same reason as
    // row 3 was above.
    for (int j = 0; j < 7; ++j)
        if (j != 3) expected.insert({2, j}), expected.insert({4, j});
    EXPECT_EQ(pushedCells(), expected);
    EXPECT_GT(view(4, 6).img()->x(), 0) << "right";
    EXPECT_NEAR(peakOver(8, [&] { return view(2, 0).img()->x(); }), -32, 0.5) << "left";
}

TEST_F(VSpeckMotionTest, TheHintPulsesWithItsStarAndStopsAtOnceWhenAsked) {
    buildSeven();
    VSpeck& piece = view(2, 2);
    piece.startHelpAnimation();
    ASSERT_TRUE(piece.hinting());
    // The star is added last so that it is drawn over the image and the out clip.
    const auto* star = dynamic_cast<const platform::Image*>(piece.childAt(piece.numChildren() - 1));
    ASSERT_TRUE(shows(star, "flash_star"));
    EXPECT_EQ(star->blendMode(), platform::BlendMode::Add);
    // One pulse lasts 1.2 s, so 600 ms is its peak, with the image at its largest and the star
    // fully shown.
    d().stepMs(600);
    EXPECT_NEAR(piece.img()->scaleX(), 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(star->alpha(), 1);
    d().stepMs(600 + STEP_MS);
    EXPECT_FALSE(piece.hinting());
    EXPECT_FLOAT_EQ(piece.img()->scaleX(), 1);
    EXPECT_EQ(piece.numChildren(), 2) << "the star is put away: the image and the out clip";

    piece.startHelpAnimation();
    d().stepMs(300);
    piece.stopHelpAnimation();
    EXPECT_FLOAT_EQ(piece.img()->scaleX(), 1);
    EXPECT_FALSE(piece.hinting());
    // Stopping in the middle of a pulse must also take its tweens off the juggler. The one entry
    // left is the level clock.
    EXPECT_EQ(d().juggler().size(), 1u);
}

// A booster turn leaves the hint pulsing, so a hinted piece may be removed in the middle of a pulse:
// its star does not stay behind on the cell it left, whichever way it goes.
TEST_F(VSpeckMotionTest, APieceRemovedDuringItsHintLeavesNoStarBehind) {
    buildSeven();
    const std::vector<std::pair<const char*, std::function<void(SpeckData&)>>> removals = {
        {"with its flight", [](SpeckData& s) { s.deleteSpeck(DeletedInfo{}); }},
        {"under oil", [](SpeckData& s) { s.remove(); }},
    };
    int column = 0;
    for (const auto& [how, removeIt] : removals) {
        // Each way of removal gets a fresh piece from the next column, as the one before has
        // already lost its image.
        VSpeck& piece = view(3, column);
        piece.startHelpAnimation();
        d().stepMs(300);
        removeIt(speck(3, column));
        // Longer than a whole pulse and a whole flight together with their ends, so a star still
        // present would not be going away by itself.
        d().stepMs(1500);
        EXPECT_FALSE(piece.hinting()) << how;
        EXPECT_TRUE(childrenOf(piece, "Image").empty()) << how << ": no star on the empty cell";
        ++column;
    }
}

TEST_F(VSpeckMotionTest, AnOilCoveredPieceVanishesWithoutSoundPointsOrCount) {
    buildSeven();
    VSpeck& piece = view(1, 1);
    newPlays();
    // Unlike deleteSpeck, remove takes the image away at once, with no flight and nothing reported
    // to the host or the panels.
    speck(1, 1).remove();
    EXPECT_EQ(piece.img(), nullptr);
    EXPECT_FALSE(piece.flying());
    EXPECT_TRUE(newPlays().empty());
    EXPECT_EQ(host->total, 0);
    EXPECT_TRUE(panels->counts.empty());
}

TEST_F(VSpeckMotionTest, TearingDownLeavesNothingOnAnyClock) {
    buildSeven();
    // The steps below start one of each kind of animation: a hint, a fall, a swap, a ring blast, a
    // change of type and a special piece hit by a bomb. Each may hold tweens or delayed calls that
    // point at views.
    view(0, 0).startHelpAnimation();
    play(1, 1, {TrackMove::plain(1, 1, 4, 1)});
    view(2, 2).attemptRearrange(0, 0, true);
    speck(3, 3).type = 111;
    speck(3, 3).deleteSpeck(DeletedInfo{});
    speck(5, 5).remixType(2);
    speck(0, 6).type = 21;
    speck(0, 6).deleteSpeck(blastedBy(StaticData::SPEAK_KIND_BOMB, number(1, 5)));
    // Short enough that the work is still pending: the fall needs 360 ms and the ring push has not
    // passed its 200 ms wait.
    d().stepMs(50);
    field.reset();
    EXPECT_EQ(d().juggler().size(), 1u) << "only the level clock";
    EXPECT_EQ(host->clock->size(), 0u);
    // Runs past every time set above, so a call left behind would now reach a destroyed view or
    // raise the counter.
    d().stepMs(1000);
    EXPECT_EQ(calledBack, 0) << "a fall ended by the teardown does not call back";
}
