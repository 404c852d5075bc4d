#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/support/BoardFixture.h"

// A resolution step from the outside: what the pieces are told, in which order, what goes to the
// board view with a prism pack, and when the model hands over to the controller.

namespace {

using Peer = GameDataTestPeer;
using Lines = std::vector<std::string>;

// The piece events that play records, and the state events; "place" and the like are left out.
Lines played(const EventLog& log) {
    Lines out;
    for (const std::string& line : log.lines())
        if (line.find(" delete") != std::string::npos || line.find(" conversion") != std::string::npos ||
            line.rfind("state", 0) == 0)
            out.push_back(line);
    return out;
}

std::string deleted(const GameData& g, int i, int j) {
    return "speck " + std::to_string(g.getCell(i, j)->speckId) + " delete";
}

// The prism packs handed to the board view; by default the view plays nothing until told.
struct PrismView {
    explicit PrismView(GameData& g)
        : sub(g.fieldEvents().add(FieldEvent::EVENT_PRISMA_ACTIVATE, [this](const FieldEvent& e) {
              if (!e.isPrismPack()) return;
              packs.push_back(e.data());
              if (playAtOnce) play(packs.size() - 1);
          })) {}
    void play(size_t k) {
        const FieldEvent::Data d = packs[k];
        for (const DeletedInfo& r : d.cells) d.removeFn(r);
        d.callback();
    }
    std::vector<FieldEvent::Data> packs;
    bool playAtOnce = false;
    platform::Subscription sub;
};

const std::string noDelete = "state " + std::to_string(GameControllerMath3::stNO_DELETE) + " -1 -1";

}  // namespace

TEST(GameDataPacks, ASwapWithOneRunPlaysItsThreeRemovalsAtOnce) {
    TestBoard board("1 1 3 4\n3 4 1 6\n4 5 6 2");
    GameData& g = board.game();
    const Lines expected{deleted(g, 0, 0), deleted(g, 0, 1), deleted(g, 1, 2)};
    const int moved = g.getCell(1, 2)->speckId;
    ASSERT_TRUE(g.changePlace(2, 6));
    EventLog log(g);
    const std::vector<int> swapped{2, 6};
    g.deleteGroupsCollection(swapped);
    const Lines lines = played(log);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), expected);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), noDelete), 0);
    EXPECT_TRUE(g.speck(moved)->empty);
}

