/*
 * Checks the record of a single piece: how its operations change type, place, lives and fuse, and
 * which event each one sends through the shared dispatcher. Listeners are registered by piece id
 * and copy the record while the event is being delivered, so the tests also fix the order of
 * change first, announcement second. Barrel fuses come from BarrelHelper and destroyed chests are
 * counted in ChestHelper. Both helpers and the dispatcher are static state, which the fixture
 * resets around each test.
 */
#include "logicGame/data/elements/SpeckData.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/data/elements/DeletedInfo.h"
#include "logicGame/data/helpers/BarrelHelper.h"
#include "logicGame/data/helpers/ChestHelper.h"

namespace {

// What a piece view would see: each event's key, the cell it names and the record's state at
// the moment of the event.
struct Seen {
    std::string key;
    int ci, cj;        // the event's cell (delete only)
    int type, cI, cJ;  // the record when the event arrived
    bool empty, canTake;
    int lives, counter;
    // Compared by address, so an expected event must point to the very object handed to the
    // operation.
    const DeletedInfo* info;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by its name and argument and uses it in failure messages. info takes part
// in the comparison but not in this text.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << s.key << " ci=" << s.ci << " cj=" << s.cj << " type=" << s.type << " at " << s.cI << ","
        << s.cJ << (s.empty ? " empty" : "") << (s.canTake ? " canTake" : "") << " lives=" << s.lives
        << " counter=" << s.counter << "}";
}

struct SpeckFixture : testing::Test {
    // The dispatcher has to exist before watch() is called. The helpers are cleared here as well
    // as in TearDown, so a fuse or chest count left by an earlier test can't leak in.
    void SetUp() override {
        SpeckData::intiDispatcher();
        BarrelHelper::destroy();
        ChestHelper::destroy();
    }
    void TearDown() override {
        SpeckData::destroyDispatcher();
        BarrelHelper::destroy();
        ChestHelper::destroy();
    }

    std::vector<Seen> seen;
    // The handler keeps references to the fixture and to the piece, so the piece must outlive the
    // returned subscription. Callers declare the piece first and hold on to the subscription,
    // since dropping it ends the listening.
    platform::Subscription watch(const SpeckData& s) {
        return SpeckData::dispatcher()->add(s.id(), [this, &s](const SpeckEvent& e) {
            EXPECT_EQ(e.id, s.id());
            EXPECT_EQ(e.type(), "speck_update");
            // The state is copied here, inside the delivery. Reading it after the operation could
            // not tell whether the record had changed before or after the event went out.
            seen.push_back({std::string(e.key()), e.ci, e.cj, s.type, s.cI, s.cJ, s.empty, s.canTake, s.lives,
                            s.gameCounter(), e.info});
        });
    }
};

}  // namespace

TEST_F(SpeckFixture, EveryOperationAnnouncesItsChange) {
    // Both stay alive for the whole test because the steps capture them by reference and the
    // expected events hold their addresses.
    const DeletedInfo conv{.idCell = 12, .speckId = 3, .type = 33, .conversion = true, .score = 120};
    const DeletedInfo removal{.idCell = 12, .speckId = 3, .idBomb = 10, .kindBomb = 30, .score = 20};
    struct Step {
        const char* what;
        std::function<void(SpeckData&)> op;
        std::optional<Seen> expected;  // none: the step sends nothing
    };
    // One piece through a whole play: each step's event and the record as the view sees it then.
    const Step steps[] = {
        {"addNew", [](SpeckData& s) { s.addNew(); }, {}},
        {"create", [](SpeckData& s) { s.create(1, 3, 63); },
         Seen{"create", -1, -1, 63, 1, 3, false, false, 3, -1, nullptr}},
        {"changePlace", [](SpeckData& s) { s.changePlace(1, 2); },
         Seen{"", -1, -1, 63, 1, 2, false, false, 3, -1, nullptr}},
        {"setCellCoords", [](SpeckData& s) { s.setCellCoords(2, 2); }, {}},
        {"back", [](SpeckData& s) { s.back(); },
         Seen{"back", -1, -1, 63, 2, 2, false, false, 3, -1, nullptr}},
        {"removeLife", [](SpeckData& s) { s.removeLife(); },
         Seen{"life", -1, -1, 63, 2, 2, false, false, 2, -1, nullptr}},
        {"type", [](SpeckData& s) { s.type = 3; }, {}},
        {"remixType", [](SpeckData& s) { s.remixType(4); },
         Seen{"remixType", -1, -1, 4, 2, 2, false, false, 2, -1, nullptr}},
        {"convertGem", [](SpeckData& s) { s.convertGem(); },
         Seen{"convertGem", -1, -1, 4, 2, 2, false, false, 2, -1, nullptr}},
        {"convertBox", [](SpeckData& s) { s.convertBox(); },
         Seen{"convertBox", -1, -1, 4, 2, 2, false, false, 2, -1, nullptr}},
        {"gameCounter", [](SpeckData& s) { s.setGameCounter(0); },
         Seen{"gameCounter", -1, -1, 4, 2, 2, false, false, 2, -1, nullptr}},
        {"conversion", [&](SpeckData& s) { s.conversion(conv); },
         Seen{"conversion", -1, -1, 33, 2, 2, false, false, 2, -1, &conv}},
        {"deleteSpeck", [&](SpeckData& s) { s.deleteSpeck(removal); },
         Seen{"delete", 2, 2, 33, -1, -1, true, false, 2, -1, &removal}},
        {"putOn", [](SpeckData& s) { s.putOn(0, 1); },
         Seen{"", -1, -1, 33, 0, 1, false, false, 2, -1, nullptr}},
        {"remove", [](SpeckData& s) { s.remove(); },
         Seen{"remove", -1, -1, 33, -1, -1, true, false, 2, -1, nullptr}},
    };
    // The steps share this one piece, so each expectation builds on those before it: create with
    // 63 gives 3 lives, removeLife leaves 2, and the later type changes keep that 2. At
    // deleteSpeck the event still names cell 2,2 while the record already reads -1,-1 and empty.
    SpeckData speck(3, -1, -1, -1);
    auto sub = watch(speck);
    for (const Step& step : steps) {
        seen.clear();
        step.op(speck);
        if (step.expected) {
            // Comparing whole lists also fails when a step sends a second event.
            EXPECT_EQ(seen, std::vector<Seen>{*step.expected}) << step.what;
        } else {
            EXPECT_TRUE(seen.empty()) << step.what << " sends nothing";
        }
    }
    // addNew left the record free until create took it.
    SpeckData fresh(4, -1, -1, -1);
    fresh.addNew();
    EXPECT_TRUE(fresh.empty);
    EXPECT_TRUE(fresh.canTake);
    fresh.putOn(2, 2);
    EXPECT_FALSE(fresh.canTake);
}

