#include "logicGame/manager/TutorialSteps.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/support/BoardFixture.h"

using nlohmann::json;
using Next = TutorialSteps::Next;
using Drops = std::optional<std::vector<LevelInfoData::DownSpeck>>;

// A step's scripted pieces feed the board from the step's start until another step starts or the
// tutorial ends: a step put off (the main task complete, or nothing of it on the board yet) leaves
// the earlier step's pieces in place.
TEST(TutorialStepsTest, AStepsPiecesLastUntilTheNextStepStartsOrTheTutorialEnds) {
    const json steps = json::array({
        7,  // no step: left out
        {{"focused_cells", {{0, 0}}}, {"new_down_specks", {{0, 1, 3}, {0, 1, 4}}}},
        {{"need_objs", {30}}, {"new_down_specks", {{0, 2, 5}}}},
        {{"focused_objects", {"1_0_1211"}}},
    });
    TestBoard board(R"(
        1 2 1 2
        2 1 2 1
        1 2 1 2
    )",
                    6, {{"tutor_steps", steps}});
    LevelInfoData& level = board.level();
    TutorialSteps walk(*level.levelInfoObj());
    const Drops first = std::vector<LevelInfoData::DownSpeck>{{0, 1, 3}, {0, 1, 4}};

    EXPECT_EQ(walk.next(&board.game(), false), Next::Started);
    EXPECT_EQ(walk.index(), 0);
    EXPECT_EQ(level.newDownSpecks(), first);
    level.newDownSpecks()->pop_back();  // a fall took one

    struct Case {
        const char* what;
        bool mainComplete;
        Next next;
    };
    for (const Case& c : {Case{"the main task is complete", true, Next::Held},
                          Case{"no bomb on the board for the next step", false, Next::Waiting}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(walk.next(&board.game(), c.mainComplete), c.next);
        EXPECT_EQ(walk.index(), 0);
        EXPECT_EQ(level.newDownSpecks()->size(), 1u) << "the rest of the first step's list";
    }

    ASSERT_GT(board.game().updateSpeckToBomb(board.number(1, 1), 30), -1);
    EXPECT_EQ(walk.next(&board.game(), false), Next::Started);
    EXPECT_EQ(level.newDownSpecks(), Drops(std::vector<LevelInfoData::DownSpeck>{{0, 2, 5}}));
    EXPECT_EQ(walk.next(&board.game(), false), Next::Started);
    EXPECT_EQ(level.newDownSpecks(), std::nullopt) << "a step without a list scripts nothing";
    EXPECT_TRUE(walk.isLast());
    EXPECT_EQ(walk.next(&board.game(), false), Next::Finished);

    walk.backTo(1);
    EXPECT_EQ(walk.next(&board.game(), false), Next::Started);
    EXPECT_EQ(walk.index(), 1);
    TutorialSteps::end(level);
    EXPECT_EQ(level.newDownSpecks(), std::nullopt);
}