namespace {

struct EndCase {
    const char* name;
    const char* grid;
    bool plays;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class StepEndTest : public ::testing::TestWithParam<EndCase> {};

// The cell (0, 0) is hit. A step that only protects pieces and breaks layers has nothing to play
// and ends the cascade, unless a broken layer freed a cell for the fall.
TEST_P(StepEndTest, EndsTheCascadeOnlyWhenNothingWasRecorded) {
    const EndCase& c = GetParam();
    TestBoard board(c.grid);
    GameData& g = board.game();
    EventLog log(g);
    Peer::info(g, 0, 0).label = CellInfo::DEL_NORMAL;
    g.deleteGroupsCollection();
    const Lines lines = played(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), noDelete), c.plays ? 0 : 1);
    EXPECT_TRUE(boardInvariants(g));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataPacks, StepEndTest,
    ::testing::Values(EndCase{"Nothing", ". 3\n4 5", false}, EndCase{"ChestLife", "61 3\n4 5", false},
                      EndCase{"GemTurnsPlain", "81 3\n4 5", false}, EndCase{"Staples", "1/108 3\n4 5", false},
                      EndCase{"FreedByATileBreak", "./10 3\n4 5", true}, EndCase{"APiece", "1 3\n4 5", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain piece swapped onto the prism: the prism's own removal plays at once; the pack of its
// colour goes to the view and nothing more happens until the view calls back; the empty pack
// behind it is skipped.
TEST(GameDataPacks, APrismPackWaitsForTheViewAndStartsAtTheSwappedPrism) {
    TestBoard board("1 50 2 3\n2 3 1 4\n3 1 4 2");
    GameData& g = board.game();
    const std::string prism = deleted(g, 0, 1);
    const Lines colour{deleted(g, 0, 0), deleted(g, 1, 2), deleted(g, 2, 1)};
    PrismView view(g);
    ASSERT_TRUE(g.changePlace(0, 1));
    EventLog log(g);
    const std::vector<int> swapped{0, 1};
    g.deleteGroupsCollection(swapped);

    EXPECT_EQ(played(log), Lines{prism});
    ASSERT_EQ(view.packs.size(), 1u);
    const FieldEvent::Data& pack = view.packs[0];
    EXPECT_EQ(pack.activePrism, g.getCell(0, 0));
    ASSERT_EQ(pack.cells.size(), 3u);
    EXPECT_EQ(pack.cells[0].idCell, 1);
    EXPECT_EQ(pack.cells[1].idCell, 6);
    EXPECT_EQ(pack.cells[2].idCell, 9);

    for (const DeletedInfo& r : pack.cells) pack.removeFn(r);
    Lines expected{prism};
    expected.insert(expected.end(), colour.begin(), colour.end());
    EXPECT_EQ(played(log), expected);
    EXPECT_EQ(g.activePrism(), g.getCell(0, 0));
    pack.callback();
    EXPECT_EQ(g.activePrism(), nullptr);
    EXPECT_EQ(view.packs.size(), 1u);
    const Lines lines = played(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), noDelete), 0);
}

// A strip of the prism's colour reaches a second prism: two prism packs, and only the first starts
// its lightning at the swapped prism. A view that plays at once, inside the event, is followed
// through every pack in order.
TEST(GameDataPacks, OnlyTheFirstPrismPackOfAMoveHasTheActivePrism) {
    TestBoard board("1 50 2 3\n2 3 21 50\n3 4 5 6");
    GameData& g = board.game();
    PrismView view(g);
    view.playAtOnce = true;
    ASSERT_TRUE(g.changePlace(0, 1));
    const std::vector<int> swapped{0, 1};
    Peer::collect(g, swapped);
    EXPECT_EQ(packsText(g), "N: x0=420\nP: x1=20 x6=120 x5=20 x4=20 x7=420\nP: x3=20 x8=20\nN:\nN:\n");
    EventLog log(g);
    Peer::finishCollectioning(g);

    ASSERT_EQ(view.packs.size(), 2u);
    EXPECT_EQ(view.packs[0].activePrism, g.getCell(0, 0));
    EXPECT_EQ(view.packs[1].activePrism, nullptr);
    Lines expected;
    // Piece ids are the cells' start numbers; the swap exchanged those of cells 0 and 1.
    for (int id : {1, 0, 6, 5, 4, 7, 3, 8}) expected.push_back("speck " + std::to_string(id) + " delete");
    const Lines lines = played(log);
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 8), expected);
}

TEST(GameDataPacks, AStepWhoseFirstPackStayedEmptyStillPlaysItsLaterPacks) {
    TestBoard board("1 2\n3 4");
    GameData& g = board.game();
    EventLog log(g);
    const int id = g.getCell(1, 1)->speckId;
    PacksSpecksToDelete& packs = Peer::packs(g);
    packs.reset();
    packs.setNewPack(PacksSpecksToDelete::PACK_NORMAL);
    packs.setNewPack(PacksSpecksToDelete::PACK_NORMAL);
    DeletedInfo record;
    record.speckId = id;
    record.idCell = 3;
    packs.addSpeckToCurrentPack(record);
    Peer::finishCollectioning(g);
    // The record took nothing off the board, so the fall that follows moves nothing.
    EXPECT_EQ(played(log), (Lines{"speck " + std::to_string(id) + " delete", "state 5 -1 -1"}));
}

// The view may call a prism pack's operations after the level is gone: they do nothing then.
TEST(GameDataPacks, APrismPacksOperationsDoNothingAfterTeardown) {
    auto board = std::make_unique<TestBoard>("1 50 2 3\n2 3 1 4\n3 1 4 2");
    GameData& g = board->game();
    PrismView view(g);
    ASSERT_TRUE(g.changePlace(0, 1));
    const std::vector<int> swapped{0, 1};
    g.deleteGroupsCollection(swapped);
    ASSERT_EQ(view.packs.size(), 1u);
    const FieldEvent::Data pack = view.packs[0];

    g.destroy();
    for (const DeletedInfo& r : pack.cells) pack.removeFn(r);
    pack.callback();
    EXPECT_EQ(g.activePrism(), nullptr);

    board.reset();  // the model itself is gone
    for (const DeletedInfo& r : pack.cells) pack.removeFn(r);
    pack.callback();
}
