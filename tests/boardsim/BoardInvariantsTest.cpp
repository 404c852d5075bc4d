#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/StaticData.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/BarrelHelper.h"
#include "logicGame/data/helpers/BoxHelper.h"
#include "logicGame/data/helpers/GemHelper.h"
#include "logicGame/data/helpers/SandstoneHelper.h"
#include "logicGame/data/helpers/TrolleyHelper.h"
#include "logicGame/headless/HeadlessBoardView.h"
#include "logicGame/headless/HeadlessLevelScreen.h"
#include "logicGame/headless/HeadlessPlay.h"
#include "logicGame/support/BoardFixture.h"
#include "support/FixtureLevels.h"

using nlohmann::json;

namespace {

// Seeds per level; the sanitizer build plays fewer.
#ifdef NDEBUG
constexpr uint64_t kSeeds = 12;
#else
constexpr uint64_t kSeeds = 6;
#endif

std::string at(int i, int j) {
    return " at " + std::to_string(i) + "," + std::to_string(j);
}

// Cells and piece records name each other: a cell with a piece code points at a live record that
// stands on it with that code, a cell without one points at nothing, and every live record stands
// on the one cell that points back at it.
void pieceRecords(const GameData& g, std::vector<std::string>& out) {
    std::vector<int> pointedAt(g.specks().size(), 0);
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.cols(); ++j) {
            const CellData& c = *g.getCell(i, j);
            const int code = g.mapCode(i, j);
            if (code <= 0) {
                if (c.speckId != -1) out.push_back("a cell without a piece names a record" + at(i, j));
                continue;
            }
            const SpeckData* s = g.speck(c.speckId);
            if (!s) {
                out.push_back("a piece code without a record" + at(i, j));
                continue;
            }
            ++pointedAt[static_cast<size_t>(c.speckId)];
            if (s->empty || s->cI != i || s->cJ != j || s->type != code)
                out.push_back("the record of a cell is removed, elsewhere or of another code" + at(i, j));
        }
    for (const SpeckData& s : g.specks())
        if (!s.empty && s.type > 0 && s.cI >= 0 && pointedAt[static_cast<size_t>(s.id())] != 1)
            out.push_back("a live record that no cell names, id " + std::to_string(s.id()) + " code " +
                          std::to_string(s.type) + at(s.cI, s.cJ));
}

// Every code on the board is one of the tables' pieces in one of the level's colours; the
// combined kinds go off in the step that makes them and never stand on a settled board.
void pieceCodes(const GameData& g, int colours, std::vector<std::string>& out) {
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.cols(); ++j) {
            const int code = g.mapCode(i, j);
            if (code <= 0) continue;
            const int kind = StaticData::isKind(code);
            const int colour = StaticData::isColor(code);
            const bool colourless = code == StaticData::SPEAK_KIND_PRISM ||
                                    code == StaticData::SPEAK_KIND_TROLLEY ||
                                    code == StaticData::SPEAK_KIND_SANDSTONE;
            const bool coloured = kind <= StaticData::SPEAK_KIND_PLASTICBOX && kind % 10 == 0 &&
                                  kind != StaticData::SPEAK_KIND_PRISM && colour >= 1 && colour <= colours;
            if (!colourless && !coloured) out.push_back("code " + std::to_string(code) + at(i, j));
        }
}

// Every layer code of a cell is one of the tables', and no piece stands on a hole or in a blocker
// that fills its cell.
void cellLayers(const GameData& g, std::vector<std::string>& out) {
    auto known = [](int c) {
        return (c >= 0 && c <= 4) || (c >= 10 && c <= 19) || (c >= 100 && c <= 113) ||
               (c >= StaticData::SPEAK_MAIN &&
                c <= StaticData::SPEAK_MAIN + StaticData::SPEAK_KIND_SANDSTONE);
    };
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.cols(); ++j) {
            const CellData& c = *g.getCell(i, j);
            for (const int code : c.propertiesSets())
                if (!known(code)) out.push_back("layer " + std::to_string(code) + at(i, j));
            if (g.mapCode(i, j) > 0 && (c.isEmptyCell() || c.stopperNoSpeck()))
                out.push_back("a piece in a cell that holds none" + at(i, j));
        }
}

