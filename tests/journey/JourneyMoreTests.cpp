#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/elements/BaseCheckBox.h"
#include "UI/elements/CheckButton.h"
#include "UI/elements/ChestButton.h"
#include "UI/elements/ChestWindowButton.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/shopelements/BuyBoosterButton.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/elements/shopelements/ShopPanelBoosterItem.h"
#include "UI/panels/shoppanels/ShopPanelBoosters.h"
#include "UI/window/ChestWindow.h"
#include "UI/window/LanguageChangeWindow.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/LoosePopupWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "UI/window/OutOfWindow.h"
#include "UI/window/PurchaseResultWindow.h"
#include "UI/window/ShopWindow.h"
#include "fakeServerPkg/ModelsDB/UserDB.h"
#include "helpers/WindowHelper.h"
#include "journey/JourneyFixture.h"
#include "logicGame/MainGame.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/elements/BoosterCursor.h"
#include "logicGame/view/panels/BoosterAcceptPanel.h"
#include "logicGame/view/panels/BoosterItem.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "net/LocalConnection.h"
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
    const int bought = out->product()->quantity;  // read now: buying closes and frees the window
    press(out->buyButton());
    ASSERT_TRUE(
        stepUntil([] { return WindowHelper::countShownWindows() == 0 && LevelPlayer::waiting(); }, 600))
        << state();
    EXPECT_EQ(Match3::user().coins(), coins - price);
    EXPECT_EQ(GameMovesPanel::instance()->moves(), bought);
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

    // With lives again the level's button gives its card, and Play starts it with one of them.
    card = cardFromMap(2);
    ASSERT_TRUE(card) << state();
    ASSERT_NO_FATAL_FAILURE(playFromCard(*card));
    EXPECT_EQ(Match3::user().lifes(), 4);
}

// In episode 2 with no hamster: its button in the level opens the shop, a pack is bought for coins
// and one is used on the board. The game is then ended in the middle of the level and started again
// the next day: what was won, bought and used is still so, and the daily chest waits.
class ShopJourneyTest : public JourneyFixture {
  protected:
    ShopJourneyTest() : JourneyFixture("shop") {}
};

TEST_P(ShopJourneyTest, ABoosterBoughtAndUsedOutlivesARestartAndTheNextDayBringsTheChest) {
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(11));
    seedDevice({{"level", 6}, {"coins", 100}, {"booster_1", 0}});
    // Today's chest is taken, the first of a streak.
    UserDB record = FakeServer::getUserDB();
    record.bonus = now;
    record.bonus_day = 2;
    LocalConnection::saveData(LocalConnection::USER_DB, record.toObject());
    ASSERT_NO_FATAL_FAILURE(toLobby());
    ASSERT_EQ(Map::currentEpisode(), 2);
    EXPECT_EQ(Match3::user().bonusReady(), 0);
    shot("lobby_episode_2");
    LevelInfoWindow* card = cardFromMap(6);
    ASSERT_TRUE(card) << state();
    shot("level_6_card");
    ASSERT_NO_FATAL_FAILURE(playFromCard(*card));

    // No hamster: its button opens the shop on the boosters.
    auto* hamster = dynamic_cast<BoosterItem*>(driver->find("booster_item_1"));
    ASSERT_TRUE(hamster);
    press(hamster);
    auto* shop = opened<ShopWindow>(120);
    ASSERT_TRUE(shop) << state();
    auto* boosters = dynamic_cast<ShopPanelBoosters*>(shop->getPanel(ShopWindow::TAB_BOOSTERS));
    ASSERT_TRUE(boosters && !boosters->items().empty());
    EXPECT_EQ(shop->activeTab(), shop->tab(ShopWindow::TAB_BOOSTERS));
    shot("shop_boosters_in_level");
    BuyBoosterButton* pack = boosters->items()[0]->buyButtons()[0];
    const StoreBuys::Product product = pack->product();
    ASSERT_EQ(product.boosterId, std::optional<int>(1));
    press(pack);
    auto* bought = opened<PurchaseResultWindow>(120);
    ASSERT_TRUE(bought) << state();
    EXPECT_TRUE(bought->result());
    shot("booster_bought");
    EXPECT_EQ(Match3::user().coins(), 100 - product.coins);
    EXPECT_EQ(Match3::user().boosterCount(1), product.quantity);
    press(bought->okButton());
    ASSERT_TRUE(opened<ShopWindow>(120)) << state();
    press(shop->closeButton());
    ASSERT_TRUE(
        stepUntil([] { return WindowHelper::countShownWindows() == 0 && LevelPlayer::waiting(); }, 300))
        << state();

    // The hamster on a plain piece, confirmed: one fewer, and no move spent.
    const int moves = GameMovesPanel::instance()->moves();
    press(hamster);
    ASSERT_TRUE(BoosterAcceptPanel::instance());
    // Its picture is picked up from its button, not left in a corner of the screen.
    ASSERT_TRUE(BoosterCursor::instance());
    const platform::Rect from = hamster->bounds(nullptr);
    const platform::Point held = centreOf(BoosterCursor::instance());
    EXPECT_TRUE(held.x > from.x && held.x < from.x + from.width && held.y > from.y &&
                held.y < from.y + from.height)
        << "the hamster is held at " << held.x << "," << held.y;
    const auto cells = FieldPanel::instance()->getSimpleCells(1);
    ASSERT_FALSE(cells.empty());
    driver->tap(centreOf(cells.front()));
    driver->stepFrames(10);
    shot("level_6_hamster_aimed");
    press(BoosterAcceptPanel::instance()->okButton());
    ASSERT_TRUE(stepUntil([] { return LevelPlayer::waiting() && !BoosterAcceptPanel::instance(); }, 900));
    EXPECT_EQ(Match3::user().boosterCount(1), product.quantity - 1);
    EXPECT_EQ(GameMovesPanel::instance()->moves(), moves);
    shot("level_6_hamster_used");
    const int coins = Match3::user().coins();

    // The process ends mid-level; the next day it starts again on the same store.
    restart();
    now += DAY;
    ASSERT_NO_FATAL_FAILURE(toLobby());
    EXPECT_EQ(Match3::user().level(), 6);
    EXPECT_EQ(Match3::user().boosterCount(1), product.quantity - 1);
    EXPECT_EQ(Match3::user().coins(), coins);
    EXPECT_EQ(Map::currentLevel(), 6);
    EXPECT_EQ(Map::currentEpisode(), 2);
    shot("lobby_after_restart");

    // The daily chest of the streak's second day, taken without inviting anyone.
    ASSERT_GT(Match3::user().bonusReady(), 0);
    press(Lobby::instance()->btnChest());
    auto* chest = opened<ChestWindow>(120);
    ASSERT_TRUE(chest) << state();
    shot("daily_chest");
    if (chest->inviteBox()->checked()) press(chest->inviteBox());
    press(chest->chests().front());
    press(chest->getButton());
    ASSERT_TRUE(stepUntil(
        [&] {
            return chest->flyingCoins().empty() && chest->pendingOpenings() == 0 &&
                   Match3::user().bonusReady() == 0;
        },
        600))
        << state();
    shot("daily_chest_taken");
    EXPECT_GT(Match3::user().coins(), coins);
    EXPECT_EQ(FakeServer::getUserDB().coins, Match3::user().coins());
    EXPECT_EQ(FakeServer::getUserDB().bonus_day, 3) << "the streak goes on";
    press(chest->closeButton());
    ASSERT_TRUE(noWindows());
}

