/*
 * Plays the shop, the purchase notice and the no-lives window through real taps in the booted
 * game, with a scripted store for money and the device's own fake server for everything bought
 * with coins. A test writes the player's record, boots, opens a window, taps, and then compares
 * three things: the windows on top, the player's coins, lives and boosters, and the requests found
 * in the log. The order matters: the record has to be saved before the boot, and the log cleared
 * before an action whose requests are counted from zero.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "UI/Lobby.h"
#include "UI/elements/BoosterInFrame.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/shopelements/BuyBoosterButton.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/elements/shopelements/ShopPanelBoosterItem.h"
#include "UI/elements/shopelements/ShopPanelCoinsItem.h"
#include "UI/elements/shopelements/ShopPanelLifeItem.h"
#include "UI/loaders/BlockCoinsScreen.h"
#include "UI/panels/shoppanels/ShopPanelBoosters.h"
#include "UI/panels/shoppanels/ShopPanelCoins.h"
#include "UI/panels/shoppanels/ShopPanelLifes.h"
#include "UI/window/ActionWindow.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "UI/window/PurchaseResultWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "UI/window/ShopWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/standins/billing/FakeBilling.h"
#include "platform/text/TextField.h"
#include "support/LevelFixture.h"
#include "utils/StringHelper.h"

namespace {

using json = nlohmann::json;
using platform::FakeBilling;

// Every text shown under a view, hidden ones included.
void textsUnder(const platform::DisplayObject* view, std::vector<std::string>& out) {
    // The two casts are independent, so a view that is both a text field and a container gives its
    // own text and is then searched as well. Texts are appended to out, which lets a caller gather
    // several windows in one list.
    if (const auto* field = dynamic_cast<const platform::TextField*>(view)) out.push_back(field->text());
    if (const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(view))
        for (int i = 0; i < c->numChildren(); ++i) textsUnder(c->childAt(i), out);
}

// Pictures share an atlas, so the same base texture alone would accept any neighbour from it; the
// corner of the region tells them apart. The region's size is not compared, and a null image
// counts as not showing the texture.
bool shows(const platform::Image* image, const std::string& texture) {
    const platform::Texture wanted = Atlases::getTexture(texture);
    return image && image->texture().sameBase(wanted) && image->texture().region().x == wanted.region().x &&
           image->texture().region().y == wanted.region().y;
}

// The shop, its purchase notice and the no-lives window in the whole game on the data pack, with a
// phone store the test scripts: it knows the five coin packs and keeps every purchase dialog open
// until the test answers it or gives the outcome beforehand.
class ShopTest : public LevelFixture {
  protected:
    // A skip in the base SetUp returns only from that function, hence the second look at
    // IsSkipped. The store has to be in place before the boot, because the game asks it for prices
    // while starting. Dropping the default outcome is what keeps a purchase open when no outcome
    // was queued.
    void SetUp() override {
        LevelFixture::SetUp();
        if (IsSkipped()) return;
        billing = std::make_shared<FakeBilling>(FakeBilling::developmentStore());
        billing->otherwise.reset();
        MobilePurchase::setBilling(billing);
    }
    // Boots with the device's record holding these values (coins, lives, level, ...).
    void bootWith(const json& user, int width = 640, int height = 960) {
        // Saved first because the boot reads the player from this record. The wait for the prices
        // at the end means a test that holds them back has to call boot() itself.
        FakeServer::saveUserDB(user);
        ASSERT_NO_FATAL_FAILURE(boot(width, height));
        ASSERT_TRUE(stepUntil([] { return MobilePurchase::productsLoaded(); }, 60));
    }
    // Without a "goto" the shop opens on the coins tab. The result is null when no shop is open,
    // so callers assert it before use.
    ShopWindow* openShop(WindowParams params = {}) {
        WindowHelper::show<ShopWindow>(std::move(params));
        driver->stepFrames(40);  // dropped in
        return ShopWindow::instance();
    }
    template <class W>
    static W* top() {
        return dynamic_cast<W*>(WindowHelper::getActiveWindow());
    }
    // Closes every window and waits until they are gone.
    void closeWindows() {
        // Closing is animated, so the windows are still counted for a while after the request; a
        // test that opens the next one straight away would meet the old one.
        WindowHelper::closeAll();
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 200));
    }
    // Steps until the window of that class is open and has dropped in.
    template <class W>
    W* awaitWindow() {
        // Gives null when the window has not become the active one within 200 steps. The extra 40
        // frames let it come to rest, so that a tap aimed at a button's position hits it.
        if (!stepUntil([] { return top<W>() != nullptr; }, 200)) return nullptr;
        driver->stepFrames(40);
        return top<W>();
    }
    // Counts whole log lines equal to the text, so a longer line that merely contains the command
    // does not count. The number covers everything since the log was last cleared, not just the
    // latest action.
    static long sent(const std::string& cmd) {
        return std::ranges::count(logLines(), "FakeServer callMethod " + cmd);
    }
    static long logged(const std::string& line) { return std::ranges::count(logLines(), line); }
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void tapOk() {
        auto* message = top<MessageWindow>();
        ASSERT_TRUE(message);
        driver->tap(message->okButton());
    }
    void snapshot(const std::string& name) {
        const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot((dir / (name + ".png")).string()));
    }
    // Null when the tab's panel is of another class than P, which the callers' assertions turn
    // into a failed test and not a wrong cast.
    template <class P>
    static P* panel(ShopWindow* shop, const char* tab) {
        return dynamic_cast<P*>(shop->getPanel(tab));
    }

    // Held together with MobilePurchase, so a test can queue outcomes, answer an open purchase and
    // read the recorded calls while the game uses the same object.
    std::shared_ptr<FakeBilling> billing;
};

TEST_F(ShopTest, TheNamedTabOpensAndTheCoinsTabIsCoveredUntilThePricesCome) {
    // The store does not answer with its prices until the test sends them.
    billing->detailsFail = true;
    FakeServer::saveUserDB({{"coins", 100}});
    // Boots directly, since bootWith would wait for prices that are being held back here and fail.
    ASSERT_NO_FATAL_FAILURE(boot());
    driver->stepFrames(5);
    ASSERT_FALSE(MobilePurchase::productsLoaded());

    ShopWindow* shop = openShop({{"goto", "tabBoosters"}});
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->activeTab()->name(), ShopWindow::TAB_BOOSTERS);
    EXPECT_EQ(shop->title()->text(), "Get more boosters");
    auto* coins = panel<ShopPanelCoins>(shop, ShopWindow::TAB_COINS);
    ASSERT_TRUE(coins);
    // The panel exists from the start but is filled only when its tab is first opened; the tap
    // below does that.
    EXPECT_FALSE(coins->isInited());

    driver->tap(driver->find(ShopWindow::TAB_COINS));
    EXPECT_EQ(shop->title()->text(), "Add more coins");
    ASSERT_TRUE(coins->isInited());
    ASSERT_TRUE(coins->cover());
    EXPECT_EQ(coins->cover()->text()->text(), Language::getString("loading"));
    ASSERT_EQ(coins->items().size(), 5u);
    for (const ShopPanelCoinsItem* item : coins->items())
        EXPECT_EQ(item->priceField()->text(), "") << item->pack().id;
    // The cover takes the taps meant for the rows.
    AppLog::clear();
    driver->tap(coins->items().front()->buyButton());
    driver->stepFrames(5);
    // Asks the store's own list of calls, so a purchase would be noticed even if no window came of
    // it.
    EXPECT_TRUE(
        std::ranges::none_of(billing->calls, [](const std::string& c) { return c.starts_with("purchase"); }));
    snapshot("shop_coins_loading_640x960");

    // The prices come: the cover goes and every row shows its price.
    billing->detailsFail = false;
    // Sent while the panel is open: the same rows and the same panel object have to pick the
    // prices up, with no reopening of the tab.
    billing->loadDetails({"coins_1", "coins_2", "coins_3", "coins_4", "coins_5"});
    ASSERT_TRUE(stepUntil([] { return MobilePurchase::productsLoaded(); }, 30));
    EXPECT_FALSE(coins->cover());
    EXPECT_FALSE(driver->find("shop_coins_cover"));
    // The rows run from the largest pack down to the smallest, so the cheapest price is at the
    // back and the dearest at the front.
    EXPECT_EQ(coins->items().back()->priceField()->text(), "59,00 руб");
    EXPECT_EQ(coins->items().front()->priceField()->text(), "1 490,00 руб");

    // A tab name the shop does not have opens the coins tab, with a word in the log.
    closeWindows();
    // The earlier shop has to be gone by now, otherwise the tab seen below could be the one left
    // active before.
    shop = openShop({{"goto", "tabNowhere"}});
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->activeTab()->name(), ShopWindow::TAB_COINS);
    EXPECT_TRUE(logHas("[ShopWindow] gotoTab :: no tab tabNowhere"));
    // A coins tab filled after the prices came has no cover.
    EXPECT_FALSE(panel<ShopPanelCoins>(shop, ShopWindow::TAB_COINS)->cover());
    closeWindows();
    // The instance pointer is cleared with the window; later tests rely on that to tell that the
    // shop is really gone.
    EXPECT_FALSE(ShopWindow::instance());
}

TEST_F(ShopTest, CoinRowsShowTheirPacksAndReportEveryStoreOutcome) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 100}}));
    ShopWindow* shop = openShop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->activeTab()->name(), ShopWindow::TAB_COINS);
    auto* coins = panel<ShopPanelCoins>(shop, ShopWindow::TAB_COINS);
    ASSERT_TRUE(coins && !coins->cover());
    snapshot("shop_coins_640x960");

    struct Row {
        int pack, quantity, icon;
        const char* bonus;
    };
    // In the order of the screen, largest first. The icon number is one less than the pack's id:
    // pack 6 shows icon 5 and pack 2 shows icon 1. A null bonus means the row has no bonus field
    // at all, not an empty one.
    const Row rows[] = {{6, 500, 5, "+100 bonus"},
                        {5, 260, 4, "+20 bonus"},
                        {4, 110, 3, "+10 bonus"},
                        {3, 60, 2, nullptr},
                        {2, 30, 1, nullptr}};
    ASSERT_EQ(coins->items().size(), std::size(rows));
    // Starts below zero so that a first row at y 0 still passes; after that each row has to stand
    // lower than the one before it.
    float lastY = -1;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const ShopPanelCoinsItem* item = coins->items()[i];
        SCOPED_TRACE(rows[i].pack);
        EXPECT_EQ(item->pack().id, rows[i].pack);
        EXPECT_EQ(item->quantityField()->text(), std::to_string(rows[i].quantity));
        EXPECT_EQ(item->iconNumber(), rows[i].icon);
        EXPECT_TRUE(shows(item->icon(), "coins_icon_" + std::to_string(rows[i].icon)));
        if (rows[i].bonus) {
            ASSERT_TRUE(item->bonusField());
            EXPECT_EQ(item->bonusField()->text(), rows[i].bonus);
        } else {
            EXPECT_FALSE(item->bonusField());
        }
        EXPECT_GT(item->y(), lastY);
        lastY = item->y();
    }

    // The price as the store tells it, in its wider field, and as a pack may hold it.
    struct Price {
        const char* price;
        const char* currency;
        const char* shown;
        int width;
    };
    // A price without a currency gets " USD" and the wide field. An empty price stays empty,
    // without a currency, in the narrow one. "59,00 " already ends in a space, and the shown text
    // still has just one before the currency.
    const Price prices[] = {{"1,99", "", "1,99 USD", ShopPanelCoinsItem::PRICE_WIDTH_WITH_CURRENCY},
                            {"", "", "", ShopPanelCoinsItem::PRICE_WIDTH},
                            {"59,00 ", "руб", "59,00 руб", ShopPanelCoinsItem::PRICE_WIDTH_WITH_CURRENCY}};
    ShopPanelCoinsItem* bottom = coins->items().back();
    for (const Price& p : prices) {
        SCOPED_TRACE(p.shown);
        // Changes the pack in the catalogue; the row takes it over in updatePrice, which is why
        // both calls are needed before reading the field.
        StoreBuys::setPackPrice(2, p.price, p.currency);
        bottom->updatePrice();
        EXPECT_EQ(bottom->priceField()->text(), p.shown);
        EXPECT_FLOAT_EQ(bottom->priceField()->width(), float(p.width));
    }

    // Bought in the store: a notice for success and failure, none for a cancel.
    struct Outcome {
        FakeBilling::Outcome outcome;
        bool notice, result;
        int coins;
    };
    // The passes share one balance, so the order counts: the first adds 30 to the 100 coins, and
    // the failure and the cancel then have to leave it at 130.
    const Outcome outcomes[] = {{FakeBilling::Outcome::Ok, true, true, 130},
                                {FakeBilling::Outcome::Fail, true, false, 130},
                                {FakeBilling::Outcome::Cancel, false, false, 130}};
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(int(o.outcome));
        // Queued before the tap, so the store answers at once and no purchase is left open for the
        // next pass.
        billing->outcomes = {o.outcome};
        driver->tap(driver->find("shop_coins_buy_2"));
        driver->stepFrames(10);
        EXPECT_FALSE(billing->purchaseOpen());
        auto* notice = top<PurchaseResultWindow>();
        ASSERT_EQ(notice != nullptr, o.notice);
        EXPECT_EQ(Match3::user().coins(), o.coins);
        // After a cancel the shop itself is still the active window, so the cast gives null and
        // there is nothing to read or close.
        if (!notice) continue;
        EXPECT_EQ(notice->result(), o.result);
        EXPECT_EQ(notice->message()->text(),
                  Language::getString(o.result ? "purchase_window_ok" : "purchase_window_no"));
        driver->stepFrames(40);
        driver->tap(driver->find("purchase_result_ok"));
        ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<PurchaseResultWindow>(); }, 120));
        EXPECT_TRUE(ShopWindow::instance()) << "the shop stays open under the notice";
    }
    const auto played = [this](const std::string& name) {
        return std::ranges::count_if(fake->plays(), [&](const auto& p) { return p.name == name; });
    };
    // One opening for the success and one for the failure: the notice sounds the same for both,
    // and the cancelled purchase adds none.
    EXPECT_EQ(played("PurchaseGoodOpen1"), 2);
    EXPECT_GT(played("PurchaseResultClose1"), 0);
}

TEST_F(ShopTest, APurchaseAnsweredAfterTheShopClosedStillReportsItself) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 100}}));
    ASSERT_TRUE(openShop());
    // No outcome is queued, so the purchase stays open while the shop that started it goes away.
    driver->tap(driver->find("shop_coins_buy_3"));
    driver->stepFrames(5);
    ASSERT_TRUE(billing->purchaseOpen());
    closeWindows();
    EXPECT_FALSE(ShopWindow::instance());

    ASSERT_TRUE(billing->answerPurchase(FakeBilling::Outcome::Ok));
    auto* notice = awaitWindow<PurchaseResultWindow>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->result());
    // Pack 3 brings 60 coins, 100 + 60 = 160: the credit does not depend on the shop still being
    // there.
    EXPECT_EQ(Match3::user().coins(), 160);
    EXPECT_FALSE(notice->closeButton());
    snapshot("purchase_result_640x960");
}

// Level 6 opens the hamster (episode 2); the old man and the cat are still locked.
TEST_F(ShopTest, BoostersSellOnlyOpenedOnesAndBuyMissingCoinsFirst) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 12}, {"level", 6}, {"booster_1", 2}}));
    // A fixed draw of 0.99 puts the free booster on the third row; a real one would move it from
    // run to run. The scope keeps the script in force to the end of the test.
    platform::Random::Scope random{std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.99})};
    ShopWindow* shop = openShop({{"goto", "tabBoosters"}});
    ASSERT_TRUE(shop);
    auto* boosters = panel<ShopPanelBoosters>(shop, ShopWindow::TAB_BOOSTERS);
    ASSERT_TRUE(boosters);
    ASSERT_EQ(boosters->items().size(), 3u);
    snapshot("shop_boosters_640x960");

    const char* titles[] = {"Hamster booster", "Grandpa booster", "Cat booster"};
    // First index the booster, second the button from left to right in the row's list. The second
    // and third boosters cost the same, so the titles and ids are what tells a swap of those two
    // rows.
    const std::vector<std::vector<int>> prices = {{15, 25, 50}, {27, 45, 90}, {27, 45, 90}};
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        // Booster ids start at 1 and the rows at 0, hence the shift by one here and in the two
        // tables.
        const ShopPanelBoosterItem* row = boosters->items()[size_t(id - 1)];
        const bool open = id == 1;
        EXPECT_EQ(row->boosterId(), id);
        EXPECT_EQ(row->titleField()->text(), titles[id - 1]);
        EXPECT_EQ(row->opened(), open);
        EXPECT_TRUE(shows(row->frame()->picture(),
                          std::string(open ? "booster_" : "booster_grey_") + std::to_string(id)));
        EXPECT_EQ(row->hint, open ? "" : Language::getString("booster_locked"));
        ASSERT_EQ(row->buyButtons().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const BuyBoosterButton* buy = row->buyButtons()[i];
            EXPECT_EQ(buy->product().coins, prices[size_t(id - 1)][i]);
            EXPECT_EQ(buy->touchable(), open);
            EXPECT_EQ(buy->state() == BaseButton::State::Disabled, !open);
        }
        // The free booster fell on the last row.
        EXPECT_EQ(row->freeButton() != nullptr, id == 3);
    }
    // The two boosters saved before the boot, counted on the hamster's frame.
    EXPECT_EQ(boosters->items()[0]->frame()->counter()->text(), "2");

    // A locked pack sends nothing.
    AppLog::clear();
    driver->tap(boosters->items()[1]->buyButtons()[0]);
    driver->stepFrames(10);
    // The log was cleared just before the tap, so zero means that the tap itself sent nothing; the
    // missing message shows that the refusal is silent too.
    EXPECT_EQ(sent("payment/product"), 0);
    EXPECT_FALSE(top<MessageWindow>());

    // 12 coins for the 15-coin pack: the question, then the 30-coin pack from the store, then the
    // boosters without a second question.
    int questions = 0;
    // Counts each opening at which a message window is the active one, so a question that came and
    // went unseen is still caught. The subscription has to be kept in a variable to stay
    // connected, and being declared after the counter it ends before the counter does.
    const platform::Subscription asked =
        WindowHelper::dispetcher().add(WindowHelper::WINDOW_OPEN, [&questions](const std::string&) {
            questions += WindowHelper::getActiveWindow() && top<MessageWindow>() != nullptr;
        });
    // Queued ahead because the store is asked as soon as OK is tapped, with no further step at
    // which the test could answer.
    billing->outcomes = {FakeBilling::Outcome::Ok};
    driver->tap(driver->find("shop_booster_buy_3"));
    auto* question = awaitWindow<MessageWindow>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->message()->text(), Language::getString("msg_not_enough_coins"));
    ASSERT_NO_FATAL_FAILURE(tapOk());
    ASSERT_TRUE(awaitWindow<PurchaseResultWindow>());
    EXPECT_TRUE(top<PurchaseResultWindow>()->result());
    // The 30-coin pack, number 2 in the shop's rows, goes by the name coins_1 in the store. It has
    // to be bought once, not once more when the booster purchase resumes.
    EXPECT_EQ(std::ranges::count(billing->calls, std::string("purchase coins_1")), 1);
    // The single request is the boosters'; buying the coins in the store does not add one.
    EXPECT_EQ(sent("payment/product"), 1);
    // 12 + 30 - 15 leaves 27 coins, and the pack of three takes the boosters from 2 to 5. Both
    // hold only if the interrupted purchase was resumed exactly once.
    EXPECT_EQ(Match3::user().coins(), 12 + 30 - 15);
    EXPECT_EQ(Match3::user().boosterCount(1), 5);
    EXPECT_EQ(boosters->items()[0]->frame()->counter()->text(), "5");
    EXPECT_EQ(questions, 1);
}

TEST_F(ShopTest, TheFreeBoosterOfTheDayGoesForAnInvitation) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 100}}));
    struct Case {
        int bonusBooster;
        bool network;
        const char* label;
        bool touchable, greyed;
    };
    // With 1 the booster can be taken. With 0 and with 2 the button says to wait and ignores taps,
    // but only 0 greys it. The last case has the booster and no network: the button stays live,
    // because the tap then leads to the sign-in.
    const Case cases[] = {{1, true, "bonus_booster", true, false},
                          {0, true, "bonus_moves_wait", false, true},
                          {2, true, "bonus_moves_wait", false, false},
                          {1, false, "bonus_booster", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bonusBooster) + (c.network ? " signed in" : " no network"));
        // Set anew in each pass, since the network chosen by the pass before would otherwise still
        // hold.
        if (c.network)
            SNConnection::create(SNConnection::PLATFORM_FB);
        else
            SNConnection::logout();
        // This is the player in memory, changed before the shop opens so that the row is built
        // from it. The device's record keeps its own bonus_booster, set further down.
        Match3::user().loadFromObject({{"bonus_booster", c.bonusBooster}});
        // The draw puts the free booster on the first row, a locked booster's row.
        platform::Random::Scope random{std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.1})};
        ShopWindow* shop = openShop({{"goto", "tabBoosters"}});
        ASSERT_TRUE(shop);
        ShopPanelBoosterItem* row = panel<ShopPanelBoosters>(shop, ShopWindow::TAB_BOOSTERS)->items()[0];
        ASSERT_FALSE(row->opened());
        BaseButton* free = row->freeButton();
        ASSERT_TRUE(free);
        EXPECT_EQ(free->labelField()->text(), Language::getString(c.label));
        EXPECT_EQ(free->touchable(), c.touchable);
        EXPECT_EQ(free->state() == BaseButton::State::Disabled, c.greyed);
        if (!c.touchable) {
            closeWindows();
            continue;
        }
        // The device's free booster of the day is still to take.
        UserDB device = FakeServer::getUserDB();
        // In the device's record the field is a time in milliseconds, not a flag. Two days back,
        // 172,800,000 ms, makes a new free booster due.
        device.bonus_booster = UserDB::now() - 2 * 24 * 3600 * 1000LL;
        // The record above is a local copy, so the changed time reaches the device only through
        // this save.
        LocalConnection::saveData(LocalConnection::USER_DB, device.toObject());
        // Read in each pass rather than assumed, because boosters earned earlier in the test stay
        // with the player.
        const int before = Match3::user().boosterCount(1);
        AppLog::clear();
        driver->tap(driver->find("shop_booster_free"));
        driver->stepFrames(5);
        // Without a network the sign-in comes up in place of the picker, so there is no callback
        // to try and the pass ends here.
        if (!c.network) {
            EXPECT_TRUE(WindowHelper::isWndShown<SocialConnectWindow>());
            EXPECT_FALSE(WindowHelper::isWndShown<SendRequestFriendsWindow>());
            closeWindows();
            continue;
        }
        auto* picker = top<SendRequestFriendsWindow>();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->params().value<std::string>("title"), "enjoy_game_with_friends");
        EXPECT_EQ(picker->params().value<std::string>("requestType"), "invite");
        // The test takes the picker's part: it fetches the callback the row handed over and calls
        // it with made-up reports. The pointer leads into the picker's parameters and holds only
        // while the picker lives.
        const auto* onSent = picker->params().get<ShopPanelBoosterItem::OnSendRequest>("onOnSendRequest");
        ASSERT_TRUE(onSent && *onSent);
        EXPECT_EQ(sent("me/bonus_booster"), 0) << "nothing goes before the invitations";
        // A report without a list earns nothing; any list, an empty one too, says the invitations went
        // out (to friends who have no game ids yet).
        (*onSent)(json());
        driver->stepFrames(5);
        // A null report is told apart from an empty list: the first leaves the count at 0, the
        // second brings it to 1.
        EXPECT_EQ(sent("me/bonus_booster"), 0);
        (*onSent)(json::array());
        driver->stepFrames(5);
        EXPECT_EQ(sent("me/bonus_booster"), 1);
        // The row's booster came, and is counted already.
        EXPECT_EQ(Match3::user().boosterCount(1), before + 1);
        EXPECT_EQ(row->frame()->counter()->text(), std::to_string(before + 1));
        EXPECT_EQ(free->labelField()->text(), Language::getString("bonus_moves_wait"));
        EXPECT_FALSE(free->touchable());
        EXPECT_EQ(free->state(), BaseButton::State::Disabled);
        // The flag is back at 0, the state of the second case, which is why the button now has
        // that case's label, lock and grey look.
        EXPECT_EQ(Match3::user().bonusBooster(), 0);
        closeWindows();
    }

    // Invitations that go out after the shop has closed still earn the booster; the row that asked
    // is gone and is left alone.
    SNConnection::create(SNConnection::PLATFORM_FB);
    Match3::user().loadFromObject({{"bonus_booster", 1}});
    UserDB device = FakeServer::getUserDB();
    device.bonus_booster = UserDB::now() - 2 * 24 * 3600 * 1000LL;
    LocalConnection::saveData(LocalConnection::USER_DB, device.toObject());
    platform::Random::Scope random{std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.1})};
    ASSERT_TRUE(openShop({{"goto", "tabBoosters"}}));
    const int before = Match3::user().boosterCount(1);
    driver->tap(driver->find("shop_booster_free"));
    driver->stepFrames(5);
    auto* picker = top<SendRequestFriendsWindow>();
    ASSERT_TRUE(picker);
    // Copied out, unlike in the loop: the picker and its parameters are gone once the windows
    // close, and a pointer into them would be left hanging.
    const auto onSent = *picker->params().get<ShopPanelBoosterItem::OnSendRequest>("onOnSendRequest");
    closeWindows();
    // Makes sure the callback below really runs without its shop and not just under a closing one.
    ASSERT_FALSE(ShopWindow::instance());
    AppLog::clear();
    onSent(json::array({"17"}));
    driver->stepFrames(5);
    EXPECT_EQ(sent("me/bonus_booster"), 1);
    EXPECT_EQ(Match3::user().boosterCount(1), before + 1);
}

TEST_F(ShopTest, LivesSellUntilTheyAreFullInTheShopAndTheNoLivesWindow) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 100}, {"lives", {{"count", 4}, {"timer", 300}}}}));
    ASSERT_EQ(Match3::user().lifes(), 4);
    ShopWindow* shop = openShop({{"goto", "tabLifes"}});
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->title()->text(), "Lives");
    auto* lives = panel<ShopPanelLifes>(shop, ShopWindow::TAB_LIFES);
    // The lives tab is the one opened by name, so it is filled already and no tap on the tab is
    // needed.
    ASSERT_TRUE(lives && lives->isInited() && lives->inviteButton());
    ASSERT_EQ(lives->items().size(), 2u);
    EXPECT_EQ(lives->items()[0]->quantityField()->text(), "1x");
    EXPECT_FLOAT_EQ(lives->items()[0]->heart()->scaleX(), ShopPanelLifeItem::HEART_SCALE);
    EXPECT_EQ(lives->items()[1]->quantityField()->text(), "Full");
    EXPECT_FLOAT_EQ(lives->items()[1]->heart()->scaleX(), ShopPanelLifeItem::REFILL_HEART_SCALE);
    EXPECT_EQ(lives->items()[1]->buyButton()->price(), 25);
    snapshot("shop_lives_640x960");

    // With four lives each row sells: one life, or the refill that tops up to five.
    struct Buy {
        const char* button;
        int coins;
    };
    // Both are running totals: the coins carry over from one purchase to the next, and the log is
    // not cleared in between, so the expected number of requests grows by one each time.
    int coins = 100;
    long purchases = 0;
    for (const Buy& b : {Buy{"shop_lives_buy_2", 25}, Buy{"shop_lives_buy_1", 5}}) {
        SCOPED_TRACE(b.button);
        // Either purchase ends with five lives, so the next pass needs four again. The device's
        // record and the player in memory are separate copies, and both are set back.
        FakeServer::saveUserDB({{"lives", {{"count", 4}, {"timer", 300}}}});
        Match3::user().loadFromObject({{"lives", {{"count", 4}, {"timer", 300}}}});
        ASSERT_EQ(Match3::user().lifes(), 4);
        driver->tap(driver->find(b.button));
        auto* notice = awaitWindow<PurchaseResultWindow>();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->result());
        // 100 - 25 = 75 after the refill, then 75 - 5 = 70 after the single life. Starting from
        // four lives, both lead to five.
        coins -= b.coins;
        EXPECT_EQ(Match3::user().lifes(), 5);
        EXPECT_EQ(Match3::user().coins(), coins);
        EXPECT_EQ(sent("payment/product"), ++purchases);
        driver->tap(driver->find("purchase_result_ok"));
        ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<PurchaseResultWindow>(); }, 120));
    }

    // With five, every lives button only says so.
    for (const char* button : {"shop_lives_buy_1", "shop_lives_buy_2"}) {
        SCOPED_TRACE(button);
        driver->tap(driver->find(button));
        auto* message = awaitWindow<MessageWindow>();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->message()->text(), Language::getString("max_lifes"));
        // A plain statement with OK alone: there is nothing to confirm when no more lives can be
        // had.
        EXPECT_FALSE(message->cancelButton());
        ASSERT_NO_FATAL_FAILURE(tapOk());
        ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<MessageWindow>(); }, 120));
    }
    closeWindows();
    // Opened by hand although the lives are full, a state in which play would not lead here, to
    // see that its buy button refuses in the same way as the shop's rows.
    WindowHelper::show<NoLifesWindow>();
    auto* noLives = awaitWindow<NoLifesWindow>();
    ASSERT_TRUE(noLives);
    driver->tap(noLives->buyButton());
    auto* message = awaitWindow<MessageWindow>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->message()->text(), Language::getString("max_lifes"));
    // Neither total has moved since the two purchases: three refused taps sent no request and cost
    // no coins.
    EXPECT_EQ(sent("payment/product"), purchases);
    EXPECT_EQ(Match3::user().coins(), coins);
    closeWindows();

    // Without a network the invitation button leads to the sign-in.
    shop = openShop({{"goto", "tabLifes"}});
    ASSERT_TRUE(shop);
    driver->tap(driver->find("shop_lives_invite"));
    driver->stepFrames(5);
    EXPECT_TRUE(WindowHelper::isWndShown<SocialConnectWindow>());
}

TEST_F(ShopTest, TheNoLivesWindowCountsDownAndHandsOverWhenClosedAfterAWin) {
    // No lives, so the countdown runs, and 10 coins, fewer than the 25 the refill costs, so that
    // buying has to ask first.
    ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 10}, {"lives", {{"count", 0}, {"timer", 125}}}}, 960, 640));
    ASSERT_EQ(Match3::user().lifes(), 0);
    ASSERT_GT(Match3::user().recoveryLifeTime(), 0);
    WindowHelper::show<NoLifesWindow>({{"afterComplete", true}});
    // Taken at once and not through awaitWindow, whose extra frames would hide a time field that
    // is filled only by the first tick.
    auto* window = top<NoLifesWindow>();
    ASSERT_TRUE(window);
    // From its first frame the window tells the time the lobby's tab tells.
    ASSERT_GT(Match3::user().recoveryTimeLeft(), 0);
    EXPECT_EQ(window->timeField()->text(), StringHelper::convertToHHMMSS(Match3::user().recoveryTimeLeft()));
    EXPECT_TRUE(std::ranges::any_of(fake->plays(), [](const auto& p) { return p.name == "NoLifesPopUp1"; }));
    ASSERT_TRUE(window->buyButton());
    EXPECT_EQ(window->buyButton()->price(), 25);
    EXPECT_EQ(window->title()->text(), "Out of lives");
    // Stays at -1 until a tick arrives, so the check below also fails when the countdown never
    // fires.
    int left = -1;
    const platform::Subscription ticks =
        User::dispatcher().add(UserEvent::RECOVERY_TIMER_UPDATE,
                               [&left](const UserEvent& e) { left = e.params().value("currentTime", -1); });
    driver->stepMs(1000);
    ASSERT_GT(left, 0);
    // Compared with the value of the last tick rather than a fixed time, so the test does not
    // depend on how many ticks fall into the second.
    EXPECT_EQ(window->timeField()->text(), StringHelper::convertToHHMMSS(left));
    snapshot("no_lives_960x640");

    // Too few coins for the refill, and no: nothing is bought and the window stays.
    driver->tap(window->buyButton());
    auto* question = awaitWindow<MessageWindow>();
    ASSERT_TRUE(question);
    driver->tap(question->cancelButton());
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<MessageWindow>(); }, 120));
    EXPECT_TRUE(WindowHelper::isWndShown<NoLifesWindow>());

    // "ask_friends" opens the invitation picker even without a network.
    driver->tap(window->askButton());
    driver->stepFrames(5);
    auto* picker = top<SendRequestFriendsWindow>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->params().value<std::string>("requestType"), "invite");
    // Closed through its own handler; the no-lives window under it has to survive this, since the
    // test goes on with its close button.
    picker->onCloseClick();
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<SendRequestFriendsWindow>(); }, 120));

    AppLog::clear();
    driver->tap(window->closeButton());
    // The second tap meets a window that is already closing. The hand-over may still be logged
    // only once.
    driver->tap(window->closeButton());
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<NoLifesWindow>(); }, 120));
    EXPECT_EQ(logged(ActionWindow::CHECK_LOG), 1);
    // Gone, the window no longer follows the countdown.
    driver->stepMs(2000);

    // Without the flag, closing hands over nothing.
    WindowHelper::show<NoLifesWindow>();
    ASSERT_TRUE(awaitWindow<NoLifesWindow>());
    // Cleared again so that the hand-over logged by the first window is not counted against this
    // one.
    AppLog::clear();
    driver->tap(top<NoLifesWindow>()->closeButton());
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<NoLifesWindow>(); }, 120));
    EXPECT_EQ(logged(ActionWindow::CHECK_LOG), 0);
}

TEST_F(ShopTest, ACatalogueWithoutLivesLeavesTheNoLivesWindowWithoutABuyButton) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 100}}));
    // A copy of the bundled catalogue. The reference taken next points into this copy, so erasing
    // through it changes what is handed to updateStore, not the settings.
    json store = LocalSettings::store();
    json& products = store["products"];
    products.erase(std::remove_if(products.begin(), products.end(),
                                  [](const json& p) { return p.value("type", "") == "lives"; }),
                   products.end());
    // Has to come before the window is shown, which looks for its product in the catalogue while
    // it is being built.
    StoreBuys::updateStore(store);
    AppLog::clear();
    WindowHelper::show<NoLifesWindow>();
    auto* window = awaitWindow<NoLifesWindow>();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->buyButton());
    // The window still opens and keeps its other way to lives, asking friends.
    EXPECT_TRUE(window->askButton());
    EXPECT_TRUE(logHas("[NoLifesWindow] the store sells no lives"));
}

// The whole way from no life to a level: Play Now gives way to the no-lives window, the refill is
// bought for coins and closes it, and Play Now then starts the level.
TEST_F(ShopTest, WithoutLivesPlayLeadsThroughARefillToTheLevel) {
    ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 30}, {"lives", {{"count", 0}, {"timer", 900}}}}));
    ASSERT_EQ(Match3::user().lifes(), 0);
    driver->tap(Lobby::instance()->playButton());
    auto* window = awaitWindow<NoLifesWindow>();
    ASSERT_TRUE(window);
    snapshot("no_lives_640x960");
    driver->tap(window->buyButton());
    // Nobody closes the window here: a successful refill does it. The next line shows the other
    // difference from the shop, where the same purchase brings up a notice.
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<NoLifesWindow>(); }, 200));
    EXPECT_FALSE(WindowHelper::isWndShown<PurchaseResultWindow>());
    EXPECT_EQ(Match3::user().lifes(), 5);
    // 30 - 25 for the refill.
    EXPECT_EQ(Match3::user().coins(), 5);

    driver->tap(Lobby::instance()->playButton());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenGame() && MainGame::instance(); }, 600))
        << AppLog::text();
    // Starting the level costs one of the five lives just bought.
    EXPECT_EQ(Match3::user().lifes(), 4);
}

TEST_F(ShopTest, EveryTabWide) {
    // The wide screen is only 640 high, so this is where a tall body would run over the edge.
    ASSERT_NO_FATAL_FAILURE(bootWith({{"coins", 100}, {"level", 16}}, 960, 640));
    ShopWindow* shop = openShop();
    ASSERT_TRUE(shop);
    for (const char* tab : {ShopWindow::TAB_COINS, ShopWindow::TAB_BOOSTERS, ShopWindow::TAB_LIFES}) {
        driver->tap(driver->find(tab));
        driver->stepFrames(2);
        EXPECT_EQ(shop->activeTab()->name(), tab);
        // The body stays on the screen.
        const platform::Rect body = shop->res()->bounds(&driver->stage());
        // Measured in the stage's coordinates, so the body's scale and position are both included.
        EXPECT_GE(body.y, 0);
        EXPECT_LE(body.y + body.height, 640);
        snapshot(std::string("shop_") + tab + "_960x640");
    }
    closeWindows();

    // In Russian every text of every tab is translated, none a bare key.
    Language::setNewLanguage(Language::LANG_RU);
    // The atlases follow the language separately from the texts. Both are switched while no window
    // is open, so the shop below is built entirely in Russian.
    Atlases::updateLanguage();
    shop = openShop({{"goto", "tabBoosters"}});
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->title()->text(), Language::getString("shop_panel_boosters"));
    snapshot("shop_tabBoosters_ru_960x640");
    // A panel has no texts until its tab is opened, so each remaining tab is visited once;
    // otherwise the search below would pass over them.
    for (const char* tab : {ShopWindow::TAB_COINS, ShopWindow::TAB_LIFES}) driver->tap(driver->find(tab));
    WindowHelper::show<NoLifesWindow>();
    ASSERT_TRUE(awaitWindow<NoLifesWindow>());
    snapshot("no_lives_ru_960x640");
    std::vector<std::string> texts;
    // The shop is still open under the no-lives window, so its pointer holds and one list takes
    // the texts of both.
    textsUnder(shop, texts);
    textsUnder(top<NoLifesWindow>(), texts);
    // Guards the loop below, which would pass without checking anything if the walk had found no
    // texts.
    EXPECT_GT(texts.size(), 30u);
    for (const std::string& text : texts) EXPECT_EQ(text.find('{'), std::string::npos) << text;
    closeWindows();
    // Shown directly with a failed result, since only its place on the low screen matters here and
    // no purchase is needed.
    PurchaseResultWindow::show(false);
    auto* notice = awaitWindow<PurchaseResultWindow>();
    ASSERT_TRUE(notice);
    const platform::Rect body = notice->res()->bounds(&driver->stage());
    EXPECT_GE(body.y, 0) << "the avatar stays on the screen";
    EXPECT_LE(body.y + body.height, 640);
    snapshot("purchase_result_960x640");
}

}  // namespace
