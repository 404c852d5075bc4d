/*
 * Checks the events exchanged around the board: the type name each one reports, the cells and
 * payload it carries, and the value -1 that stands for a cell not given. Events are built by
 * constructor or by named factory functions and then read back through getters. The second test
 * also runs the functions stored in an event, from a copy made before the original was
 * overwritten.
 */
#include <gtest/gtest.h>

#include <vector>

#include "logicGame/event/FieldEvent.h"
#include "logicGame/event/LogicGameEvent.h"
#include "logicGame/event/UsersEvent.h"
#include "logicGame/manager/GameControllerMath3.h"

TEST(BoardEvents, PayloadsAndDefaults) {
    const LogicGameEvent refused(GameControllerMath3::stNOCHANGE, LogicGameEvent::CHANGE_STATE);
    EXPECT_EQ(refused.typeName(), "game change state");
    EXPECT_EQ(refused.data(), GameControllerMath3::stNOCHANGE);
    EXPECT_EQ(refused.idCell1(), -1);
    EXPECT_EQ(refused.idCell2(), -1);
    const LogicGameEvent added(40, LogicGameEvent::EVENT_SPECK_ADD);
    EXPECT_EQ(added.typeName(), "event speck add new");

    // A booster may be used without a cell: -1 is passed on as it is, and the booster id travels
    // in the payload.
    const UsersEvent oldMan = UsersEvent::useBooster(-1, 2);
    EXPECT_EQ(oldMan.typeName(), "use_booster");
    EXPECT_EQ(oldMan.idCell1(), -1);
    EXPECT_EQ(oldMan.idCell2(), -1);
    EXPECT_EQ(oldMan.data().boosterId, 2);
    const UsersEvent award = UsersEvent::addSecondaryAward(17, 3, true);
    EXPECT_EQ(award.idCell1(), 17);
    EXPECT_EQ(award.idCell2(), -1);
    EXPECT_TRUE(award.data().isLast);
    EXPECT_EQ(UsersEvent::changePosition(4, 5).idCell2(), 5);
    EXPECT_EQ(UsersEvent::selectCell(9).data().cellId, 9);
    EXPECT_EQ(UsersEvent::selectCell(9).typeName(), "select_cell");
}

TEST(BoardEvents, PrismPackKeepsItsRecordsForThePlayback) {
    // The lambdas below capture these two by reference, so they must outlive each copy of the
    // event that is still to be played.
    std::vector<int> removed;
    bool done = false;
    FieldEvent pack = FieldEvent::prismPack(
        {DeletedInfo{.idCell = 3, .speckId = 1}, DeletedInfo{.idCell = 4, .speckId = 2}},
        [&](const DeletedInfo& d) { removed.push_back(d.speckId); }, [&] { done = true; }, nullptr);
    // The view copies the event and plays it later, after the model's call has returned.
    const FieldEvent kept = pack;
    // Overwriting the original shows that the copy holds its own records and functions.
    pack = FieldEvent::newCombo(2);
    ASSERT_TRUE(kept.isPrismPack());
    // Playback hands the records over one by one in their stored order, giving 1 then 2, and calls
    // the closing callback last.
    for (const auto& d : kept.data().cells) kept.data().removeFn(d);
    kept.data().callback();
    EXPECT_EQ(removed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(done);

    EXPECT_EQ(pack.typeName(), "new_combo");
    EXPECT_EQ(pack.data().countCombo, 2);
    const FieldEvent sound = FieldEvent::prismSound(FieldEvent::PRISM_LINE);
    EXPECT_FALSE(sound.isPrismPack());
    EXPECT_EQ(sound.typeName(), "prisma_activate");
    EXPECT_EQ(sound.data().type, "line");
}