// No run of three stands that the next step would take away: a run whose pieces all shield
// themselves (a chest with lives to spare, a gem turning plain, a box, a piece under staples)
// may stand, one with a plain piece, a strip or a bomb free to go may not.
void standingRuns(const GameData& g, std::vector<std::string>& out) {
    auto inRuns = [&](int i, int j) {
        const CellData* c = g.getCell(i, j);
        const int code = g.mapCode(i, j);
        return c && code > 0 && c->used() && !GameData::isPrism(code) && !GameData::isTrolley(code) &&
               !GameData::isSand(code) && !GameData::isDynamit(code);
    };
    auto goes = [&](int i, int j) {
        const int kind = StaticData::isKind(g.mapCode(i, j));
        return !g.getCell(i, j)->isStaples() &&
               (kind == StaticData::SPEAK_KIND_NORMAL || GameData::isStrip(g.mapCode(i, j)) ||
                kind == StaticData::SPEAK_KIND_BOMB);
    };
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.cols(); ++j)
            for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}}) {
                bool run = true, free = false;
                for (int k = 0; k < 3 && run; ++k) {
                    const int r = i + k * di, c = j + k * dj;
                    run = inRuns(r, c) && GameData::sameColor(g.mapCode(r, c), g.mapCode(i, j));
                    free = free || (run && goes(r, c));
                }
                if (run && free)
                    out.push_back(std::string("a standing run") + (di ? " down" : " across") + at(i, j));
            }
}

// Each quota keeper counts as many of its pieces as stand on the board and stays within its limits.
template <class Keeper>
void quota(const GameData& g, const char* name, int kind, std::vector<std::string>& out) {
    int standing = 0;
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.cols(); ++j)
            if (g.mapCode(i, j) > 0 && StaticData::isKind(g.mapCode(i, j)) == kind) ++standing;
    const QuotaCounter& q = Keeper::quota();
    if (q.liveCount() != standing)
        out.push_back(std::string(name) + " counted " + std::to_string(q.liveCount()) + ", on the board " +
                      std::to_string(standing));
}

std::string movesText(const GameData::PossibleCombinations& all) {
    std::string out;
    for (const auto* lists : {&all.runMoves, &all.bombPairs, &all.prismMoves}) {
        for (const GameData::CellList& m : *lists) {
            for (const CellData* c : m) out += std::to_string(c->id()) + " ";
            out += "| ";
        }
        out += "\n";
    }
    return out;
}

// Every possible move the board offers is a swap the swap test accepts: a pair as it stands, a run
// move (two partners and the mover) by the mover's step next to them. The scan keeps the runs of
// cells whose surroundings the turn left alone; it finds what a scan of every cell finds, in the
// same order.
void possibleMoves(HeadlessPlay& play, std::vector<std::string>& out) {
    GameData& g = play.model();
    const GameData::PossibleCombinations all = g.getPossibleCombinations();
    if (const std::string fresh = movesText(GameDataTestPeer::freshPossibleCombinations(g));
        movesText(all) != fresh)
        out.push_back("the moves kept from the last scan differ from a fresh scan's:\n" + movesText(all) +
                      "fresh:\n" + fresh);
    auto neighbours = [](const CellData& a, const CellData& b) {
        return std::abs(a.coordI() - b.coordI()) + std::abs(a.coordJ() - b.coordJ()) == 1;
    };
    auto accepted = [&](const CellData& a, const CellData& b) {
        return neighbours(a, b) && g.isChangePlace(a.coordI(), a.coordJ(), b.coordI(), b.coordJ());
    };
    for (const auto* lists : {&all.bombPairs, &all.prismMoves})
        for (const GameData::CellList& m : *lists)
            if (m.size() != 2 || !accepted(*m[0], *m[1]))
                out.push_back("an offered pair the swap test refuses" + at(m[0]->coordI(), m[0]->coordJ()));
    for (const GameData::CellList& m : all.runMoves) {
        bool any = false;
        for (size_t k = 0; k < m.size() && !any; ++k)
            for (const auto& [di, dj] : GameData::listSmallIndex) {
                const CellData* to = g.getCell(m[k]->coordI() + di, m[k]->coordJ() + dj);
                any = any || (to && std::find(m.begin(), m.end(), to) == m.end() && accepted(*m[k], *to));
            }
        if (m.size() != 3 || !any)
            out.push_back("an offered run move no swap makes" + at(m[0]->coordI(), m[0]->coordJ()));
    }
}

// Between turns every scratch record of the board is cleared, but for the blocked flag.
void scratchCleared(const GameData& g, std::vector<std::string>& out) {
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.cols(); ++j) {
            const CellInfo& ci = g.cellInfo(i, j);
            const CellInfo cleared;
            if (ci.label != cleared.label || ci.color != cleared.color ||
                ci.idCombination != cleared.idCombination || ci.kindCombination != cleared.kindCombination ||
                ci.booster != cleared.booster || ci.active || ci.prismMarked || ci.byReaction || ci.hasBomb())
                out.push_back("a scratch record left over" + at(i, j));
        }
}

