#include <memory>
#include <string>

#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/LoosePopupWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "UI/window/OutOfWindow.h"
#include "fakeServerPkg/ModelsDB/UserDB.h"
#include "helpers/WindowHelper.h"
#include "journey/JourneyFixture.h"
#include "logicGame/MainGame.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "platform/core/Random.h"
#include "support/LevelPlayer.h"

namespace {

using nlohmann::json;

// Level 2 made too hard to win in its few moves, played with two lives.
class LosingJourneyTest : public JourneyFixture {
  protected:
    LosingJourneyTest() : JourneyFixture("lose") {}

    // Plays the level's moves out; the out-of-moves window once it has dropped in.
    OutOfWindow* runOutOfMoves(LevelPlayer& player) {
        player.playOut();
        EXPECT_FALSE(MainGame::instance()->isMainComplete());
        return opened<OutOfWindow>(900);
    }
    // Out of moves, the level given up: the lose window over the lobby.
    LoosePopupWindow* lose(LevelPlayer& player) {
        OutOfWindow* out = runOutOfMoves(player);
        if (!out) return nullptr;
        press(out->looseButton());
        return opened<LoosePopupWindow>(900);
    }
};

// Moves bought once for coins, then lost; Try again gives the card, and the level is lost again
// with the last life; with no life left Try again opens the no-lives window, where a refill is
// bought.
TEST_P(LosingJourneyTest, LevelsLostCostALifeEachUntilNoneIsLeftAndARefillIsBought) {
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(7));
    changeLevel(2, {{"move_limit", 3},
                    {"target_type", json::array({json::array({1211, 9000000})})},
                    {"score_targets", {9000000, 9500000, 9900000}}});
    seedDevice({{"level", 2}, {"coins", 300}, {"lives", {{"count", 2}, {"timer", 600}}}});
    ASSERT_NO_FATAL_FAILURE(toLobby());
    shot("lobby");
    ASSERT_EQ(Match3::user().lifes(), 2);
    LevelPlayer player(*driver);

    LevelInfoWindow* card = cardFromMap(2);
    ASSERT_TRUE(card) << state();
    shot("level_2_card");
    ASSERT_NO_FATAL_FAILURE(playFromCard(*card));
    EXPECT_EQ(Match3::user().lifes(), 1) << "the start takes a life";
    OutOfWindow* out = runOutOfMoves(player);
    ASSERT_TRUE(out) << state();
    shot("level_2_out_of_moves");
    ASSERT_TRUE(out->buyButton() && out->product());
    const int coins = Match3::user().coins();
    const int price = out->buyButton()->price();
    press(out->buyButton());
    ASSERT_TRUE(
        stepUntil([] { return WindowHelper::countShownWindows() == 0 && LevelPlayer::waiting(); }, 600))
        << state();
    EXPECT_EQ(Match3::user().coins(), coins - price);
    EXPECT_EQ(GameMovesPanel::instance()->moves(), out->product()->quantity);
    shot("level_2_moves_bought");

    // Out again: lost this time, and the lose window over the lobby.
    LoosePopupWindow* lost = lose(player);
    ASSERT_TRUE(lost) << state();
    EXPECT_TRUE(MainView::instance()->isScreenLobby());
    shot("level_2_lost");
    EXPECT_EQ(Match3::user().lifes(), 1);

    // Try again: the card, the level, and its loss with the last life.
    press(lost->tryAgainButton());
    card = opened<LevelInfoWindow>(300);
    ASSERT_TRUE(card) << state();
    EXPECT_EQ(card->levelData()->value("id", 0), 2);
    shot("level_2_card_again");
    ASSERT_NO_FATAL_FAILURE(playFromCard(*card));
    EXPECT_EQ(Match3::user().lifes(), 0);
    lost = lose(player);
    ASSERT_TRUE(lost) << state();
    shot("level_2_lost_last_life");

    // No life left: Try again leads to the no-lives window, where all five are bought.
    press(lost->tryAgainButton());
    auto* noLives = opened<NoLifesWindow>(300);
    ASSERT_TRUE(noLives) << state();
    EXPECT_FALSE(WindowHelper::isWndShown<LevelInfoWindow>());
    shot("no_lives");
    ASSERT_TRUE(noLives->buyButton());
    const int refill = noLives->buyButton()->price();
    const int before = Match3::user().coins();
    press(noLives->buyButton());
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<NoLifesWindow>(); }, 600)) << state();
    EXPECT_EQ(Match3::user().lifes(), 5);
    EXPECT_EQ(Match3::user().coins(), before - refill);
    EXPECT_EQ(FakeServer::getUserDB().getLives().count, 5);
    driver->stepFrames(60);
    shot("lives_bought");
}

INSTANTIATE_TEST_SUITE_P(Screens, LosingJourneyTest, ::testing::ValuesIn(journeyScreens()),
                         journeyScreenName);

}  // namespace
