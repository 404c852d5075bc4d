/*
 * Plays the booster buttons and the confirm bar by real taps on a running level and checks the
 * result on screen, in the player's counts and in the commands sent. A test boots, sets level and
 * counts through player(), starts a level and waits in play() until the board accepts a booster. A
 * button opens the bar, its OK pays with me/save unless the booster is lent, and the controller
 * then runs a turn that costs no move. Payment is watched by a forwarding spy or a recorder that
 * holds the answer back; TearDown reinstalls the client that either replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Dimansion.h"
#include "UI/elements/CheckButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/ToolTipPopup.h"
#include "UI/window/ShopWindow.h"
#include "fakeServerPkg/FakeServer.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/GameData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/manager/LevelClock.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/GameStage.h"
#include "logicGame/view/PossibleSwap.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "logicGame/view/elements/VSpeck.h"
#include "logicGame/view/panels/BoosterAcceptPanel.h"
#include "logicGame/view/panels/BoosterItem.h"
#include "logicGame/view/panels/BoostersPanel.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "managers/Episodes.h"
#include "net/CommandRecorder.h"
#include "net/LocalConnection.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "support/LevelFixture.h"

using nlohmann::json;

namespace {

// Passes every command on to the game's own client, keeping what was sent.
struct CommandSpy final : ServerCommands {
    struct Sent {
        std::string cmd;
        json params;
    };
    // Has to be set before the spy is installed, since callMethod uses it without a check.
    std::shared_ptr<ServerCommands> next;
    std::vector<Sent> sent;

    void callMethod(const std::string& cmd, json params, OnOk onOk, OnFail onFail, bool blockScreen,
                    bool addToken, bool logging) override {
        // The params are copied here because the next call moves them away. Recording comes before
        // forwarding, so a callback that runs inside the call already finds its command in the
        // list.
        sent.push_back({cmd, params});
        next->callMethod(cmd, std::move(params), std::move(onOk), std::move(onFail), blockScreen, addToken,
                         logging);
    }
    // Counts by exact name from the moment the spy was installed, whatever the answer was.
    size_t count(const std::string& cmd) const {
        return size_t(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.cmd == cmd; }));
    }
};

// The pack's episodes with a fourth one after them, so that the cat can be opened.
json episodesWithAFourth() {
    // The ranges join without gaps, so level 3 falls in episode 1, level 6 in 2, level 16 in 3 and
    // level 25 in 4; the tests choose player levels by these bounds.
    return json::array({{{"episode", 1}, {"min", 1}, {"max", 5}},
                        {{"episode", 2}, {"min", 6}, {"max", 15}},
                        {{"episode", 3}, {"min", 16}, {"max", 24}},
                        {{"episode", 4}, {"min", 25}, {"max", 36}}});
}

}  // namespace

// The booster buttons beside the board and the confirm bar, played through the level screen on the
// data pack, offline: the device's game server answers at once.
class BoostersTest : public LevelFixture {
  protected:
    void TearDown() override {
        if (_previous) ServerCommands::install(_previous);
        LevelFixture::TearDown();
    }

    // The player's level and booster counts, the same on the device's game server and in the record.
    static void player(int level, std::array<int, 3> counts) {
        // The list must be in place before updateCurrentEpisode below looks the player's level up.
        Episodes::updateEpisodes(episodesWithAFourth());
        // Starts from the stored record and changes only the three counts, so its other fields
        // survive the save.
        UserDB r = FakeServer::getUserDB();
        r.booster_1 = counts[0];
        r.booster_2 = counts[1];
        r.booster_3 = counts[2];
        LocalConnection::saveData(LocalConnection::USER_DB, r.toObject());
        Match3::user().loadFromObject(
            {{"level", level}, {"booster_1", counts[0]}, {"booster_2", counts[1]}, {"booster_3", counts[2]}});
        Match3::user().setLevel(level);
        Episodes::updateCurrentEpisode(level);
    }
    // Play begins once the pre-start window has gone and the board waits for the player.
    void play() {
        // Time moves on first, because the condition of no shown windows would also hold before a
        // window has appeared.
        driver->stepMs(1010);
        // A failed ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 400));
        ASSERT_TRUE(stepUntil([] { return !InGameLoaderAnimation::registered(); }, 600));
        ASSERT_TRUE(stepUntil([] { return BoosterAcceptPanel::levelAcceptsBooster(); }, 400));
    }
    // The board and the player's level are separate: a player of level 25 may play board 16, and
    // the episode follows the player. The player is set first, so that the level starts with these
    // counts.
    void playLevel(int id, int playerLevel, std::array<int, 3> counts) {
        player(playerLevel, counts);
        startLevel(id);
        play();
    }
    // Installed at the first call, so commands sent earlier, such as those of starting the level,
    // are not counted. Later calls return the same spy with its list intact.
    CommandSpy& spy() {
        if (!_spy) {
            _previous = ServerCommands::current();
            _spy = std::make_shared<CommandSpy>();
            _spy->next = _previous;
            ServerCommands::install(_spy);
        }
        return *_spy;
    }
    std::shared_ptr<CommandRecorder> recorder() {
        // Kept only the first time; a second call would otherwise save the recorder itself as the
        // client to restore.
        if (!_previous) _previous = ServerCommands::current();
        return CommandRecorder::install();
    }

    // The accessors that go through MainGame::instance() work only while a level runs, as it is
    // null after leaveLevel(). bar() may be asked at any time and is null when no bar is open.
    static FieldPanelMobile* board() { return MainGame::instance()->gameStage()->fieldPanel(); }
    static GameData& model() { return *MainGame::instance()->model(); }
    static GameControllerMath3& controller() { return *MainGame::instance()->controller(); }
    static BoosterAcceptPanel* bar() { return BoosterAcceptPanel::instance(); }
    BoosterItem* button(int id) {
        // Null when no such button is on the stage or the object found is of another type.
        return dynamic_cast<BoosterItem*>(driver->find("booster_item_" + std::to_string(id)));
    }
    // A missing item and an item without a counter both give "(plus)", so a comparison with a
    // number fails cleanly instead of crashing.
    static std::string counterOf(const BoosterItem* item) {
        return item && item->counter() ? item->counter()->text() : "(plus)";
    }
    static int moves() { return GameMovesPanel::instance()->moves(); }
    // Taps the middle of a cell's square.
    void tapCell(const VCellFirstLayer* cell) {
        ASSERT_TRUE(cell);
        // The point is half a cell in from the cell's own origin and is then turned into stage
        // coordinates, so the tap lands right at either orientation and scale.
        driver->tap(cell->localToGlobal({Dimansion::cellWidth() / 2.f, Dimansion::cellHeight() / 2.f}));
    }
    // Null when the board has no simple piece; tapCell and addBomb report that as a failure.
    VCellFirstLayer* plainCell() {
        const auto cells = board()->getSimpleCells(1);
        return cells.empty() ? nullptr : cells.front();
    }
    // Puts a bomb on a plain piece, so that the old man has something to set off.
    void addBomb() {
        VCellFirstLayer* cell = plainCell();
        ASSERT_TRUE(cell);
        // The model answers with the cell's id when the bomb was made. The view is asked
        // afterwards, because the tap on the old man depends on the board seeing the bomb.
        ASSERT_EQ(model().updateSpeckToBomb(cell->idCell(), StaticData::SPEAK_KIND_BOMB), cell->idCell());
        ASSERT_TRUE(board()->hasBombs());
    }
    // The list keeps finished plays as well, so this is a running total: compare it with an
    // earlier count, or expect 1 for a sound that had no reason to play before.
    size_t playsOf(const std::string& name) const {
        return size_t(std::count_if(fake->plays().begin(), fake->plays().end(),
                                    [&](const auto& p) { return p.name == name; }));
    }
    // Ends every sound still playing: one of a name that plays is not played again.
    void quiet() {
        for (const auto& p : fake->plays())
            if (p.playing) fake->finish(p.id.channel);
        // One frame lets the game notice that the sounds have ended.
        driver->stepFrames(1);
    }
    static std::filesystem::path shots() {
        const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(dir);
        return dir;
    }
    // Looks at direct children only, which is where the old man's hint is attached.
    static int popupsOn(const platform::DisplayObjectContainer* parent) {
        int n = 0;
        for (int k = 0; k < parent->numChildren(); ++k)
            n += dynamic_cast<const ToolTipPopup*>(parent->childAt(k)) != nullptr;
        return n;
    }
    void leaveLevel() {
        // Switching screens takes time: the game object has to go first, then the loading
        // animation, before another level can be started.
        view().switchScreen(MainView::SCREEN_LOBBY);
        ASSERT_TRUE(stepUntil([] { return !MainGame::instance(); }, 600));
        ASSERT_TRUE(stepUntil([] { return !InGameLoaderAnimation::registered(); }, 600));
    }

    // Boots the stage itself at the given size, so the calling test must not boot first.
    void checkLayout(int w, int h);

  private:
    std::shared_ptr<CommandSpy> _spy;
    // Empty until spy() or recorder() replaces the client; TearDown relies on that.
    std::shared_ptr<ServerCommands> _previous;
};

// Each row starts a fresh level, taps one button and checks bar, hint and shop together, so
// Nothing means that none of the three appeared, and any other outcome that the remaining two
// stayed away.
TEST_F(BoostersTest, ATapDependsOnTheEpisodeTheCountAndTheBoard) {
    boot();
    enum class Then { Nothing, Shop, Hint, Bar };
    struct Case {
        const char* what;
        int playerLevel;
        std::array<int, 3> counts;
        int booster;
        bool bomb;
        Then then;
    };
    const Case cases[] = {
        {"episode 1: the hamster is locked", 3, {5, 5, 5}, 1, false, Then::Nothing},
        {"episode 1: the old man is locked", 3, {5, 5, 5}, 2, true, Then::Nothing},
        {"episode 1: the cat is locked", 3, {5, 5, 5}, 3, false, Then::Nothing},
        {"episode 2: the old man is still locked", 6, {5, 5, 5}, 2, true, Then::Nothing},
        {"no hamster left", 6, {0, 5, 5}, 1, false, Then::Shop},
        {"the old man with nothing to set off", 16, {5, 5, 5}, 2, false, Then::Hint},
        {"the old man with a bomb on the board", 16, {5, 5, 5}, 2, true, Then::Bar},
        {"episode 3: the cat is still locked", 16, {5, 5, 5}, 3, false, Then::Nothing},
        {"episode 4: the cat", 25, {5, 5, 5}, 3, false, Then::Bar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only two boards are used: a player of level 3 or 6 gets board 6, one of level 16 or 25
        // gets board 16.
        playLevel(c.playerLevel >= 16 ? 16 : 6, c.playerLevel, c.counts);
        if (c.bomb) addBomb();
        BoosterItem* item = button(c.booster);
        ASSERT_TRUE(item);
        // Unlocked is not the same as usable: with no hamster left the button still shows
        // "booster_1" and leads to the shop, while a locked cat shows "booster_grey_3".
        const bool opened = c.then != Then::Nothing;
        EXPECT_EQ(item->opened(), opened);
        ASSERT_TRUE(item->picture());
        EXPECT_EQ(item->picture()->name(),
                  std::string("booster_") + (opened ? "" : "grey_") + std::to_string(c.booster));
        // A click still playing from the row before would keep this one from being played and
        // counted.
        quiet();
        const size_t clicks = playsOf(BaseButton::DEFAULT_CLICK_SOUND);
        driver->tap(item);
        driver->stepFrames(2);
        // Locked buttons click too; only what follows the click differs.
        EXPECT_EQ(playsOf(BaseButton::DEFAULT_CLICK_SOUND), clicks + 1);
        EXPECT_EQ(bar() != nullptr, c.then == Then::Bar);
        EXPECT_EQ(ToolTipPopup::current() != nullptr, c.then == Then::Hint);
        // The cast gives null both when no window is open and when another kind of window is.
        auto* shop = dynamic_cast<ShopWindow*>(WindowHelper::getActiveWindow());
        EXPECT_EQ(shop != nullptr, c.then == Then::Shop);
        if (shop) {
            EXPECT_EQ(shop->params().value<std::string>("goto"), "tabBoosters");
        }
        if (c.then == Then::Hint) {
            EXPECT_EQ(ToolTipPopup::current()->parent(), item->parent()) << "under the old man's button";
            // A second tap while the hint is up must not stack another bubble on the first.
            driver->tap(item);
            driver->stepFrames(2);
            EXPECT_EQ(popupsOn(item->parent()), 1) << "one bubble at a time";
        }
        if (c.then == Then::Bar) {
            EXPECT_EQ(board()->currentBooster(), c.booster);
            // The old man needs no target, so his OK is ready at once and there is no cursor. The
            // others wait for a cell to be chosen.
            EXPECT_EQ(bar()->okEnabled(), c.booster == StaticData::BOOSTER_ID_OLDMAN);
            EXPECT_EQ(BoosterCursor::instance() != nullptr, c.booster != StaticData::BOOSTER_ID_OLDMAN);
        }
        // Opening the bar spends nothing. Booster ids start at 1 and the array at 0, so the cat's
        // count is counts[2].
        EXPECT_EQ(Match3::user().boosterCount(c.booster), c.counts[size_t(c.booster - 1)]);
        // A shop left open would keep the next row's play() waiting for the windows to go.
        WindowHelper::closeAll();
        leaveLevel();
    }
}

// Follows one paid booster from the tap through aiming, payment and the cursor's flight to the end
// of its turn, checking at each stage what may already have changed and what may not.
TEST_F(BoostersTest, TheHamsterIsAimedPaidAndPlayedWithoutCostingAMove) {
    boot();
    // Level 19 brings in an element: its encyclopedia page was read before.
    LocalConnection::saveData(LocalConnection::DATA_ENCICLOPEDIA_HISTORY, {{"19", 1}});
    playLevel(19, 19, {10, 5, 5});
    CommandSpy& server = spy();
    const int movesBefore = moves();
    // Sandstone, like a trolley, takes no booster.
    const std::array blocks{StaticData::SPEAK_KIND_TROLLEY, StaticData::SPEAK_KIND_SANDSTONE};
    const std::vector<VCellFirstLayer*> trolleys = board()->getCellsBySpeckTypes(blocks);
    ASSERT_FALSE(trolleys.empty());
    VCellFirstLayer* plain = plainCell();
    ASSERT_TRUE(plain);
    // The button is looked up at each use, so no pointer to a button of a closed bar is kept.
    auto ok = [&] { return dynamic_cast<CheckButton*>(driver->find(BoosterAcceptPanel::OK_NAME)); };
    auto mark = [&] { return ok() && ok()->typeImg() ? ok()->typeImg()->name() : ""; };

    driver->tap(button(1));
    ASSERT_TRUE(bar());
    ASSERT_TRUE(ok());
    // The same key that a tutorial step uses to point at this tick.
    EXPECT_EQ(ok()->tutorKeys, std::vector<std::string>{"31_1"});
    EXPECT_EQ(mark(), "check_grey");
    EXPECT_FALSE(ok()->touchable());
    ASSERT_TRUE(BoosterCursor::instance());
    tapCell(plain);
    EXPECT_EQ(mark(), "check");
    EXPECT_TRUE(ok()->touchable());
    // A refused cell also clears the earlier choice: the tick goes grey again instead of keeping
    // the plain cell.
    tapCell(trolleys.front());
    EXPECT_EQ(mark(), "check_grey") << "sandstone takes no hamster";
    EXPECT_FALSE(ok()->touchable());
    tapCell(plain);
    EXPECT_EQ(mark(), "check");
    const int target = plain->idCell();
    // The piece's id is kept, as an id that changes in this cell later shows that the piece was
    // taken.
    const int piece = model().getCellByNumber(target)->speckId;
    EXPECT_EQ(server.count("me/save"), 0) << "nothing is spent before OK";

    driver->tap(ok());
    ASSERT_EQ(server.count("me/save"), 1);
    // The request names the amount spent, 1, and not the new count: 10 falls to 9.
    EXPECT_EQ(server.sent.back().params, (json{{"booster_1", 1}}));
    EXPECT_EQ(Match3::user().boosterCount(1), 9);
    // The player's count, the server's record and the number on the button must all agree on 9.
    EXPECT_EQ(FakeServer::getUserDB().booster_1, 9);
    EXPECT_EQ(counterOf(button(1)), "9");
    EXPECT_FALSE(bar());
    EXPECT_EQ(playsOf("HamsterActivate1"), 1u);
    // The board stays closed to the player from the payment until the booster's turn has ended.
    EXPECT_FALSE(board()->active());

    // The cursor flies onto the cell and turns there before the board is asked.
    driver->stepMs(int(1000 * (BoosterCursor::FLIGHT_TIME + BoosterCursor::WOBBLE_TIME)) + 20);
    // A few milliseconds past the flight and the turning the cursor is gone, yet the model still
    // holds the old piece.
    EXPECT_FALSE(BoosterCursor::instance());
    EXPECT_EQ(model().getCellByNumber(target)->speckId, piece) << "the booster waits for its turn";
    // A drag before the booster acts swaps nothing on screen: the controller would drop it.
    const std::optional<Swap> swap = firstRunSwap(model());
    ASSERT_TRUE(swap);
    VSpeck* a = board()->getSpeckById(model().getCellByNumber(swap->first)->speckId);
    ASSERT_TRUE(a);
    // The position is copied before the drag, to compare with after it.
    const platform::Point aAt{a->x(), a->y()};
    driver->drag(board()->getCellById(swap->first)->localToGlobal({50, 50}),
                 board()->getCellById(swap->second)->localToGlobal({50, 50}));
    driver->stepFrames(2);
    EXPECT_EQ(a->x(), aAt.x);
    EXPECT_EQ(a->y(), aAt.y);
    // No such log line means that the drag was stopped at the board and never reached the
    // controller.
    EXPECT_FALSE(logHas("onRearrange :: ignored"));

    // The start is awaited on its own so that boosterTurn() is read while the turn runs; waiting
    // straight for the end would step past it.
    ASSERT_TRUE(stepUntil([] { return !controller().gameIsWait(); }, 30)) << "the booster's turn begins";
    EXPECT_TRUE(controller().boosterTurn());
    ASSERT_TRUE(stepUntil([] { return BoosterAcceptPanel::levelAcceptsBooster(); }));
    EXPECT_NE(model().getCellByNumber(target)->speckId, piece) << "the hamster took the piece";
    EXPECT_EQ(moves(), movesBefore);
    EXPECT_TRUE(board()->active());
    // -1 stands for no booster chosen.
    EXPECT_EQ(board()->currentBooster(), -1);
    EXPECT_FALSE(bar());
}

// Uses the recorder rather than the spy, because only an answer held back lets the test look at
// the state between request and reply.
TEST_F(BoostersTest, AFailedPaymentLeavesTheBarOpenAndTheClockRunningAgain) {
    boot();
    playLevel(22, 22, {10, 5, 5});
    // Installed after the level has started, so the payment is call 0.
    const std::shared_ptr<CommandRecorder> server = recorder();
    driver->tap(button(1));
    tapCell(plainCell());
    ASSERT_TRUE(bar());
    ASSERT_TRUE(bar()->okEnabled());
    LevelClock* clock = MainGame::instance()->gameTimer();
    ASSERT_TRUE(clock);
    ASSERT_TRUE(clock->running());

    driver->tap(bar()->okButton());
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].cmd, "me/save");
    EXPECT_EQ(server->calls[0].params, (json{{"booster_1", 1}}));
    EXPECT_FALSE(clock->running()) << "the clock stands while the booster is paid for";
    driver->tap(bar()->noButton());
    EXPECT_TRUE(bar()) << "No waits for the answer";

    // Failure has to undo the waiting state completely: the bar accepts taps, the clock runs, the
    // count is still 10, and the hamster stays chosen with its cursor, so the player can simply
    // press OK again.
    server->fail(0);
    ASSERT_TRUE(bar());
    EXPECT_FALSE(bar()->paying());
    EXPECT_TRUE(clock->running());
    EXPECT_EQ(Match3::user().boosterCount(1), 10);
    EXPECT_EQ(counterOf(button(1)), "10");
    EXPECT_EQ(board()->currentBooster(), 1);
    EXPECT_TRUE(BoosterCursor::instance());

    // OK again, and this answer comes after the level has gone: it touches nothing of it.
    driver->tap(bar()->okButton());
    // The retry is a request of its own, with index 1.
    ASSERT_EQ(server->calls.size(), 2u);
    leaveLevel();
    server->answer(1, {{"user", {{"booster_1", 9}}}});
    // Some frames pass so that work put off by the late answer would show as well.
    driver->stepFrames(5);
    EXPECT_FALSE(BoosterCursor::instance());
    EXPECT_FALSE(bar());
}

TEST_F(BoostersTest, TheOldManWaitsForTheRunningTurnToEnd) {
    boot();
    playLevel(16, 16, {5, 5, 5});
    addBomb();
    CommandSpy& server = spy();
    const int movesBefore = moves();
    // Sends the swap to the board's listeners directly, so it works under the open bar too.
    // Reaching stDELETE proves that the swap made a run and a turn is really under way.
    auto swapNow = [&] {
        const std::optional<Swap> swap = firstRunSwap(model());
        ASSERT_TRUE(swap);
        board()->usersEvents().dispatch(UsersEvent::CHANGE_POSITION,
                                        UsersEvent::changePosition(swap->first, swap->second));
        ASSERT_TRUE(stepUntil([] { return controller().currentState() == GameControllerMath3::stDELETE; }));
    };
    auto waitForTheTurnsEnd = [&] {
        ASSERT_TRUE(stepUntil([] { return BoosterAcceptPanel::levelAcceptsBooster(); }));
    };

    // A tap while the cascade runs chooses nothing.
    swapNow();
    driver->tap(button(2));
    EXPECT_FALSE(bar());
    waitForTheTurnsEnd();
    // The cascade may have used up the bomb, and without one the button gives a hint instead of
    // the bar.
    if (!board()->hasBombs()) addBomb();

    // Chosen between turns, but confirmed while a turn runs under the open bar.
    driver->tap(button(2));
    ASSERT_TRUE(bar());
    swapNow();
    driver->tap(bar()->okButton());
    // An OK during a turn is dropped whole: no request, the bar stays and the count is still 5.
    EXPECT_EQ(server.count("me/save"), 0u);
    EXPECT_TRUE(bar());
    EXPECT_EQ(Match3::user().boosterCount(2), 5);
    // Nor does the controller let a booster into the running turn.
    board()->usersEvents().dispatch(UsersEvent::USE_BOOSTER, UsersEvent::useBooster(-1, 2));
    // A second guard behind the bar: a booster event that arrives by another way is refused as
    // well.
    EXPECT_TRUE(logHas("onUseBooster :: ignored"));
    waitForTheTurnsEnd();
    // The two swaps cost one move each; the refused booster adds nothing.
    EXPECT_EQ(moves(), movesBefore - 2) << "both turns ended as swaps do";

    // Once the board waits again the same OK plays him, without a move. The two cascades' sounds
    // never end on their own here, and with enough of them registered an effect is not played.
    if (!board()->hasBombs()) addBomb();
    quiet();
    driver->tap(bar()->okButton());
    EXPECT_EQ(server.count("me/save"), 1u);
    EXPECT_FALSE(bar());
    EXPECT_EQ(playsOf("OldRichieActivate1"), 1u);
    // The turn must be seen to begin first, or the wait for its end could be met before the old
    // man has acted.
    ASSERT_TRUE(stepUntil([] { return !BoosterAcceptPanel::levelAcceptsBooster(); }, 30));
    waitForTheTurnsEnd();
    EXPECT_EQ(moves(), movesBefore - 2);
    EXPECT_EQ(Match3::user().boosterCount(2), 4);
}

TEST_F(BoostersTest, TheLentOldManIsTakenBackAndNothingElseIsFree) {
    boot();
    player(25, {5, 5, 5});
    // Comes after player(), which sets the counts to 5, and before the level starts, so the button
    // shows 5 + 1 = 6.
    Match3::user().addTutorBooster(2);
    startLevel(16);
    play();
    CommandSpy& server = spy();
    EXPECT_EQ(counterOf(button(2)), "6") << "the lent one shows in the count";

    driver->tap(button(3));
    tapCell(plainCell());
    driver->tap(bar()->okButton());
    ASSERT_EQ(server.count("me/save"), 1u) << "the cat is paid for while the loan is held";
    EXPECT_EQ(server.sent.back().params, (json{{"booster_3", 1}}));
    EXPECT_EQ(Match3::user().boosterCount(3), 4);
    // The loan belongs to the old man only: paying for the cat takes the cat's count from 5 to 4
    // and leaves the loan at 1.
    EXPECT_EQ(Match3::user().testBooster(), 1);
    ASSERT_TRUE(stepUntil([] { return BoosterAcceptPanel::levelAcceptsBooster(); }));
    quiet();  // the cat's turn's sounds have ended

    if (!board()->hasBombs()) addBomb();
    driver->tap(button(2));
    driver->tap(bar()->okButton());
    // The 1 is still the cat's request. The old man falls from 6 to 5, which gives back the loan
    // and leaves the player's own five.
    EXPECT_EQ(server.count("me/save"), 1u) << "the lent old man goes back without a request";
    EXPECT_EQ(Match3::user().boosterCount(2), 5);
    EXPECT_EQ(Match3::user().testBooster(), 0);
    EXPECT_EQ(counterOf(button(2)), "5");
    EXPECT_EQ(playsOf("OldRichieActivate1"), 1u);
    ASSERT_TRUE(stepUntil([] { return BoosterAcceptPanel::levelAcceptsBooster(); }));

    // A loan left unused ends with the level.
    Match3::user().addTutorBooster(2);
    EXPECT_EQ(Match3::user().boosterCount(2), 6);
    leaveLevel();
    EXPECT_EQ(Match3::user().boosterCount(2), 5);
    EXPECT_EQ(Match3::user().testBooster(), 0);
}

// The tutorial of level 31 lends an old man, points at his button, then at the bar's tick, and ends
// once the lent booster has gone back in his use.
TEST_F(BoostersTest, TheOldMansTutorialLendsHimAndLeadsThroughTheBar) {
    boot();
    player(31, {5, 5, 5});
    // Board 16 is played under the id 31 with two steps of its own: "31_0_2" resolves to the
    // second booster's button, "31_1" to the tick in the bar.
    auto record = packLevel(16);
    ASSERT_TRUE(record);
    (*record)["id"] = 31;
    (*record)["tutor_steps"] = json{{{"focused_objects", {"31_0_2"}}}, {{"focused_objects", {"31_1"}}}};
    startLevel(record);
    play();
    CommandSpy& server = spy();
    ASSERT_TRUE(Tutorial::instance());
    EXPECT_EQ(Match3::user().boosterCount(2), 6) << "one more while the tutorial runs";
    EXPECT_EQ(Match3::user().testBooster(), 1);
    EXPECT_EQ(Tutorial::instance()->focusedObjects(), std::vector<platform::DisplayObject*>{button(2)});

    // A tap without a bomb would bring the hint and the tutorial could not go on to the bar.
    if (!board()->hasBombs()) addBomb();
    driver->tap(button(2));
    ASSERT_TRUE(bar());
    ASSERT_TRUE(Tutorial::instance());
    // Steps count from 0, so this is the second and last one.
    EXPECT_EQ(Tutorial::instance()->stepIndex(), 1);
    EXPECT_EQ(Tutorial::instance()->focusedObjects(),
              std::vector<platform::DisplayObject*>{bar()->okButton()})
        << "the tick, found once the bar is open";
    EXPECT_FALSE(Tutorial::instance()->catchesTouches())
        << "the tap that opened the bar lets the tick be tapped";

    driver->tap(bar()->okButton());
    EXPECT_FALSE(Tutorial::instance()) << "the last step ends when the booster is taken";
    // The finished tutorial is stored under the level's id.
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::DATA_TUTORIAL), (json{{"31", 1}}));
    EXPECT_EQ(server.count("me/save"), 0u) << "the lent one costs nothing";
    EXPECT_EQ(Match3::user().boosterCount(2), 5);
    EXPECT_EQ(Match3::user().testBooster(), 0);
    EXPECT_EQ(playsOf("OldRichieActivate1"), 1u);
}

TEST_F(BoostersTest, TheLevelsEndClosesTheOpenBar) {
    boot();
    playLevel(16, 16, {5, 5, 5});
    driver->tap(button(1));
    ASSERT_TRUE(bar());
    // Checked while the bar is open, so that the same check after the end shows a listener removed
    // and not one that was never there.
    EXPECT_TRUE(board()->usersEvents().hasListeners(UsersEvent::SELECT_CELL));
    // The checks follow without a frame in between: ending the level has to close the bar at once.
    MainGame::instance()->looseGame(StaticData::STATUS_LOOSE_EXIT);
    EXPECT_FALSE(bar());
    EXPECT_FALSE(BoosterCursor::instance());
    EXPECT_EQ(board()->currentBooster(), -1);
    EXPECT_FALSE(board()->usersEvents().hasListeners(UsersEvent::SELECT_CELL));
}

// Both orientations: the buttons, and the bar over them, inside the band beyond the board; turned,
// everything is laid out again in the new band.
void BoostersTest::checkLayout(int w, int h) {
    {
        boot(w, h);
        // A player of level 25 has all three boosters unlocked, and the counts cover two digits,
        // none left and one digit.
        playLevel(16, 25, {10, 0, 3});
        // Reads the orientation at each call, so the same check serves after the turn.
        // fieldBottom() is the band's near edge, taken as an x when wide and as a y when upright;
        // half a pixel is allowed for rounding.
        auto inBand = [&](platform::DisplayObject* part, const std::string& what) {
            ASSERT_TRUE(part) << what;
            const platform::Rect b = part->bounds(&driver->stage());
            const float edge = float(FieldPanelMobile::fieldBottom());
            if (Dimansion::isLandscape()) {
                EXPECT_GE(b.x, edge - 0.5f) << what;
                EXPECT_LE(b.x + b.width, float(Dimansion::width()) + 0.5f) << what;
                EXPECT_GE(b.y, -0.5f) << what;
                EXPECT_LE(b.y + b.height, float(Dimansion::height()) + 0.5f) << what;
            } else {
                EXPECT_GE(b.y, edge - 0.5f) << what;
                EXPECT_LE(b.y + b.height, float(Dimansion::height()) + 0.5f) << what;
                EXPECT_GE(b.x, -0.5f) << what;
                EXPECT_LE(b.x + b.width, float(Dimansion::width()) + 0.5f) << what;
            }
        };
        const std::string tag = w > h ? "wide" : "upright";
        for (int id = 1; id <= 3; ++id) inBand(button(id), "button " + std::to_string(id));
        EXPECT_TRUE(driver->snapshot((shots() / ("boosters_panel_" + tag + ".png")).string()));
        // The hamster is aimed first, so that the bar is measured with its OK ready.
        driver->tap(button(1));
        tapCell(plainCell());
        ASSERT_TRUE(bar());
        inBand(bar(), "bar");
        inBand(bar()->okButton(), "OK");
        inBand(bar()->noButton(), "No");
        EXPECT_TRUE(driver->snapshot((shots() / ("booster_bar_" + tag + ".png")).string()));
        driver->rotate();
        // Lets the new layout settle before the parts are measured again.
        driver->stepFrames(2);
        inBand(bar(), "bar turned");
        for (int id = 1; id <= 3; ++id) inBand(button(id), "button turned " + std::to_string(id));
    }
}

// Begins upright and, after the turn, checks the wide band too.
TEST_F(BoostersTest, UprightButtonsAndBarStayInTheBandBelowTheBoard) {
    checkLayout(640, 960);
}

// The opposite way: begins wide and ends upright.
TEST_F(BoostersTest, WideButtonsAndBarStayInTheColumnRightOfTheBoard) {
    checkLayout(960, 640);
}