std::vector<std::string> faults(HeadlessPlay& play, int colours) {
    std::vector<std::string> out;
    const GameData& g = play.model();
    pieceRecords(g, out);
    pieceCodes(g, colours, out);
    cellLayers(g, out);
    standingRuns(g, out);
    scratchCleared(g, out);
    quota<BarrelHelper>(g, "barrels", StaticData::SPEAK_KIND_BARREL, out);
    quota<GemHelper>(g, "gems", StaticData::SPEAK_KIND_GEM, out);
    quota<BoxHelper>(g, "boxes", StaticData::SPEAK_KIND_PLASTICBOX, out);
    quota<SandstoneHelper>(g, "sandstone", StaticData::SPEAK_KIND_SANDSTONE, out);
    quota<TrolleyHelper>(g, "trolleys", StaticData::SPEAK_KIND_TROLLEY, out);
    possibleMoves(play, out);
    return out;
}

// After every settled turn of plays of every level, with special pieces, their pairings, boosters,
// awards and reshuffles between the swaps, the board is whole: records and cells agree, only known
// codes and layers stand, no run waits to be taken, the scratch records are cleared, the quotas
// count what stands, and every move the board offers is one that it accepts.
TEST(BoardInvariants, EverySettledTurnLeavesAWholeBoard) {
    int checked = 0;
    std::set<std::string> prismBlasts;
    for (const json& level : fixtureLevelSet()) {
        const int colours = level.value("number_of_colours", 6);
        for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
            HeadlessPlay play(std::make_shared<json>(level), seed, {.turns = 300, .recordBoards = false});
            ASSERT_TRUE(play.ok()) << play.error();
            int score = 0;
            std::string where;
            auto check = [&] {
                if (play.screen().isResultDecided()) return;
                ++checked;
                EXPECT_THAT(faults(play, colours), ::testing::IsEmpty()) << where;
            };
            const platform::Subscription blasts =
                play.model().fieldEvents().add(FieldEvent::EVENT_PRISMA_ACTIVATE, [&](const FieldEvent& e) {
                    if (!e.isPrismPack()) prismBlasts.insert(std::string(e.data().type));
                });
            play.start();
            const int cells = play.model().rows() * play.model().cols();
            for (int k = 0; !play.over(); ++k) {
                where = "level " + level["id"].dump() + ", seed " + std::to_string(seed) + ", step " +
                        std::to_string(k);
                const uint64_t draw = seed * 7919 + static_cast<uint64_t>(k) * 104729;
                // Special pieces put on the board and swapped together, so that every combination
                // comes up; boosters and awards between the swaps.
                if (k % 3 == 0) {
                    static constexpr std::array<int, 4> kinds = {
                        StaticData::SPEAK_KIND_STRIP_V, StaticData::SPEAK_KIND_STRIP_H,
                        StaticData::SPEAK_KIND_BOMB, StaticData::SPEAK_KIND_PRISM};
                    for (int n = 0; n < 3; ++n)
                        play.model().updateSpeckToBomb(
                            static_cast<int>((draw + static_cast<uint64_t>(n) * 31) %
                                             static_cast<uint64_t>(cells)),
                            kinds[(draw / 7 + static_cast<uint64_t>(n)) % kinds.size()]);
                } else if (k % 3 == 2) {
                    const GameData::PossibleCombinations all = play.model().getPossibleCombinations();
                    // A prism beside a bomb or a strip first: those pairings are the rarest.
                    std::vector<GameData::CellList> pairs;
                    for (const GameData::CellList& m : all.prismMoves)
                        if (GameData::isSimpleBomb(play.model().mapCode(m[1]->coordI(), m[1]->coordJ())))
                            pairs.push_back(m);
                    if (pairs.empty()) {
                        pairs = all.bombPairs;
                        pairs.insert(pairs.end(), all.prismMoves.begin(), all.prismMoves.end());
                    }
                    if (!pairs.empty()) {
                        const GameData::CellList& m = pairs[draw % pairs.size()];
                        play.view().requestSwap(m[0]->id(), m[1]->id());
                    }
                }
                if (k % 3 == 1) {
                    const int cell = static_cast<int>(draw % static_cast<uint64_t>(cells));
                    const int what = (k / 3) % 6;
                    if (what < 3)
                        play.view().requestBooster(what == 1 ? -1 : cell, what + 1);
                    else
                        play.view().relayAward(cell, what - 2, true);
                }
                if (k % 5 == 4 && !play.screen().isResultDecided()) {
                    play.model().remix();
                    EXPECT_THAT(faults(play, colours), ::testing::IsEmpty())
                        << where << ", after a reshuffle";
                }
                play.step([&](const HeadlessPlay&, const HeadlessPlay::Turn& turn) {
                    EXPECT_GE(turn.score, score) << where;
                    score = turn.score;
                    for (const auto& [shown, need] : turn.targets) EXPECT_GE(shown, 0) << where;
                });
                check();
                EXPECT_NE(play.result(), "stalled") << where;
            }
        }
    }
    EXPECT_GT(checked, 300);
    EXPECT_EQ(prismBlasts, (std::set<std::string>{"all", "bomb", "line", "normal"}));
}

}  // namespace
