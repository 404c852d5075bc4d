#include <gtest/gtest.h>

#include "logicGame/support/BoardFixture.h"

// Points of removal and conversion records, and the combo count of a move.

namespace {

using Peer = GameDataTestPeer;

// The combo counts the model announced, in order.
class ComboLog {
  public:
    explicit ComboLog(GameData& g)
        : _sub(g.fieldEvents().add(FieldEvent::EVENT_NEW_COMBO,
                                   [this](const FieldEvent& e) { counts.push_back(e.data().countCombo); })) {}
    std::vector<int> counts;

  private:
    platform::Subscription _sub;
};

}  // namespace

// Each step's removal breaks the ice under the next run's first piece, so three steps of one move
// each find one run of three; a swap then starts the count again.
TEST(GameDataScore, RunsOfThreeScoreMoreAlongACascadeAndAgainFromTheStartOnTheNextMove) {
    TestBoard board(R"(
        1 1 1 4 5 6 4
        3 4 2/109 2 2 3 5
        5 6 4 6 3/109 3 3
        4 5 6 5 4 5 6
        2 2 5 2 1 4 1
    )");
    GameData& g = board.game();
    ComboLog combos(g);
    std::vector<std::string> steps;
    for (int step = 0; step < 3; ++step) {
        CellData::reset();
        Peer::collect(g);
        steps.push_back(packsText(g));
    }
    EXPECT_EQ(steps,
              (std::vector<std::string>{"N: x0 x1=60 x2\n", "N: x9 x10=90 x11\n", "N: x18 x19=120 x20\n"}));

    CellData::reset();
    ASSERT_TRUE(g.changePlace(board.number(4, 2), board.number(4, 3)));
    const std::vector<int> swapped{board.number(4, 2), board.number(4, 3)};
    Peer::collect(g, swapped);
    EXPECT_EQ(packsText(g), "N: x28 x29=60 x30\n");
    EXPECT_EQ(combos.counts, (std::vector<int>{1, 2, 3, 1}));
}

namespace {

struct ScoreCase {
    const char* name;
    const char* grid;
    int i, j, code;  // a piece set off on a cell first, or code 0 for none
    const char* packs;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class ScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, ScoresItsRecords) {
    const ScoreCase& c = GetParam();
    TestBoard board(c.grid);
    GameData& g = board.game();
    if (c.code) Peer::putCommunicationBombs(g, c.i, c.j, c.code);
    Peer::collect(g);
    EXPECT_EQ(packsText(g), c.packs);
}

INSTANTIATE_TEST_SUITE_P(
    GameDataScore, ScoreTest,
    ::testing::Values(
        // A new strip's conversion carries the run's points, and a barrel in the middle of a run of
        // three adds its own; the second combination of the step is worth half as much again.
        ScoreCase{"RunOfFourThenRunOfThree", "2 2 2 2 3\n3 4 5 6 4\n1 1 1 6 5", 0, 0, 0,
                  "N: c2>22=120 x0 x1 x3 x10 x11=90 x12\n"},
        ScoreCase{"BarrelInTheMiddle", "1 71 1 3\n3 4 5 6", 0, 0, 0, "N: x0 x1=140 x2\n"},
        // Pieces reached by a blast score their kind, without a combo: plain 20, chest 20 (its
        // first hit only costs a life), barrel 100, strip 120; gems and boxes turn instead.
        ScoreCase{"InABlast", "21 2 63 74 85 96 12\n3 4 5 6 1 2 3", 0, 0, 21,
                  "N: x0=120 x1=20 x3=100 x6=120 x13=20\n"},
        // Combined pieces from a swap score their kind with the combo.
        ScoreCase{"StripHV", "101 2\n3 4", 0, 0, 101, "N: x0=240 x1=20 x2=20\n"},
        ScoreCase{"MegaBomb", "111 2\n3 4", 0, 0, 111, "N: x0=240 x3=20 x1=20 x2=20\n"},
        ScoreCase{"Mega3", "121 2\n3 4", 0, 0, 121, "N: x0=240 x2=20 x1=20 x3=20\n"}),
    [](const auto& info) { return std::string(info.param.name); });