// The language switched midway: in the lobby to Russian, where the lobby, the shop, the level's
// card and the level read it, and in the level back to English.
class LanguageJourneyTest : public JourneyFixture {
  protected:
    LanguageJourneyTest() : JourneyFixture("language") {}

    // Through the settings' gear, the language window and its flag.
    void switchTo(const std::string& code) {
        press(driver->find("settingsGear"));
        driver->stepMs(400);
        press(driver->find("settingsLang"));
        ASSERT_TRUE(opened<LanguageChangeWindow>(120)) << state();
        shot("language_window");
        press(driver->find("flag_" + code));
        ASSERT_TRUE(noWindows()) << state();
        driver->stepFrames(30);
        ASSERT_EQ(Language::lang(), code);
    }
};

TEST_P(LanguageJourneyTest, TheLanguageChosenMidwayIsWhatEveryScreenAfterItReads) {
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(3));
    seedDevice({{"level", 2}, {"coins", 100}});
    ASSERT_NO_FATAL_FAILURE(toLobby());
    ASSERT_EQ(Language::lang(), "en");
    ASSERT_NO_FATAL_FAILURE(switchTo("ru"));
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::LOCAL_LANGUAGE), "ru");
    EXPECT_TRUE(logHas("sounds/sounds_ru.bank")) << "the spoken sounds follow the texts";
    shot("lobby_ru");
    EXPECT_THAT(staleTexts("en"), ::testing::IsEmpty());

    press(Lobby::instance()->moneyPanel());
    auto* shop = opened<ShopWindow>(120);
    ASSERT_TRUE(shop) << state();
    EXPECT_EQ(shop->title()->text(), Language::getString("shop_panel_coins"));
    shot("shop_ru");
    EXPECT_THAT(staleTexts("en"), ::testing::IsEmpty());
    press(shop->closeButton());
    ASSERT_TRUE(noWindows()) << state();

    LevelInfoWindow* card = cardFromMap(2);
    ASSERT_TRUE(card) << state();
    shot("level_2_card_ru");
    EXPECT_THAT(staleTexts("en"), ::testing::IsEmpty());
    ASSERT_NO_FATAL_FAILURE(playFromCard(*card));
    shot("level_2_ru");
    EXPECT_THAT(staleTexts("en"), ::testing::IsEmpty());

    ASSERT_NO_FATAL_FAILURE(switchTo("en"));
    EXPECT_TRUE(LevelPlayer::waiting()) << "the level goes on";
    shot("level_2_en");
    EXPECT_THAT(staleTexts("ru"), ::testing::IsEmpty());
    EXPECT_EQ(LocalConnection::loadData(LocalConnection::LOCAL_LANGUAGE), "en");
}

INSTANTIATE_TEST_SUITE_P(Screens, LosingJourneyTest, ::testing::ValuesIn(journeyScreens()),
                         journeyScreenName);
INSTANTIATE_TEST_SUITE_P(Screens, ShopJourneyTest, ::testing::ValuesIn(journeyScreens()), journeyScreenName);
INSTANTIATE_TEST_SUITE_P(Screens, LanguageJourneyTest, ::testing::ValuesIn(journeyScreens()),
                         journeyScreenName);

}  // namespace
