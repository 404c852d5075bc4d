/*
 * Drives the board view through a text-drawn board and checks where its pictures stand, which
 * sounds start and when its callbacks run. build() makes the model from a grid, hangs the view on
 * the level screen and steps past the opening drop, so a test begins with resting pieces and an
 * empty list of new sounds. A test then calls the view or dispatches model events, and moves time
 * by frames with stepMs() or on the runtime clock with advanceMs(). The view is destroyed before
 * its model, both in TearDown() and when build() runs again. A parameterised suite at the end
 * checks the screen layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppLog.h"
#include "logicGame/data/elements/FallTracks.h"
#include "logicGame/event/CellEvent.h"
#include "logicGame/event/SpeckEvent.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/ViewFixture.h"
#include "logicGame/view/animations/ConvertAnimation.h"
#include "logicGame/view/animations/PrismaAnimation.h"
#include "logicGame/view/elements/VCell4Layer.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "logicGame/view/elements/VCellThreeLayer.h"
#include "logicGame/view/elements/VSpeck.h"
#include "platform/display/Borrowed.h"
#include "platform/display/MovieClip.h"

namespace {

// Four rows of three, with no two equal neighbours. Cells are numbered row by row from 0, so cell
// (i, j) is i * 3 + j: (1, 1) is 4 and (3, 2) is 11.
constexpr const char* BOARD = R"(
    1 2 3
    2 3 1
    3 1 2
    1 2 3)";

// Tracks written step by step: {piece id, {moves}} per piece.
struct StepSpec {
    // Pieces of one step move at the same time. An empty list is allowed and gives a step that
    // names no piece.
    std::vector<std::pair<int, std::vector<TrackMove>>> pieces;
};
// Turns the written steps into FallTracks in the same order, starting each from a fresh TrackStep
// so that no moves carry over from the step before.
FallTracks makeTracks(const std::vector<StepSpec>& steps) {
    FallTracks tracks;
    for (const auto& s : steps) {
        TrackStep step;
        for (const auto& [id, moves] : s.pieces) {
            auto& list = step.movesOf(id);
            // The list is a reference into the step, so this edits the step itself. The moves are
            // added at the end, which keeps a piece's moves in their written order.
            list.insert(list.end(), moves.begin(), moves.end());
        }
        tracks.append(step);
    }
    return tracks;
}

}  // namespace

class FieldPanelTest : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        loadBoardGraphics();
    }
    void TearDown() override {
        // A test may have destroyed the view already, and the borrowed pointer is then null. When
        // it is still there it has to go before board.reset(), since it was built on that board's
        // game.
        if (FieldPanelMobile* v = view.get()) v->destroy();
        board.reset();
        ViewFixture::TearDown();
    }
    // Can be called again within a test: the earlier view and its board go first, in the same
    // order as in TearDown(). Tests that watch the opening drop build the view by hand instead,
    // because this returns only after the pieces have landed.
    FieldPanelMobile& build(std::string_view grid = BOARD) {
        if (FieldPanelMobile* v = view.get()) v->destroy();
        board.reset();
        board = std::make_unique<ViewBoard>(grid);
        // The screen takes ownership of the view; the fixture only borrows it, which is why
        // destroy() is called on it and nothing is deleted here.
        view = host->screen->addChild(std::make_unique<FieldPanelMobile>(board->game()));
        view->init();
        view->updateView();
        d().stepMs(250);  // the pieces have dropped into place
        // Throws away whatever sounded while building, so the next newPlays() reports only what
        // the test itself caused.
        newPlays();
        return *view.get();
    }
    // Reads the model as it stands now. Tests that move or remove pieces take the id beforehand
    // and look the view up by that id later.
    int speckAt(int i, int j) { return board->game().getCell(i, j)->speckId; }
    VSpeck* speckView(int i, int j) { return view->getSpeckById(speckAt(i, j)); }
    platform::Point centre(int i, int j) { return *FieldPanel::takeNeedCoordinates(i, j); }

    std::unique_ptr<ViewBoard> board;
    platform::Borrowed<FieldPanelMobile> view;
};

TEST_F(FieldPanelTest, BuildsItsLayersCellsAndPiecesAndDropsThePiecesIn) {
    // Two rows of three, so the hole at row 1, column 1 is cell 4 and its corner lies at (100,
    // 100). The view is built without the helper because the pieces must still be in the air for
    // the checks below.
    board = std::make_unique<ViewBoard>(R"(
        1/3 2/106 3
        2   #     1/109)");
    view = host->screen->addChild(std::make_unique<FieldPanelMobile>(board->game()));
    view->init();
    FieldPanel& b = *view.get();
    EXPECT_EQ(b.childAt(0), b.layerBorders());
    // Frame pictures beneath the three layers, in this order.
    const int n = b.layerBorders()->numChildren();
    // Counted from the end, since the number of frame pictures beneath the layers is not fixed
    // here.
    EXPECT_EQ(b.layerBorders()->childAt(n - 3), b.layerGame());
    EXPECT_EQ(b.layerBorders()->childAt(n - 2), b.layer3Game());
    EXPECT_EQ(b.layerBorders()->childAt(n - 1), b.layer4Game());
    EXPECT_EQ(b.layerGame()->clipRect(), (platform::Rect{0, 0, 300, 200}));
    // A column piece lies beneath the other third-layer views.
    EXPECT_EQ(b.layer3Game()->childAt(0), b.getThirdLayerById(1));
    EXPECT_EQ(b.getCellById(4)->x(), 100);
    EXPECT_EQ(b.getCellById(4)->y(), 100);
    EXPECT_FALSE(b.getCellById(4)->visible()) << "the hole";
    EXPECT_TRUE(b.getTopLayerById(0)->arrow());
    EXPECT_EQ(*FieldPanel::takeNeedCoordinates(1, 2), (platform::Point{250, 150}));

    // Pieces start one board height above their cells and fall there in 0.2 s.
    VSpeck* piece = b.getSpeckById(board->game().getCell(1, 2)->speckId);
    ASSERT_TRUE(piece);
    // The board is 2 rows of 100 high, so the piece for row 1 starts at -50. Halfway through its
    // 0.2 s it has covered 100 of the 200 and stands near 50; after 217 ms it has landed on 150.
    EXPECT_FLOAT_EQ(piece->y(), 150 - 200);
    d().stepMs(100);
    EXPECT_NEAR(piece->y(), 50, 4);
    d().stepMs(117);
    EXPECT_FLOAT_EQ(piece->y(), 150);
    EXPECT_FLOAT_EQ(piece->x(), 250);
    EXPECT_EQ(b.layerGame()->childIndex(piece), b.layerGame()->numChildren() - 1) << "pieces above the cells";
}

TEST_F(FieldPanelTest, LookupsOutsideTheBoardGiveNull) {
    FieldPanel& b = build();
    // Four rows of three: the valid numbers are 0 to 11, and both -1 and 12 must give null rather
    // than an element beside the list.
    const int count = 12;
    EXPECT_EQ(b.getCellById(-1), nullptr);
    EXPECT_EQ(b.getCellById(count), nullptr);
    EXPECT_EQ(b.getCellById(count - 1)->idCell(), count - 1);
    EXPECT_EQ(b.getCellByCoords(4, 0), nullptr);
    EXPECT_EQ(b.getCellByCoords(0, 3), nullptr);
    EXPECT_EQ(b.getCellByCoords(-1, 0), nullptr);
    EXPECT_EQ(b.getCellByCoords(3, 2)->idCell(), 11);
    EXPECT_EQ(b.getSpeckById(-1), nullptr);
    EXPECT_EQ(b.getSpeckById(board->game().lengthListSpeak() + 5), nullptr);
    EXPECT_FALSE(FieldPanel::takeNeedCoordinates(4, 0));
    EXPECT_FALSE(FieldPanel::takeNeedCoordinates(0, -1));
    EXPECT_EQ(b.fieldWidth(), 3);
    EXPECT_EQ(b.fieldHeight(), 4);
}

TEST_F(FieldPanelTest, EachBoardClearsTheCentreTable) {
    build(BOARD);
    ASSERT_TRUE(FieldPanel::takeNeedCoordinates(3, 2));
    // The centre table is reached through a static call and so outlives a single board. Going from
    // 4x3 to 1x2 leaves (0, 1) valid, while (3, 2) and (0, 2) would still answer if old entries
    // stayed.
    build("1 2");
    EXPECT_TRUE(FieldPanel::takeNeedCoordinates(0, 1));
    EXPECT_FALSE(FieldPanel::takeNeedCoordinates(3, 2)) << "a row of the earlier, larger board";
    EXPECT_FALSE(FieldPanel::takeNeedCoordinates(0, 2));
}

TEST_F(FieldPanelTest, ModelChangesReachTheViewsOfTheirNumberAndNothingElse) {
    FieldPanel& b = build(R"(
        1/10 2
        3    1)");
    // A tile breaks on cell 0: its first-layer view counts it.
    CellData::reset();
    ASSERT_TRUE(board->game().getCell(0, 0)->explodeCell());
    // One entry: the tile's code 10, counted once.
    EXPECT_EQ(host->counts, (std::vector<std::pair<int, int>>{{10, 1}}));
    EXPECT_TRUE(b.getCellById(0)->playingClip()) << "its clip plays the change";
    // Numbers without views go nowhere.
    CellData::dispatcher()->dispatch(
        99, CellEvent{.id = 99, .change = CellEvent::Change::ExplodeCell, .explodeCell = 10});
    SpeckData::dispatcher()->dispatch(99, SpeckEvent{.id = 99, .change = SpeckEvent::Change::Delete});
    // Still the single count from the tile, so the event for cell 99 added nothing even though it
    // carried the same code 10.
    EXPECT_EQ(host->counts.size(), 1u);
    // A piece's removal reaches its own view.
    const int id = speckAt(1, 1);
    // Sent straight through the dispatcher, without changing the model, so only the routing by
    // piece id is tested. The neighbour at (1, 0) must keep its pictures.
    SpeckData::dispatcher()->dispatch(id, SpeckEvent{.id = id, .change = SpeckEvent::Change::Remove});
    EXPECT_EQ(b.getSpeckById(id)->img(), nullptr) << "its pictures went";
    EXPECT_NE(speckView(1, 0)->img(), nullptr);
}

TEST_F(FieldPanelTest, EmptyTracksOnlyFinish) {
    FieldPanel& b = build();
    const FallTracks none;
    int called = 0;
    b.fullDown(none, [&] { ++called; });
    // No time has been stepped: the callback runs inside fullDown() itself, so a caller must be
    // ready for it before the call returns.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"DropDownFinish"}));
    EXPECT_FALSE(b.playingFall());
}

TEST_F(FieldPanelTest, StepsPlayInTurnEachEndingWithItsSlowestPiece) {
    FieldPanel& b = build();
    // Ids are taken before the fall and used for every later lookup, because the tracks name
    // pieces by id and not by cell.
    const int a = speckAt(0, 0), bb = speckAt(0, 1), c = speckAt(0, 2);
    const FallTracks tracks = makeTracks({
        {{{a, {TrackMove::plain(0, 0, 3, 0)}}, {bb, {TrackMove::plain(0, 1, 1, 1)}}}},
        {},                                          // names no piece: skipped at once
        {{{9999, {TrackMove::plain(0, 0, 1, 0)}}}},  // a piece without a view: done at once
        {{{c, {TrackMove::plain(0, 2, 1, 2)}}}},
    });
    int called = 0;
    b.fullDown(tracks, [&] { ++called; });
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"DropDownShort"}));
    VSpeck* third = b.getSpeckById(c);
    // A plain move takes 0.12 s a row: one row is done after 0.12 s, three rows need 0.36 s. At
    // 0.3 s the first piece is still falling, so the step has not ended.
    d().stepMs(300);
    EXPECT_FLOAT_EQ(b.getSpeckById(bb)->y(), centre(1, 1).y) << "the short move is done";
    EXPECT_FLOAT_EQ(third->y(), centre(0, 2).y) << "the next step waits for the long move";
    d().stepMs(120);  // 0.36 s: the long move ends and the next steps start
    EXPECT_FLOAT_EQ(b.getSpeckById(a)->y(), centre(3, 0).y);
    EXPECT_GT(third->y(), centre(0, 2).y);
    EXPECT_EQ(called, 0);
    // The last piece sets off at about 0.36 s and needs 0.12 s, so it lands near 0.48 s; the clock
    // now stands at 0.54 s.
    d().stepMs(120);
    EXPECT_FLOAT_EQ(third->y(), centre(1, 2).y);
    EXPECT_EQ(called, 1);
    // Only the finishing sound is new since the start, so the later steps did not start the
    // falling sound again.
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"DropDownFinish"}));
    EXPECT_FALSE(fake->playingNames() == std::vector<std::string>{"DropDownShort"});
    EXPECT_NE(AppLog::text().find("[FieldPanel] startAnimationTracks :: Length= 2"), std::string::npos);
}

TEST_F(FieldPanelTest, NewPiecesAndPortalsKeepTheirTimes) {
    FieldPanel& b = build();
    const int a = speckAt(3, 0), p = speckAt(2, 2);
    // A new piece entering second in its column waits 0.12 s, then takes 0.12 s; the portal move
    // fades out and in, 0.24 s.
    const FallTracks tracks =
        makeTracks({{{{a, {TrackMove::newPiece(2, 3, 0, 0)}}, {p, {TrackMove::throughPortal(2, 2, 0, 1)}}}}});
    int called = 0;
    b.fullDown(tracks, [&] { ++called; });
    VSpeck* fresh = b.getSpeckById(a);
    EXPECT_FLOAT_EQ(fresh->scaleY(), 0);
    EXPECT_FLOAT_EQ(fresh->y(), centre(0, 0).y - 50) << "at the top edge of the spawn cell";
    // At 117 ms the new piece is still inside its 0.12 s wait and has not moved, while the portal
    // piece is at the end of its 0.12 s fade-out and nearly invisible.
    d().stepMs(117);
    EXPECT_FLOAT_EQ(fresh->y(), centre(0, 0).y - 50);
    EXPECT_LT(b.getSpeckById(p)->alpha(), 0.25);
    d().stepMs(33);
    // At 150 ms the fade-out is over, so the piece already stands at the exit column while it
    // fades back in.
    EXPECT_FLOAT_EQ(b.getSpeckById(p)->x(), centre(0, 1).x) << "the exit";
    // 250 ms in all, just past the 0.24 s that both pieces need, so the callback has run exactly
    // once.
    d().stepMs(100);
    EXPECT_FLOAT_EQ(fresh->y(), centre(3, 0).y);
    EXPECT_FLOAT_EQ(fresh->scaleY(), 1);
    EXPECT_FLOAT_EQ(b.getSpeckById(p)->alpha(), 1);
    EXPECT_EQ(called, 1);
}

TEST_F(FieldPanelTest, CombosSpeakAndPlayTheirSound) {
    FieldPanel& b = build();
    const std::pair<int, const char*> cases[] = {
        {1, "Combo11"}, {2, "Combo21"}, {9, "Combo91"}, {12, "Combo91"}};
    // The sound follows the combo's length up to 9; longer ones reuse it, so 12 also plays
    // Combo91. Only the last new sound is compared, as others may come before it.
    for (auto [count, sound] : cases) {
        board->game().fieldEvents().dispatch(FieldEvent::EVENT_NEW_COMBO, FieldEvent::newCombo(count));
        auto plays = newPlays();
        EXPECT_EQ(plays.back(), sound) << count;
        endPlays();
    }
    EXPECT_EQ(PromotionText::queued(), (std::vector<int>{PromotionText::MAGNIFICENT}));
    board->game().fieldEvents().dispatch(FieldEvent::EVENT_NEW_COMBO, FieldEvent::newCombo(3));
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"Combo31"})) << "the praise of 3 waits its turn";
    // The waiting praise keeps its place at the front and the one for 3 joins behind it.
    EXPECT_EQ(PromotionText::queued(), (std::vector<int>{2, 0}));
    (void)b;
}

TEST_F(FieldPanelTest, APrismCueOnlySounds) {
    FieldPanel& b = build();
    // Both counts are taken first because a chain would appear as an extra child; the cue must
    // leave the board and the screen as they were.
    const int boardChildren = b.numChildren(), screenChildren = host->screen->numChildren();
    const std::pair<std::string_view, const char*> cases[] = {{FieldEvent::PRISM_ALL, "PrismPrismBoom1"},
                                                              {FieldEvent::PRISM_LINE, "LinePrismBoom2"},
                                                              {FieldEvent::PRISM_BOMB, "SquarePrismBoom2"},
                                                              {FieldEvent::PRISM_NORMAL, "PrismaticBoom2"}};
    for (auto [type, sound] : cases) {
        board->game().fieldEvents().dispatch(FieldEvent::EVENT_PRISMA_ACTIVATE, FieldEvent::prismSound(type));
        EXPECT_EQ(newPlays(), (std::vector<std::string>{sound})) << type;
    }
    EXPECT_EQ(b.numChildren(), boardChildren);
    EXPECT_EQ(host->screen->numChildren(), screenChildren) << "no chain";
}

TEST_F(FieldPanelTest, APrismPackStrikesItsTargetsOnTheBoardAndThenContinues) {
    build();
    std::vector<int> removed;
    int continued = 0;
    std::vector<DeletedInfo> cells;
    // Number 99 lies outside the twelve cells and must be passed over without costing a bolt or a
    // removal.
    for (int n : {1, 99, 5, 7}) cells.push_back(DeletedInfo{.idCell = n});
    board->game().fieldEvents().dispatch(
        FieldEvent::EVENT_PRISMA_ACTIVATE,
        FieldEvent::prismPack(
            cells, [&](const DeletedInfo& r) { removed.push_back(r.idCell); }, [&] { ++continued; },
            board->game().getCell(0, 0)));
    // Cell 99 has no view: three bolts from the prism's cell, one removal as each starts.
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"Lightning1"}));
    ASSERT_EQ(host->screen->numChildren(), 2) << "the chain stands on the level screen";
    // A bolt of three frames at 50 fps lasts 60 ms, seen through frames of 1/60 s.
    d().stepMs(150);
    // Each 60 ms bolt takes four frames, about 67 ms, so the third starts near 133 ms and ends
    // near 200 ms. At 150 ms all three removals have been made but the chain still runs; at 220 ms
    // it has ended and continued.
    EXPECT_EQ(removed.size(), 3u);
    EXPECT_EQ(continued, 0);
    d().stepMs(70);
    EXPECT_EQ(continued, 1);
    // Sorted because the test fixes which cells are struck, not in what order.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"Lightning2", "Lightning3"}));
    EXPECT_EQ(host->screen->numChildren(), 1) << "the chain has gone";
}

TEST_F(FieldPanelTest, APrismPackWithNothingToStrikeContinuesAtOnce) {
    build();
    int continued = 0;
    // With no cell to strike and no prism cell either, the continuation must run during the
    // dispatch. Without it the turn would wait for a chain that never starts, and any removal here
    // fails the test.
    board->game().fieldEvents().dispatch(
        FieldEvent::EVENT_PRISMA_ACTIVATE,
        FieldEvent::prismPack(
            {DeletedInfo{.idCell = -1}}, [](const DeletedInfo&) { ADD_FAILURE(); }, [&] { ++continued; },
            nullptr));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(host->screen->numChildren(), 1);
}

TEST_F(FieldPanelTest, OnlyABarrelExplodes) {
    FieldPanel& b = build("71 2\n3 1");
    const int children = b.numChildren();
    // An ordinary piece code must add no child and make no sound, so the child count stays usable
    // as the baseline for the barrel below.
    b.blowEndGameCounterElement({.code = 1, .i = 1, .j = 1});
    EXPECT_EQ(b.numChildren(), children);
    EXPECT_TRUE(newPlays().empty());
    b.blowEndGameCounterElement({.code = 71, .i = 0, .j = 0});
    ASSERT_EQ(b.numChildren(), children + 1);
    // The blast is added last and so lies above everything else on the board.
    auto* blast = dynamic_cast<ConvertAnimation*>(b.childAt(b.numChildren() - 1));
    ASSERT_TRUE(blast && blast->mc());
    platform::MovieClip* clip = blast->mc();
    EXPECT_FLOAT_EQ(clip->scaleX(), 3);
    EXPECT_NEAR(blast->x(), 50, 1e-3) << "over the barrel's piece";
    EXPECT_NEAR(blast->y(), 50, 1e-3);
    EXPECT_EQ(newPlays(), (std::vector<std::string>{"BarrelBoom1"}));
    EXPECT_TRUE(host->clock->contains(clip));
}

TEST_F(FieldPanelTest, CellsByPieceKindComeKindByKind) {
    FieldPanel& b = build(R"(
        31 1 11
        2  31 3)");
    const int kinds[] = {StaticData::SPEAK_KIND_STRIP_V, StaticData::SPEAK_KIND_BOMB};
    std::vector<int> ids;
    for (auto* c : b.getCellsBySpeckTypes(kinds)) ids.push_back(c->idCell());
    // The order of the kinds decides first and the cell number second: the strip on cell 2 comes
    // before the bombs on 0 and 4, where plain board order would give 0, 2, 4.
    EXPECT_EQ(ids, (std::vector<int>{2, 0, 4}));
}

TEST_F(FieldPanelTest, TheHintPulsesEveryFiveSecondsOnTheRuntimeClock) {
    FieldPanel& b = build();
    GameData::CellList cells{board->game().getCell(0, 0), board->game().getCell(1, 1)};
    b.initPossibleCombination(cells);
    // One millisecond short of five seconds nothing pulses yet. The time is moved on the runtime
    // clock alone, with no frames stepped.
    d().runtime().advanceMs(4999);
    EXPECT_FALSE(speckView(0, 0)->hinting());
    d().runtime().advanceMs(1);
    EXPECT_TRUE(speckView(0, 0)->hinting());
    EXPECT_TRUE(speckView(1, 1)->hinting());
    // Stops a pulse that is already under way, not just the next one.
    b.destroyPossibleAnimation();
    EXPECT_FALSE(speckView(0, 0)->hinting());
}

TEST_F(FieldPanelTest, DestroyLeavesNothingOnAnyClock) {
    FieldPanel& b = build(R"(
        71 2/100 3
        2  3     1/11)");
    // The sound layer's own poll runs once anything has played; it is not the board's.
    Sounds::playEffect("Combo11");
    // The baseline includes the sound poll, so that after destroy() the count can be compared
    // exactly.
    const size_t runtimeBefore = d().runtime().liveCount();
    // Everything at once: a long fall under way, a hint, a prism chain, the barrel's blast (its clip
    // ended, its fade waiting on the runtime clock), breaking layers with their clips and delayed
    // popups.
    const FallTracks tracks = makeTracks({{{{speckAt(0, 0), {TrackMove::plain(-5, 0, 1, 0)}}}}});
    int fell = 0, continued = 0;
    // From row -5 to row 1 is six rows, about 0.72 s at 0.12 s each, so the fall is still running
    // when the board is destroyed after 160 ms.
    b.fullDown(tracks, [&] { ++fell; });
    b.initPossibleCombination({board->game().getCell(0, 0)});
    std::vector<DeletedInfo> targets;
    // Five bolts of at least 60 ms need 300 ms or more, so the chain too is cut off midway.
    for (int n : {1, 2, 3, 4, 5}) targets.push_back(DeletedInfo{.idCell = n});
    board->game().fieldEvents().dispatch(
        FieldEvent::EVENT_PRISMA_ACTIVATE,
        FieldEvent::prismPack(
            targets, [](const DeletedInfo&) {}, [&] { ++continued; }, nullptr));
    b.blowEndGameCounterElement({.code = 71, .i = 0, .j = 0});
    d().stepMs(140);
    CellData::reset();
    // The layers break only after the 140 ms above, so that 20 ms later their clips and delayed
    // popups are still pending together with the blast's fade.
    board->game().getCell(0, 1)->explodeCell();
    board->game().getCell(1, 2)->explodeCell();
    d().stepMs(20);
    // These checks show that every clock really holds work beforehand; otherwise the zero counts
    // after destroy() would prove nothing.
    ASSERT_GT(d().juggler().size(), 1u);
    ASSERT_GT(d().juggler().pendingCalls(), 0u);
    ASSERT_GT(host->clock->size(), 0u);
    ASSERT_GT(d().runtime().liveCount(), runtimeBefore + 1) << "the hint and the blast's fade";
    ASSERT_TRUE(b.playingFall());

    b.destroy();
    EXPECT_FALSE(view);
    EXPECT_EQ(FieldPanel::instance(), nullptr);
    EXPECT_EQ(d().juggler().size(), 1u) << "only the level clock";
    EXPECT_EQ(d().juggler().pendingCalls(), 0u);
    EXPECT_EQ(host->clock->size(), 0u);
    EXPECT_EQ(host->clock->pendingCalls(), 0u);
    EXPECT_EQ(d().runtime().liveCount(), runtimeBefore);
    EXPECT_EQ(host->screen->numChildren(), 0) << "the chain and the popups went with it";
    EXPECT_FALSE(Sounds::isPlaying("DropDownShort"));
    // Longer than the fall, the chain and the five-second hint would have needed, so a callback
    // that had survived anywhere would have run by now.
    d().stepMs(2000);
    d().runtime().advanceMs(6000);
    EXPECT_EQ(fell, 0);
    EXPECT_EQ(continued, 0);
}

TEST_F(FieldPanelTest, TheTurnControllersCallsAnswerThroughItsInterface) {
    FieldPanel& b = build();
    // The same object seen through its interface: the listener and setActive() go through asSeen,
    // while the award and the final check use the concrete type.
    IFieldView& asSeen = b;
    std::vector<UsersEvent::Data> awards;
    auto sub = asSeen.usersEvents().add(UsersEvent::ADD_SECONDARY_AWARD,
                                        [&](const UsersEvent& e) { awards.push_back(e.data()); });
    b.addAwardForSecondaryTask(b.getCellById(4), 2, true);
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0].idCell1, 4);
    // An award concerns one cell, and -1 marks the unused second number.
    EXPECT_EQ(awards[0].idCell2, -1);
    EXPECT_EQ(awards[0].awardId, 2);
    EXPECT_TRUE(awards[0].isLast);
    asSeen.setActive(false);
    EXPECT_FALSE(b.active());
}

// The phone layout: scale from the shorter side, the board's square placed between the panels.
struct LayoutCase {
    int w, h;
    float scale;
    // In landscape the field's top and bottom are measured along x: at 800x480 they are 221 and
    // 706, around x = 462, with y at half the height. In portrait, 480x854, they are 259 and 743
    // around y = 500, with x at half the width.
    int fieldTop, x, y, fieldBottom;
};

class FieldLayoutTest : public FieldPanelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FieldLayoutTest, PlacesTheBoardOnTheScreen) {
    const LayoutCase& k = GetParam();
    // The screen's size, scaling and orientation are set before build(), so that the board is laid
    // out for this case and not for the fixture's screen.
    Dimansion::init(k.w, k.h);
    Dimansion::updateScaling();
    Dimansion::setIsLandscape(k.w > k.h);
    FieldPanelMobile& b = build(R"(
        1 2 3 1 2 3 1 2 3
        2 3 1 2 3 1 2 3 1)");
    EXPECT_NEAR(b.scaleX(), k.scale, 1e-6);
    EXPECT_EQ(FieldPanelMobile::fieldTop(), k.fieldTop);
    EXPECT_EQ(FieldPanelMobile::fieldBottom(), k.fieldBottom);
    EXPECT_EQ(b.x(), k.x);
    EXPECT_EQ(b.y(), k.y);
    // Pivot from the cells and the frame: (930 - 40) / 2 across, (230 - 40) / 2 down.
    EXPECT_EQ(b.pivotX(), 445);
    EXPECT_EQ(b.pivotY(), 95);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. It names a failing case by its screen size instead of dumping its bytes.
void PrintTo(const LayoutCase& k, std::ostream* os) {
    *os << k.w << "x" << k.h;
}

// The three screens with a shorter side of 480 share the scale 0.52, whatever their longer side or
// orientation. The scale is not proportional to that side: 768 is 1.6 times 480, but 0.664 is only
// about 1.28 times 0.52.
INSTANTIATE_TEST_SUITE_P(Screens, FieldLayoutTest,
                         ::testing::Values(LayoutCase{800, 480, 0.52f, 221, 462, 240, 706},
                                           LayoutCase{854, 480, 0.52f, 222, 463, 240, 706},
                                           LayoutCase{480, 854, 0.52f, 259, 240, 500, 743},
                                           LayoutCase{1024, 768, 0.664f, 231, 539, 384, 850}));