TEST_F(SpeckFixture, LivesAndFuseByKind) {
    // Must come before the pieces are made, since a barrel takes its fuse from the helper when it
    // is built or created.
    BarrelHelper::init(nlohmann::json{{"dencity", 1}, {"max", 1}, {"count", 1}, {"fuse", 5}});
    struct Case {
        int code, lives, fuse;
    };
    const Case cases[] = {{1, 1, -1},  {61, 3, -1}, {66, 3, -1}, {71, 1, 5},   {76, 1, 5},
                          {81, 1, -1}, {91, 1, -1}, {31, 1, -1}, {201, 1, -1}, {-1, 1, -1}};
    for (const Case& c : cases) {
        // Each code goes through both ways of making a piece, the constructor and create(), which
        // must agree on lives and fuse. Codes 61 and 66 start with 3 lives, 71 and 76 with a fuse
        // of 5, and the rest with 1 life and -1 for no fuse.
        SpeckData s(0, c.code, 0, 0);
        EXPECT_EQ(s.lives, c.lives) << c.code;
        EXPECT_EQ(s.gameCounter(), c.fuse) << c.code;
        SpeckData made(1, -1, -1, -1);
        made.create(0, 0, c.code);
        EXPECT_EQ(made.lives, c.lives) << c.code;
        EXPECT_EQ(made.gameCounter(), c.fuse) << c.code;
    }
    SpeckData chest(0, 62, 0, 0);
    chest.removeLife();
    chest.removeLife();
    EXPECT_EQ(chest.lives, 1);
}

TEST_F(SpeckFixture, FuseSwallowsItsFirstWriteAndStartsAgainOnConversion) {
    BarrelHelper::init(nlohmann::json{{"dencity", 0}, {"max", 3}, {"count", 3}, {"fuse", 5}});
    SpeckData barrel(0, 72, 4, 4);
    auto sub = watch(barrel);
    // The first write after a start only uses up the new-piece flag: 4 is written and 5 stays. The
    // second write of 4 takes effect.
    barrel.setGameCounter(4);
    EXPECT_EQ(barrel.gameCounter(), 5);
    barrel.setGameCounter(4);
    EXPECT_EQ(barrel.gameCounter(), 4);
    barrel.setGameCounter(3);
    EXPECT_EQ(barrel.gameCounter(), 3);
    ASSERT_EQ(seen.size(), 3u);  // every write is announced, the swallowed one too
    for (const Seen& s : seen) EXPECT_EQ(s.key, "gameCounter");

    // A box that became a barrel: full fuse and a fresh flag.
    SpeckData box(1, 92, 4, 5);
    EXPECT_EQ(box.gameCounter(), -1);
    // The type has to change first, because convertBox() goes by the current type to start the
    // fuse.
    box.type = 73;
    box.convertBox();
    EXPECT_EQ(box.gameCounter(), 5);
    box.setGameCounter(4);
    EXPECT_EQ(box.gameCounter(), 5);
    box.setGameCounter(4);
    EXPECT_EQ(box.gameCounter(), 4);

    // create starts the fuse again as well.
    barrel.create(0, 0, 71);
    EXPECT_EQ(barrel.gameCounter(), 5);
    EXPECT_TRUE(barrel.isNewForCounter());
}

