/*
 * Checks the rules that end a level as pure functions: a State goes in and a Decision, a bomb
 * wave, a result record or a prize comes out, with no board, screen or clock running. Three tests
 * are tables of cases compared by value, and the wave test feeds each decision's remaining moves
 * into the next state until a win. The prize test depends on chance, so it installs scripted draws
 * for each case. For a timed level the moves field holds seconds.
 */
#include "logicGame/manager/LevelEndRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"

using LevelEndRules::Action;
using LevelEndRules::Decision;
using LevelEndRules::State;
using nlohmann::json;

namespace {

// Plays the end of a level whose main targets are met, wave after wave, as the screen would: the
// counter after each wave.
std::vector<LevelEndRules::Wave> wavesFrom(int moves, bool timed) {
    // Returns early at the first decision that is not a wave, so the list holds only waves that
    // decide() itself asked for. Ten moves give {4, 6}, {4, 2}, {2, 0}, and then the state with 0
    // moves must be a win.
    std::vector<LevelEndRules::Wave> waves;
    State s{.timed = timed, .clockExists = timed, .moves = moves, .mainComplete = true};
    // The bound turns a rule that never uses up the moves into a failure instead of an endless
    // loop; the longest case here needs three waves and one final decision.
    for (int guard = 0; guard < 20; ++guard) {
        const Decision d = LevelEndRules::decide(s);
        // The check inside is EXPECT, not ASSERT, because gtest's fatal assertions can only be
        // used in functions returning void.
        if (d.action != Action::Bombs) {
            EXPECT_EQ(d.action, Action::Win) << moves;
            return waves;
        }
        waves.push_back({d.bombs, d.movesAfter});
        s.moves = d.movesAfter;
        s.clockExists = false;  // the first wave drops a timed level's clock
    }
    ADD_FAILURE() << "the waves never end for " << moves;
    return waves;
}

}  // namespace

