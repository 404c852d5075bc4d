#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "logicGame/support/BoardFixture.h"
#include "platform/core/Random.h"

namespace {

using Peer = GameDataTestPeer;

// A move as the cell numbers of its cells, moves separated by " | ".
std::string movesText(const std::vector<GameData::CellList>& moves) {
    std::string out;
    for (const GameData::CellList& move : moves) {
        if (!out.empty()) out += " | ";
        for (size_t k = 0; k < move.size(); ++k) out += (k ? " " : "") + std::to_string(move[k]->id());
    }
    return out;
}

std::string moveText(const GameData::CellList& move) {
    return movesText({move});
}

std::shared_ptr<platform::ScriptedRandom> script(std::vector<double> values) {
    return std::make_shared<platform::ScriptedRandom>(std::move(values));
}

struct MovesCase {
    const char* name;
    const char* grid;
    const char* runs;
    const char* pairs;
    const char* prisms;
};

void PrintTo(const MovesCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class PossibleMovesTest : public ::testing::TestWithParam<MovesCase> {};

// Every possible move, in scan order: cells from the top left, neighbours up, down, right, left.
TEST_P(PossibleMovesTest, FindsEveryMoveInScanOrder) {
    const MovesCase& c = GetParam();
    TestBoard board(c.grid);
    const GameData::PossibleCombinations all = board.game().getPossibleCombinations();
    EXPECT_EQ(movesText(all.runMoves), c.runs);
    EXPECT_EQ(movesText(all.bombPairs), c.pairs);
    EXPECT_EQ(movesText(all.prismMoves), c.prisms);
}

INSTANTIATE_TEST_SUITE_P(
    GameDataMoves, PossibleMovesTest,
    ::testing::Values(
        // The 1 of cell 0 moves right: the run lists the cell it leaves where it arrives.
        MovesCase{"RowRunNamesTheMoverWhereItArrives", "1 5 1 1\n2 3 4 6", "0 2 3", "", ""},
        MovesCase{"ColumnRun", "2 1 3\n1 4 5\n1 6 2", "1 3 6", "", ""},
        // One swap that completes a run at each of its cells is found from both.
        MovesCase{"OneSwapFoundFromBothCells", "1 2 1 1\n2 3 4 5\n2 6 5 4", "1 4 8 | 0 2 3", "", ""},
        MovesCase{"StapledPartnerCounts", "1 5 1 1/108\n2 3 4 6", "0 2 3", "", ""},
        MovesCase{"PartnerUnderIceDoesNot", "1 5 1 1/109\n2 3 4 6", "", "", ""},
        MovesCase{"PieceUnderIceNeverMoves", "1/109 5 1 1\n2 3 4 6", "", "", ""},
        MovesCase{"StapledPieceNeverMoves", "1/108 5 1 1\n2 3 4 6", "", "", ""},
        // Trolleys and sandstone neither move nor match.
        MovesCase{"TrolleyNeverMoves", "201 5 201 201\n2 3 4 6", "", "", ""},
        MovesCase{"SandstoneBreaksARun", "1 5 1 202\n2 3 1 6", "", "", ""},
        MovesCase{"SpecialPiecesMatchByColour", "1 5 11 61\n2 3 4 6", "0 2 3", "", ""},
        // The lines of the window are searched one by one: two 1s at a row's end and one at the
        // next row's start are no run.
        MovesCase{"NoRunAcrossTwoLines", "2 3 4 1 1\n1 5 6 2 3\n4 6 1 3 2", "", "", ""},
        MovesCase{"StripsPairFromBothCells", "12 23 3\n4 5 6", "", "0 1 | 1 0", ""},
        MovesCase{"BombAndStripUnderIceNoPair", "31 23/109 3\n4 5 6", "", "", ""},
        // A prism pairs with any piece beside it, down before right.
        MovesCase{"PrismBesideAChest", "50 61 3\n4 5 6", "", "", "0 3 | 0 1"},
        MovesCase{"PrismNotBesideTrolleyOrSandstone", "50 201\n202 6", "", "", ""},
        MovesCase{"PrismBesideAStrip", "50 12\n3 4", "", "", "0 2 | 0 1"},
        MovesCase{"EmptyCellsAndHolesHoldNoMove", "1 . 1 1\n2 # 4 6", "", "", ""},
        // A line already standing (a reshuffle may leave one) is found by every swap whose window
        // holds it in the swap's colour, even a swap of two pieces of one colour.
        MovesCase{"ALineStandingCounts", "2 2 2 5\n1 3 1 4", "1 1 2 | 0 2 2 | 0 0 2 | 0 1 1", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
    const char* name;
    const char* grid;
    std::vector<std::array<int, 3>> changes;  // row, column, new code
    const char* runs;                         // after the changes; null: only as a fresh board's
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class MovesAfterAChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// A scan after a change keeps the runs of the cells whose surroundings the change missed, and
// finds what a board built afresh from the changed grid finds, in the same order.
TEST_P(MovesAfterAChangeTest, FindsWhatAFreshBoardFinds) {
    const ChangeCase& c = GetParam();
    TestBoard board(c.grid);
    board.game().getPossibleCombinations();
    for (const auto& [i, j, code] : c.changes) Peer::changeMaps(board.game(), i, j, code);
    const GameData::PossibleCombinations kept = board.game().getPossibleCombinations();
    TestBoard fresh(board.text());
    const GameData::PossibleCombinations all = fresh.game().getPossibleCombinations();
    if (c.runs) {
        EXPECT_EQ(movesText(kept.runMoves), c.runs);
    }
    EXPECT_EQ(movesText(kept.runMoves), movesText(all.runMoves));
    EXPECT_EQ(movesText(kept.bombPairs), movesText(all.bombPairs));
    EXPECT_EQ(movesText(kept.prismMoves), movesText(all.prismMoves));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataMoves, MovesAfterAChangeTest,
    ::testing::Values(
        // The 1 moving left from cell 3 completes 0 1 _; the change two cells away spoils it.
        ChangeCase{"ARowPartnerTwoCellsAway", "1 1 2 1 3\n2 3 4 5 6", {{0, 0, 4}}, ""},
        ChangeCase{"AColumnPartnerTwoCellsAway", "1 2\n1 3\n2 4\n1 5\n3 6", {{0, 0, 4}}, ""},
        // Far from the change the run stays; the new bomb pairs with its neighbour strip.
        ChangeCase{"AFarChangeKeepsTheRun", "1 1 2 1 3 4 5 6 2\n2 3 4 5 6 2 3 4 12", {{1, 7, 31}}, "0 1 3"},
        // Once a line stands every swap whose window holds it counts, near the line or not.
        ChangeCase{"ALineComesToStand", "1 1 2 1 3 4 5 6 2\n2 3 4 5 6 2 3 4 5", {{0, 2, 1}}, nullptr},
        ChangeCase{"AStandingLineGoes", "1 1 1 1 3 4 5 6 2\n2 3 4 5 6 2 3 4 5", {{0, 2, 2}}, "0 1 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataMoves, TheHintPrefersARunToABombPair) {
    // One run move and a strip pair listed in both orders.
    TestBoard board("1 5 1 1\n12 23 3 4");
    const GameData::PossibleCombinations all = board.game().getPossibleCombinations();
    ASSERT_EQ(movesText(all.runMoves), "0 2 3");
    ASSERT_EQ(movesText(all.bombPairs), "4 5 | 5 4");
    for (double draw : {0.0, 0.5, 0.99}) {
        platform::Random::Scope scope(script({draw}));
        EXPECT_EQ(moveText(board.game().getRandomPossibleCombination()), "0 2 3");
    }
}

TEST(GameDataMoves, TheHintDrawsUniformlyFromThePreferredList) {
    struct Case {
        const char* grid;
        double draw;
        const char* hint;
    };
    for (const Case c : {Case{"12 23 3\n4 5 6", 0.0, "0 1"}, Case{"12 23 3\n4 5 6", 0.99, "1 0"},
                         Case{"50 61 3\n4 5 6", 0.0, "0 3"}, Case{"50 61 3\n4 5 6", 0.6, "0 1"},
                         Case{"1 2 3\n4 5 6", 0.0, ""}}) {
        SCOPED_TRACE(c.grid);
        TestBoard board(c.grid);
        auto random = script({c.draw});
        platform::Random::Scope scope(random);
        EXPECT_EQ(moveText(board.game().getRandomPossibleCombination()), c.hint);
        EXPECT_FALSE(random->exhausted());
    }
}

// ---- Reshuffle ------------------------------------------------------------------------------------

namespace {

// One cell of a printed board: its piece part and its layers.
struct Token {
    std::string piece;
    std::string layers;
};

std::vector<Token> tokens(const std::string& text) {
    std::vector<Token> out;
    std::istringstream in(text);
    for (std::string t; in >> t;) {
        const size_t slash = t.find('/');
        out.push_back({t.substr(0, slash), slash == std::string::npos ? "" : t.substr(slash)});
    }
    return out;
}

bool plainPiece(const Token& t) {
    return !t.piece.empty() && std::isdigit(static_cast<unsigned char>(t.piece[0])) &&
           StaticData::isKind(std::stoi(t.piece)) == StaticData::SPEAK_KIND_NORMAL;
}

// The value a log line gives after its prefix, from the last such line.
std::string logValue(const std::string& prefix) {
    const std::string& log = AppLog::text();
    const size_t at = log.rfind(prefix);
    if (at == std::string::npos) return "<none>";
    const size_t from = at + prefix.size();
    std::string value = log.substr(from, log.find('\n', from) - from);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

size_t countLines(const EventLog& log, const std::string& suffix) {
    size_t n = 0;
    for (const std::string& line : log.lines()) n += line.ends_with(suffix);
    return n;
}

}  // namespace

TEST(GameDataRemix, RecoloursOnlyPlainPiecesOutsideIceAndLeavesAMove) {
    platform::Random::Scope scope(std::make_shared<platform::SeededRandom>(11));
    TestBoard board(R"(
        12 1 2 3 31
        4 50 5 6 61
        71 1 201 2 81
        202 3 4 91 41
        5 6/108 1 2/109 3
    )");
    GameData& g = board.game();
    const std::vector<Token> before = tokens(board.text());
    EventLog log(g);

    g.remix();

    EXPECT_TRUE(boardInvariants(g));
    const std::vector<Token> after = tokens(board.text());
    ASSERT_EQ(after.size(), before.size());
    size_t recoloured = 0;
    for (size_t k = 0; k < before.size(); ++k) {
        SCOPED_TRACE("cell " + std::to_string(k));
        EXPECT_EQ(after[k].layers, before[k].layers);
        if (plainPiece(before[k]) && before[k].layers != "/109") {
            ++recoloured;
            ASSERT_TRUE(plainPiece(after[k]));
            EXPECT_LE(std::stoi(after[k].piece), 6);
        } else {
            EXPECT_EQ(after[k].piece, before[k].piece);
        }
    }
    EXPECT_EQ(countLines(log, " remixType"), recoloured);
    EXPECT_FALSE(g.getPossibleCombinations().runMoves.empty());
}

namespace {

struct RemixCase {
    const char* name;
    const char* grid;
    const char* planted;  // the pattern's cells as JSON
};

void PrintTo(const RemixCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class RemixPatternTest : public ::testing::TestWithParam<RemixCase> {};

// The pattern is the first of the fixed list that fits around the first collected cell that has
// one; the colour is the one of the seed list's largest weight.
TEST_P(RemixPatternTest, PlantsTheFirstFittingPatternInTheSeedsColour) {
    const RemixCase& c = GetParam();
    platform::Random::Scope scope(std::make_shared<platform::SeededRandom>(3));
    TestBoard board(c.grid, 6, {{"random_seed", {1, 1, 5, 1, 5, 1}}});
    GameData& g = board.game();
    AppLog::clear();

    g.remix();

    EXPECT_EQ(logValue("[GameData] remix type = "), "3");
    EXPECT_EQ(logValue("[GameData] remix cells100 = "), c.planted);
    for (const auto& cell : nlohmann::json::parse(logValue("[GameData] remix cells100 = ")))
        EXPECT_EQ(StaticData::isColor(g.mapCode(cell["i"], cell["j"])), 3) << cell;
    EXPECT_TRUE(boardInvariants(g));
    // With six colours every refilled piece finds one that completes no line of three.
    EXPECT_FALSE(Peer::findRuns(g)) << board.text();
    EXPECT_EQ(g.getPossibleCombinations().runMoves.empty(), std::string(c.planted) == "[]");
}

INSTANTIATE_TEST_SUITE_P(GameDataRemix, RemixPatternTest,
                         ::testing::Values(
                             // O at the top left drops into e below it, beside p1 and p2.
                             RemixCase{"FirstPatternAtTheFirstCell", "1 2 3 4\n5 6 1 2",
                                       R"([{"i":0,"j":0},{"i":1,"j":1},{"i":1,"j":2}])"},
                             // A stapled O is passed over: the pattern grows from the next collected cell.
                             RemixCase{"StapledOriginPassedOver", "1/108 2 3 4\n5 6 1 2",
                                       R"([{"i":0,"j":1},{"i":1,"j":2},{"i":1,"j":3}])"},
                             // A stapled e rules out the first pattern; the second one fits.
                             RemixCase{"StapledTargetCellPassedOver", "1 2 3 4\n5/108 6 1 2",
                                       R"([{"i":0,"j":0},{"i":1,"j":1},{"i":0,"j":2}])"},
                             // A partner already of the colour keeps its piece: the strip of colour 3 stays.
                             RemixCase{"PartnerOfTheColourKept", "1 2 3 4\n5 6 13 2",
                                       R"([{"i":0,"j":0},{"i":1,"j":1},{"i":1,"j":2}])"},
                             // The first pattern would plant two of the colour beside a strip of it, a
                             // run left standing; the next pattern that plants none fits instead.
                             RemixCase{"PatternBesideAPieceOfTheColourPassedOver", "1 2 3 4\n5 6 1 13",
                                       R"([{"i":0,"j":0},{"i":1,"j":1},{"i":0,"j":2}])"},
                             // Two cells admit no pattern; both are still recoloured.
                             RemixCase{"NoRoomForAPattern", "1 2", "[]"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A piece the generator has no colour for, on a cell it takes for dead, is not emptied by the
// reshuffle: it keeps its code and its record, and the other pieces are recoloured around it.
TEST(GameDataRemix, APieceOnACellTakenForDeadKeepsItsCode) {
    TestBoard board("1 2 3 4\n5 6 1 2\n3 4 5 6");
    GameData& g = board.game();
    Peer::setCellStop(g, 1, 1, true);
    const int id = g.getCell(1, 1)->speckId;
    AppLog::clear();
    g.remix();
    EXPECT_EQ(g.mapCode(1, 1), 6);
    EXPECT_EQ(g.getCell(1, 1)->speckId, id);
    EXPECT_TRUE(boardInvariants(g)) << board.text();
    EXPECT_EQ(logValue("[GameData] remix idxArr = ").find(R"({"i":1,"j":1})"), std::string::npos);
    EXPECT_NE(AppLog::text().find("stands on a cell taken for dead"), std::string::npos);
}

TEST(GameDataRemix, LogsTheCollectedCells) {
    TestBoard board("1 31 2\n. 3 4/109");
    AppLog::clear();
    board.game().remix();
    EXPECT_EQ(logValue("[GameData] remix idxArr = "), R"([{"i":0,"j":0},{"i":0,"j":2},{"i":1,"j":1}])");
}

TEST(GameDataRemix, AColourBeyondTheLevelsIsNeverPlanted) {
    // The largest weight stands at the fifth colour of a four-colour level; the largest among the
    // level's own colours names the colour instead.
    TestBoard board("1 2 3 4\n2 3 4 1", 4, {{"random_seed", {1, 2, 1, 1, 9, 1}}});
    AppLog::clear();
    board.game().remix();
    EXPECT_EQ(logValue("[GameData] remix type = "), "2");
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_LE(board.game().mapCode(i, j), 4);
}

// Wherever the reshuffle finds a place that can be played, the move search finds a move on the
// planted board; it says so when it plants by the first fit instead. The boards mix every piece
// and layer that a swap or a run refuses, so both kinds of reshuffle occur.
TEST(GameDataRemix, APlayablePlaceAlwaysLeavesAMove) {
    constexpr const char* kCells[] = {"1",  "2",     "3",     "4",     "1",     "2",   "3",
                                      "4",  "1/109", "3/109", "2/108", "4/108", "201", "202",
                                      "41", "43",    "12",    "61",    "50",    "#"};
    std::mt19937 pick(29);
    int playable = 0;
    int firstFit = 0;
    for (int n = 0; n < 600; ++n) {
        std::string grid;
        // Smaller boards leave fewer places, so that often none can be played.
        const int side = 3 + n % 3;
        for (int i = 0; i < side; ++i) {
            for (int j = 0; j < side; ++j) grid += std::string(kCells[pick() % std::size(kCells)]) + " ";
            grid += "\n";
        }
        SCOPED_TRACE(grid);
        platform::Random::Scope scope(std::make_shared<platform::SeededRandom>(static_cast<uint64_t>(n)));
        TestBoard board(grid, 4, {{"random_seed", {1, 1, 1, 1, 1, 1}}});
        AppLog::clear();
        board.game().remix();
        if (logValue("[GameData] remix cells100 = ") == "[]") continue;
        if (AppLog::text().find("planting the first fit") != std::string::npos) {
            ++firstFit;
            continue;
        }
        ++playable;
        EXPECT_FALSE(board.game().getPossibleCombinations().runMoves.empty()) << board.text();
    }
    // Both kinds of reshuffle are seen many times.
    EXPECT_GT(playable, 100);
    EXPECT_GT(firstFit, 20);
}