TEST_F(SpeckFixture, BarrelFuseFromTheLevel) {
    using nlohmann::json;
    struct Case {
        json conf;
        int fuse;
    };
    // A whole number is taken as it is, a numeric string is parsed and 4.9 is cut to 4. A missing
    // or null fuse gives 1.
    const Case cases[] = {
        {json{{"dencity", 2}, {"max", 1}, {"count", 1}, {"fuse", 7}}, 7},
        {json{{"dencity", 2}, {"max", 1}, {"count", 1}, {"fuse", "6"}}, 6},
        {json{{"dencity", 2}, {"max", 1}, {"count", 1}, {"fuse", 4.9}}, 4},
        // Without a fuse the barrel gets 1, as on a level without a configuration.
        {json{{"dencity", 2}, {"max", 1}, {"count", 1}}, 1},
        {json{{"dencity", 2}, {"max", 1}, {"count", 1}, {"fuse", nullptr}}, 1},
        {json(nullptr), 1},
    };
    for (const Case& c : cases) {
        // The configuration is static, so each case replaces the one before, and the barrel is
        // built afterwards to pick it up.
        BarrelHelper::init(c.conf);
        EXPECT_EQ(BarrelHelper::getBarrelCounter(), c.fuse) << c.conf;
        EXPECT_EQ(SpeckData(0, 71, 0, 0).gameCounter(), c.fuse) << c.conf;
    }
    BarrelHelper::destroy();
    EXPECT_EQ(BarrelHelper::getBarrelCounter(), 1);
}

TEST_F(SpeckFixture, DestroyedChestsAreCounted) {
    SpeckData chest(0, 64, 2, 2);
    SpeckData plain(1, 4, 2, 3);
    // Starts at a value the counter doesn't take here, so an event that never arrived would fail
    // the check below.
    int counterSeenByView = -1;
    auto sub = SpeckData::dispatcher()->add(
        0, [&](const SpeckEvent&) { counterSeenByView = ChestHelper::chestCounter(); });
    // Of the two deleted pieces only the one with code 64 raises the counter; code 4 leaves it
    // alone.
    chest.deleteSpeck(DeletedInfo{});
    plain.deleteSpeck(DeletedInfo{});
    EXPECT_EQ(ChestHelper::chestCounter(), 1);
    EXPECT_EQ(counterSeenByView, 1);  // counted before the view hears of it
    SpeckData oiled(2, 65, 1, 1);
    oiled.remove();  // swallowed by oil: no prize
    EXPECT_EQ(ChestHelper::chestCounter(), 1);
}

TEST_F(SpeckFixture, EventsGoToTheirPieceAndListenersMayLeaveDuringDispatch) {
    SpeckData a(0, 1, 0, 0);
    SpeckData b(1, 2, 0, 1);
    std::vector<std::string> log;
    // Declared ahead of the handlers because the first handler resets two of them by reference.
    platform::Subscription first, second, other;
    // The first view of piece 0 tears itself and the second one down when the piece goes.
    first = SpeckData::dispatcher()->add(0, [&](const SpeckEvent& e) {
        // Logged before the resets, since the handler gives up its own subscription while it is
        // still running.
        log.push_back("first:" + std::string(e.key()));
        if (e.change == SpeckEvent::Change::Delete) {
            first.reset();
            second.reset();
        }
    });
    second = SpeckData::dispatcher()->add(
        0, [&](const SpeckEvent& e) { log.push_back("second:" + std::string(e.key())); });
    other = SpeckData::dispatcher()->add(
        1, [&](const SpeckEvent& e) { log.push_back("other:" + std::string(e.key())); });
    a.back();
    b.back();
    // The first listener removes the second before its turn, so "second:delete" never appears. The
    // putOn that follows finds no listener left for piece 0, while piece 1 still reports its
    // removal.
    a.deleteSpeck(DeletedInfo{});
    a.putOn(1, 1);
    b.remove();
    EXPECT_EQ(log, (std::vector<std::string>{"first:back", "second:back", "other:back", "first:delete",
                                             "other:remove"}));

    // Without a dispatcher the records still change and nothing is sent.
    SpeckData::destroyDispatcher();
    a.create(0, 0, 5);
    EXPECT_EQ(a.type, 5);
    // Still the five entries from before, so create() changed the record without an event.
    EXPECT_EQ(log.size(), 5u);
}