// On a moves level one bomb costs one move. On a timed level one bomb stands for up to five
// seconds, and a remainder still earns a bomb: 23 s gives four bombs for 20 s, then one for the
// last 3 s.
TEST(LevelEndRulesTest, LeftoverMovesBecomeWavesOfAtMostFourBombs) {
    struct Case {
        int moves;
        bool timed;
        std::vector<LevelEndRules::Wave> waves;
    };
    const std::vector<Case> cases{
        {3, false, {{3, 0}}},         {10, false, {{4, 6}, {4, 2}, {2, 0}}},
        {23, true, {{4, 3}, {1, 0}}}, {4, true, {{1, 0}}},
        {20, true, {{4, 0}}},         {1, false, {{1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wavesFrom(c.moves, c.timed), c.waves) << c.moves << (c.timed ? " s" : "");
    // Nothing left, or a negative count, gives an empty wave. These are called directly because
    // wavesFrom records a wave only when decide() answers Bombs.
    EXPECT_EQ(LevelEndRules::bombWave(0, false), (LevelEndRules::Wave{0, 0}));
    EXPECT_EQ(LevelEndRules::bombWave(-3, true), (LevelEndRules::Wave{0, 0}));
}

// Several conditions can hold at once, so the cases pin which one wins. A decided level comes
// first, then the secondary targets, then the main ones, and only then the ways to lose. On a
// timed level running out means the clock is gone, not that it shows 0.
TEST(LevelEndRulesTest, TheEndOfATurnDecidesInTheGamesOrder) {
    const Decision playOn{};
    const Decision award{.action = Action::Award};
    const Decision win{.action = Action::Win};
    const Decision out{.action = Action::OutOfMoves};
    // Shares its action with running out of moves; only the counters flag tells them apart, so the
    // last-move case proves that the barrel is reported ahead of the empty move count.
    const Decision barrel{.action = Action::OutOfMoves, .counters = true};
    struct Case {
        const char* what;
        State state;
        Decision expected;
    };
    const std::vector<Case> cases{
        {"secondary complete wins over everything",
         {.moves = 0, .mainComplete = true, .secondaryComplete = true, .barrelOut = true},
         award},
        {"secondary complete on a timed level out of time",
         {.timed = true, .moves = 0, .secondaryComplete = true},
         award},
        {"main met with moves left",
         {.moves = 2, .mainComplete = true, .barrelOut = true},
         {.action = Action::Bombs, .bombs = 2, .movesAfter = 0}},
        {"main met, no moves left", {.moves = 0, .mainComplete = true, .barrelOut = true}, win},
        {"main not met (no star yet) with moves left", {.moves = 5}, playOn},
        {"barrel out", {.moves = 5, .barrelOut = true}, barrel},
        {"barrel out on the last move", {.moves = 0, .barrelOut = true}, barrel},
        {"no moves left", {.moves = 0}, out},
        {"timed with its clock running", {.timed = true, .clockExists = true, .moves = 12}, playOn},
        {"timed, clock at 0 seconds but still there",
         {.timed = true, .clockExists = true, .moves = 0},
         playOn},
        {"timed with its clock, barrel out",
         {.timed = true, .clockExists = true, .moves = 12, .barrelOut = true},
         barrel},
        {"timed without clock, main met", {.timed = true, .moves = 0, .mainComplete = true}, win},
        {"timed without clock, main not met", {.timed = true, .moves = 0}, out},
        {"timed without clock beats a barrel", {.timed = true, .moves = 0, .barrelOut = true}, out},
        {"timed, main met with seconds left",
         {.timed = true, .clockExists = true, .moves = 7, .mainComplete = true},
         {.action = Action::Bombs, .bombs = 2, .movesAfter = 0}},
        {"decided", {.moves = 0, .mainComplete = true, .secondaryComplete = true, .decided = true}, playOn},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelEndRules::decide(c.state), c.expected) << c.what;
}

// Score and stars are kept as a pair from one run, not each at its own maximum: on a tie at 4000
// the new run's 2 stars replace the stored 3. prevScore becomes the score stored before this run,
// whatever it held earlier, and chest is carried over, or 0 when absent.
TEST(LevelEndRulesTest, AWinKeepsTheBetterOfTheStoredBestAndThisRun) {
    struct Case {
        const char* what;
        json stored;  // null: none
        int score, stars;
        json expected;
    };
    const std::vector<Case> cases{
        {"stored is better",
         {{"score", 5000}, {"stars", 3}, {"prevScore", 100}, {"chest", 1}},
         4000,
         2,
         {{"score", 5000}, {"stars", 3}, {"prevScore", 5000}, {"chest", 1}}},
        {"this run is better",
         {{"score", 3000}, {"stars", 1}, {"chest", 0}},
         4000,
         2,
         {{"score", 4000}, {"stars", 2}, {"prevScore", 3000}, {"chest", 0}}},
        {"a tie takes this run",
         {{"score", 4000}, {"stars", 3}},
         4000,
         2,
         {{"score", 4000}, {"stars", 2}, {"prevScore", 4000}, {"chest", 0}}},
        {"none stored", nullptr, 1200, 1, {{"score", 1200}, {"stars", 1}, {"prevScore", 0}, {"chest", 0}}},
        {"stored is no record",
         "garbage",
         1200,
         1,
         {{"score", 1200}, {"stars", 1}, {"prevScore", 0}, {"chest", 0}}},
        {"stored as texts",
         {{"score", "5000"}, {"stars", "3"}, {"chest", "1"}},
         10,
         1,
         {{"score", 5000}, {"stars", 3}, {"prevScore", 5000}, {"chest", 1}}},
    };
    // A JSON null in the table is passed as a null pointer, which is how the function is told that
    // no record exists; the "garbage" case passes a real value of the wrong type instead.
    for (const Case& c : cases)
        EXPECT_EQ(LevelEndRules::bestResult(c.stored.is_null() ? nullptr : &c.stored, c.score, c.stars),
                  c.expected)
            << c.what;
}

// The draw is scaled to 100, not to the sum of the list, and walks the entries as adjoining bands.
// With the seven entries, 0.55 becomes 55, past the first five bands that end at 50 and inside the
// sixth that ends at 75, so the id is 5. With {10, 10} the bands end at 20, so 50 wins nothing.
TEST(LevelEndRulesTest, AChestPrizeIsOneOfTheSevenKnownPrizes) {
    const json seven = {10, 10, 10, 10, 10, 25, 25};
    struct Case {
        const char* what;
        json list;
        std::vector<double> draws;
        json expected;  // null: no prize
    };
    // A band excludes its lower edge, which is why a draw of 0 misses even the first one. Ids 5
    // and 6 take a second draw for booster_id, so their cases script two values.
    const std::vector<Case> cases{
        {"first band", seven, {0.05}, {{"id", 0}}},
        {"r = 0 wins nothing", seven, {0.0}, nullptr},
        {"booster prize draws its kind", seven, {0.55, 0.7}, {{"id", 5}, {"booster_id", 3}}},
        {"five boosters", seven, {0.99, 0.0}, {{"id", 6}, {"booster_id", 1}}},
        {"above the sum wins nothing", {10, 10}, {0.5}, nullptr},
        {"an eighth entry never wins", {0, 0, 0, 0, 0, 0, 0, 100}, {0.5}, nullptr},
        {"an entry that is no number counts 0", {"x", 50}, {0.3}, {{"id", 1}}},
        {"empty list", json::array(), {0.5}, nullptr},
        {"no list", "30", {0.5}, nullptr},
    };
    // Each case gets a new script, so its draws start from the first value and cannot be shifted
    // by the case before it.
    for (const Case& c : cases) {
        auto random = std::make_shared<platform::ScriptedRandom>(c.draws);
        platform::Random::Scope scope(random);
        const auto prize = LevelEndRules::drawChestPrize(&c.list);
        if (c.expected.is_null())
            EXPECT_FALSE(prize) << c.what << ": " << prize.value_or(json()).dump();
        else
            EXPECT_EQ(prize.value_or(json()), c.expected) << c.what;
        // Using up the last scripted value is fine; this fails if the function asks for more, for
        // example a booster draw for a prize that has none.
        EXPECT_FALSE(random->exhausted()) << c.what;
    }
    // A missing list, as opposed to an empty one or a value of the wrong type, is a null pointer
    // and also gives no prize.
    EXPECT_FALSE(LevelEndRules::drawChestPrize(nullptr));
}
