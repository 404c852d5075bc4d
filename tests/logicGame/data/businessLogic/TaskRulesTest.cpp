/*
 * Checks how a level's JSON settings become its main targets and its optional secondary task,
 * which pairs a drawn target with a drawn award. Each test builds levels from a few JSON overrides
 * and, where chance is involved, puts a scripted or seeded source in a Random::Scope, which must
 * be alive while the rules draw. The scripted numbers sit on the edges of the percent ranges, so a
 * shifted comparison in the walk shows up as a different id or index.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "logicGame/data/businessLogic/TaskRules.h"
#include "logicGame/fakes/TestLevels.h"
#include "platform/core/Random.h"

using nlohmann::json;
using Target = TaskRules::Target;

namespace {

json secondary(std::initializer_list<std::array<int, 3>> entries) {
    // Starting from an explicit array makes an empty entry list come out as [] and not as null.
    json list = json::array();
    for (const auto& e : entries) list.push_back({{"id", e[0]}, {"need", e[1]}, {"percent", e[2]}});
    return list;
}

// r is the draw 0 to 99 (100 for a source that answers 1).
std::shared_ptr<platform::ScriptedRandom> draws(std::initializer_list<int> rs) {
    std::vector<double> values;
    for (int r : rs) values.push_back(r / 100.0);
    return std::make_shared<platform::ScriptedRandom>(values);
}

}  // namespace

// The entry "bad" is skipped without using up a place, so {1001, 9} is still the third target and
// {1004, 2} falls off. Merging by id keeps the place of the first 1001 but the need of the later
// one, hence {1001, 9} ahead of {1002, 6}.
TEST(TaskRulesTest, OnlyTheFirstThreeMainTargetsCountAndALaterSameIdReplacesAnEarlierOne) {
    auto level = loadTestLevel({{"target_type", {{1001, 5}, "bad", {1002, 6}, {1001, 9}, {1004, 2}}}});
    EXPECT_EQ(TaskRules::mainTargets(*level), (std::vector<Target>{{1001, 5}, {1002, 6}, {1001, 9}}));
    EXPECT_EQ(TaskRules::distinctById(TaskRules::mainTargets(*level)),
              (std::vector<Target>{{1001, 9}, {1002, 6}}));
    EXPECT_TRUE(TaskRules::mainTargets(*loadTestLevel()).empty());
}

TEST(TaskRulesTest, TheTargetIsDrawnByItsPercentsAndIndexZeroWhenTheWalkSelectsNone) {
    auto level = loadTestLevel({{"secondary_target_type", secondary({{1001, 15, 50}, {1004, 15, 50}})},
                                {"secondary_target_award", {100}}});
    const struct {
        int r;
        int id;
    } cases[] = {{1, 1001}, {50, 1001}, {51, 1004}, {100, 1004}, {0, 1001}};
    for (const auto& c : cases) {
        // The first number picks the target and the 50 is left for the award. The scope is made
        // anew in each round, so every case reads its script from the start.
        platform::Random::Scope scope(draws({c.r, 50}));
        const auto task = TaskRules::drawSecondaryTask(*level, true, false);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->target.id, c.id) << "r = " << c.r;
        EXPECT_EQ(task->target.need, 15);
    }
}

TEST(TaskRulesTest, TheFirstListServesUntilARerollAndALevelWithOnlyItDrawsFromItAgain) {
    auto both = loadTestLevel({{"secondary_target_type_main", secondary({{1003, 12, 100}})},
                               {"secondary_target_type", secondary({{1001, 15, 100}})},
                               {"secondary_target_award", {40, 30, 30}}});
    auto onlyFirst = loadTestLevel({{"secondary_target_type_main", secondary({{1002, 10, 100}})},
                                    {"secondary_target_award", {34, 33, 33}}});
    auto none = loadTestLevel({{"secondary_target_type", json::array()}, {"secondary_target_award", {100}}});
    auto noAwards = loadTestLevel({{"secondary_target_type", secondary({{1001, 15, 100}})}});
    // Each list that is drawn from holds a single entry of 100 percent, so the expected ids don't
    // depend on the seed.
    platform::Random::Scope scope(std::make_shared<platform::SeededRandom>(7));
    EXPECT_EQ(TaskRules::drawSecondaryTask(*both, true, false)->target.id, 1003);
    EXPECT_EQ(TaskRules::drawSecondaryTask(*both, false, false)->target.id, 1001);
    EXPECT_EQ(TaskRules::drawSecondaryTask(*onlyFirst, false, false)->target.id, 1002);
    EXPECT_FALSE(TaskRules::drawSecondaryTask(*none, true, false));
    EXPECT_FALSE(TaskRules::drawSecondaryTask(*noAwards, true, false)) << "no award, no task";
    EXPECT_FALSE(TaskRules::hasSecondaryTask(*noAwards));
}

TEST(TaskRulesTest, OnLevelSixWithItsTutorialTheThirdEntryIsTakenWhenThereIsOne) {
    // All the weight is on the first entry and none on the third, so 1003 can come from the
    // tutorial rule but not from the percents.
    const json list = secondary({{1001, 5, 100}, {1002, 5, 0}, {1003, 5, 0}});
    auto six = loadTestLevel({{"id", 6}, {"secondary_target_type", list}, {"secondary_target_award", {100}}});
    auto seven =
        loadTestLevel({{"id", 7}, {"secondary_target_type", list}, {"secondary_target_award", {100}}});
    // Two entries leave no third to take. The weight is on the second, so 1002 also tells a real
    // draw from the fallback to index zero.
    auto shortSix = loadTestLevel({{"id", 6},
                                   {"secondary_target_type", secondary({{1001, 5, 0}, {1002, 5, 100}})},
                                   {"secondary_target_award", {100}}});
    // Equal numbers throughout, so it doesn't matter how many of them each call uses up.
    platform::Random::Scope scope(draws({50, 50, 50, 50, 50, 50, 50, 50}));
    EXPECT_EQ(TaskRules::drawSecondaryTask(*six, true, true)->target.id, 1003);
    EXPECT_EQ(TaskRules::drawSecondaryTask(*six, false, true)->target.id, 1003) << "also at a re-roll";
    EXPECT_EQ(TaskRules::drawSecondaryTask(*six, true, false)->target.id, 1001) << "no tutorial";
    EXPECT_EQ(TaskRules::drawSecondaryTask(*seven, true, true)->target.id, 1001);
    EXPECT_EQ(TaskRules::drawSecondaryTask(*shortSix, true, true)->target.id, 1002) << "the normal draw";
}

TEST(TaskRulesTest, AnAwardOutsideTheThreeKnownOnesIsTheHamster) {
    const json awards = {10, 10, 10, 70};
    const struct {
        int r;
        int idx;
    } cases[] = {{5, 0}, {15, 1}, {25, 2}, {31, 0}, {0, 0}};
    for (const auto& c : cases) {
        platform::Random::Scope scope(draws({c.r}));
        EXPECT_EQ(TaskRules::drawAwardIdx(&awards), c.idx) << "r = " << c.r;
    }
}
