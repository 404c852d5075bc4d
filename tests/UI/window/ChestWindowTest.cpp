#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "UI/Lobby.h"
#include "UI/animations/StarSparkle.h"
#include "UI/elements/BaseCheckBox.h"
#include "UI/elements/CheckButton.h"
#include "UI/elements/ChestButton.h"
#include "UI/elements/ChestWindowButton.h"
#include "UI/elements/ChestWindowDailyBtn.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/window/ChestWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "logicGame/view/animations/PopupScore.h"
#include "net/ServerCommands.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "support/DeviceDays.h"
#include "support/LevelFixture.h"

namespace {

using json = nlohmann::json;

// The daily chest opened from the lobby of the whole game on the data pack, against the device's
// game server, with the device clock in the test's hands: the record is made on 14 May at noon, and
// each test says which day it is when the game signs in.
class ChestWindowTest : public LevelFixture {
  protected:
    static constexpr int64_t DAY = 24 * 3600 * 1000LL;

    void SetUp() override {
        LevelFixture::SetUp();
        if (IsSkipped()) return;
        now = noonOf(14);
        UserDB::setClock([this] { return now; });
    }
    void TearDown() override {
        ServerCommands::install(nullptr);
        LevelFixture::TearDown();
        UserDB::setClock(nullptr);
    }

    // The device's record says the chest was last taken on the 14th with that day of the chain next;
    // the game signs in on the given day.
    void bootOn(int mayDay, int chainDay, int width = 640, int height = 960) {
        FakeServer::saveUserDB({{"coins", 40}});
        UserDB r = FakeServer::getUserDB();
        r.bonus = noonOf(14);
        r.bonus_day = chainDay;
        LocalConnection::saveData(LocalConnection::USER_DB, r.toObject());
        now = noonOf(mayDay);
        ASSERT_NO_FATAL_FAILURE(boot(width, height));
        ASSERT_TRUE(Lobby::instance());
    }
    // Back to the title menu and in again, as the player does on another day.
    void signInAgain() {
        driver->back();
        ASSERT_TRUE(reachMenu());
        driver->stepFrames(60);
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 600)) << AppLog::text();
        driver->stepFrames(120);
    }
    // Opens the window by the lobby's chest button and waits until it has dropped in.
    ChestWindow* openChest() {
        driver->tap(Lobby::instance()->btnChest());
        if (!stepUntil([] { return top<ChestWindow>() != nullptr; }, 60)) return nullptr;
        driver->stepFrames(40);
        return top<ChestWindow>();
    }
    template <class W>
    static W* top() {
        return dynamic_cast<W*>(WindowHelper::getActiveWindow());
    }
    void closeAll() {
        WindowHelper::closeAll();
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 200));
    }
    static long sent(const std::string& cmd) {
        return std::ranges::count(logLines(), "FakeServer callMethod " + cmd);
    }
    // Whether the sound was played, since the play of that index.
    bool played(const std::string& sound, size_t since = 0) const {
        const auto& plays = fake->plays();
        return std::any_of(plays.begin() + long(std::min(since, plays.size())), plays.end(),
                           [&](const auto& p) { return p.name == sound; });
    }
    void snapshot(const std::string& name) {
        EXPECT_TRUE(driver->snapshot((shots() / (name + ".png")).string()));
    }
    static bool isGreen(CheckButton* b) {
        const platform::Texture green =
            Atlases::getTexture(CheckButton::markTexture(CheckButton::TYPE_GREEN));
        return b && b->typeImg() && b->typeImg()->texture().sameBase(green) &&
               b->typeImg()->texture().region().x == green.region().x &&
               b->typeImg()->texture().region().y == green.region().y;
    }
    // Unticks the invite box and takes the chosen chest.
    void takeWithoutInvite(ChestWindow* w) {
        driver->tap(w->inviteBox());
        ASSERT_FALSE(w->inviteBox()->checked());
        driver->tap(w->getButton());
    }
    static std::vector<int> openedPrizes(ChestWindow* w) {
        std::vector<int> prizes;
        for (ChestWindowButton* c : w->chests()) prizes.push_back(c->opened() ? c->prize() : -1);
        return prizes;
    }

    int64_t now = 0;
};

// What the window shows for the day of the chain that waits: nothing to take, a day in the streak, a
// completed streak.
TEST_F(ChestWindowTest, TheWindowFollowsTheStreakDay) {
    struct Case {
        int signInDay, chainDay;  // the 14th: taken today
        int bonusReady;
        int width, height;
    } const cases[] = {
        {14, 3, 0, 640, 960},
        {15, 3, 3, 640, 960},
        {15, 3, 3, 960, 640},
        {15, 6, 6, 960, 640},
    };
    for (const Case& c : cases) {
        const std::string name = "chest_ready_" + std::to_string(c.bonusReady) + "_" +
                                 std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name);
        if (game) {
            game.reset();
            driver.reset();
            resetAll();
            UserDB::setClock([this] { return now; });
        }
        ASSERT_NO_FATAL_FAILURE(bootOn(c.signInDay, c.chainDay, c.width, c.height));
        ASSERT_EQ(Match3::user().bonusReady(), c.bonusReady);
        const size_t plays = fake->plays().size();
        ChestWindow* w = openChest();
        ASSERT_TRUE(w);
        const bool ready = c.bonusReady != 0;
        EXPECT_TRUE(played(ready && c.bonusReady < 6 ? "LoteryPopUp2" : "PopUpOpen1", plays));
        EXPECT_FALSE(played(ready && c.bonusReady < 6 ? "PopUpOpen1" : "LoteryPopUp2", plays));

        // The chests: the middle one chosen unless there is nothing to take.
        ASSERT_EQ(w->chests().size(), 3u);
        EXPECT_EQ(w->chosen(), ready ? w->chests()[1] : nullptr);
        for (ChestWindowButton* chest : w->chests()) {
            EXPECT_FALSE(chest->opened());
            EXPECT_EQ(chest->halo() && chest->halo()->visible(), chest == w->chosen()) << chest->name();
        }

        // The day row and the text under the chests.
        EXPECT_EQ(w->streakText()->text(),
                  Language::getString(c.bonusReady < 6 ? "choose_1_chest" : "daily_complete"));
        ASSERT_EQ(w->dayButtons().size(), c.bonusReady < 6 ? 5u : 0u);
        for (ChestWindowDailyBtn* day : w->dayButtons()) {
            const int number = day->day() + 1;
            SCOPED_TRACE("day " + std::to_string(number));
            EXPECT_EQ(day->labelField()->text(),
                      std::to_string(ChestWindow::DAILY_CONFIG[size_t(day->day())]));
            EXPECT_EQ(day->hint, "Day " + std::to_string(number));
            EXPECT_EQ(day->complete(), number < c.bonusReady);
            EXPECT_EQ(day->isCurrent(), number == c.bonusReady);
            EXPECT_EQ(day->checkButton()->visible(), number <= c.bonusReady);
            EXPECT_EQ(isGreen(day->checkButton()), number < c.bonusReady);
            EXPECT_FLOAT_EQ(day->alpha(), number > c.bonusReady ? 0.5f : 1.f);
            EXPECT_EQ(day->touchable(), ready && number >= c.bonusReady);
        }

        // Get and the invite box.
        EXPECT_EQ(w->getButton()->labelField()->text(),
                  Language::getString(ready ? "get_bonus" : "wait_day"));
        EXPECT_EQ(w->getButton()->touchable(), ready);
        EXPECT_EQ(w->getButton()->state() == BaseButton::State::Disabled, !ready);
        EXPECT_TRUE(w->inviteBox()->checked());
        EXPECT_EQ(w->inviteBox()->touchable(), ready);
        EXPECT_FLOAT_EQ(w->inviteBox()->alpha(), ready ? 1.f : 0.5f);
        EXPECT_EQ(w->inviteBox()->labelField()->text(), "Invite friends: +1 coin for each");
        snapshot(name);

        // A tap on a chest chooses it, unless there is nothing to take.
        driver->tap(w->chests()[0]);
        driver->stepFrames(2);
        EXPECT_TRUE(played(ChestWindowButton::CLICK_SOUND));
        EXPECT_EQ(w->chosen(), ready ? w->chests()[0] : nullptr);
        EXPECT_EQ(w->chests()[0]->halo() && w->chests()[0]->halo()->visible(), ready);
        EXPECT_FALSE(w->chests()[1]->halo() && w->chests()[1]->halo()->visible());
        if (ready) {
            driver->tap(w->chests()[1]);
            driver->stepFrames(2);
            EXPECT_EQ(w->chosen(), w->chests()[1]);
            EXPECT_FALSE(w->chests()[0]->halo()->visible());
        }
        EXPECT_EQ(sent("me/bonus"), 0);
        closeAll();
    }
}

TEST_F(ChestWindowTest, TheCurrentDaySparklesAgainAfterEachRest) {
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 2));
    ChestWindow* w = openChest();
    ASSERT_TRUE(w);
    StarSparkle* sparkle = w->dayButtons()[1]->sparkle();
    ASSERT_TRUE(sparkle);
    auto* star = dynamic_cast<platform::Image*>(sparkle->childAt(0));
    ASSERT_TRUE(star);
    // One flare is 2 s and the rest 2 s: six seconds show a flare, a rest and a flare again.
    std::vector<float> scales;
    for (int i = 0; i < 12; ++i) {
        driver->stepMs(500);
        scales.push_back(star->scaleX());
    }
    const auto flaring = [](float s) { return s > 0.05f; };
    const auto rest = std::ranges::find(scales, 0.f);
    ASSERT_NE(rest, scales.end());
    EXPECT_TRUE(std::any_of(scales.begin(), rest, flaring));
    EXPECT_TRUE(std::any_of(rest, scales.end(), flaring));
    EXPECT_LE(*std::ranges::max_element(scales), StarSparkle::PEAK_SCALE + 1e-4f);
}

TEST_F(ChestWindowTest, TakingTheChestGrantsTheAnswerAndOpensTheOthersInTurn) {
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 1));
    ChestWindow* w = openChest();
    ASSERT_TRUE(w);
    const int before = Match3::user().coins();
    // The local server draws the chosen chest's 3; the reveal gives 50 to the second of the others
    // and then 10 (the third of 1, 5, 10, 20) to the first.
    auto script = std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.5, 0.7, 0.6});
    platform::Random::Scope random(script);
    driver->tap(w->chests()[0]);
    ASSERT_NO_FATAL_FAILURE(takeWithoutInvite(w));
    ASSERT_EQ(sent("me/bonus"), 1);
    EXPECT_FALSE(WindowHelper::isWndShown<SendRequestFriendsWindow>());

    // At once: the chosen chest is open with its prize, the day's and the prize's popups come up, and
    // the counter shows the new balance while the coins are still on their way.
    EXPECT_EQ(openedPrizes(w), (std::vector<int>{3, -1, -1}));
    EXPECT_TRUE(w->chests()[0]->mine());
    EXPECT_TRUE(w->chests()[0]->openedHalo());
    EXPECT_TRUE(played(ChestWindowButton::MINE_SOUND));
    std::vector<std::string> amounts;
    for (PopupScore* p : w->popups()) amounts.push_back(p->textField()->text());
    EXPECT_EQ(amounts, (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(Match3::user().coins(), before + 6);
    EXPECT_EQ(Lobby::instance()->moneyPanel()->coinsField()->text(), std::to_string(before + 6));
    ASSERT_EQ(w->flyingCoins().size(), 2u);
    // The streak is taken: every day faded and still, Get waits for tomorrow, the box is faded.
    ASSERT_EQ(w->dayButtons().size(), 5u);
    for (ChestWindowDailyBtn* day : w->dayButtons()) {
        EXPECT_FALSE(day->isCurrent());
        EXPECT_FLOAT_EQ(day->alpha(), 0.5f);
        EXPECT_FALSE(day->touchable());
    }
    EXPECT_EQ(w->getButton()->labelField()->text(), Language::getString("wait_day"));
    EXPECT_FALSE(w->getButton()->touchable());
    EXPECT_FALSE(w->inviteBox()->touchable());
    EXPECT_FLOAT_EQ(w->inviteBox()->alpha(), 0.5f);
    EXPECT_EQ(Match3::user().bonusReady(), 0);

    // The coins land on the counter after a second.
    const platform::Rect counter = Lobby::instance()->moneyPanel()->bounds(&driver->stage());
    driver->stepMs(950);
    ASSERT_EQ(w->flyingCoins().size(), 2u);
    for (platform::Image* coin : w->flyingCoins()) {
        const platform::Rect r = coin->bounds(&driver->stage());
        EXPECT_TRUE(counter.intersection(r).width > 0) << r.x << "," << r.y;
    }
    driver->stepMs(100);
    EXPECT_TRUE(w->flyingCoins().empty());

    // The others open at 2 s and 3 s.
    driver->stepMs(900);
    EXPECT_EQ(openedPrizes(w), (std::vector<int>{3, -1, -1}));
    driver->stepMs(100);
    EXPECT_EQ(openedPrizes(w), (std::vector<int>{3, -1, 50}));
    driver->stepMs(900);
    EXPECT_EQ(openedPrizes(w), (std::vector<int>{3, -1, 50}));
    driver->stepMs(100);
    EXPECT_EQ(openedPrizes(w), (std::vector<int>{3, 10, 50}));
    EXPECT_FALSE(w->chests()[1]->mine());
    EXPECT_FALSE(w->chests()[1]->openedHalo());
    EXPECT_EQ(script->remaining(), 0u);
    EXPECT_FALSE(script->exhausted());
    driver->stepMs(2000);
    snapshot("chest_revealed_640x960");
    EXPECT_EQ(Match3::user().coins(), before + 6) << "the reveal grants nothing";

    // Chests are not chosen any more, nor taken again.
    driver->tap(w->chests()[1]);
    driver->tap(w->getButton());
    driver->stepFrames(5);
    EXPECT_EQ(w->chosen(), w->chests()[0]);
    EXPECT_EQ(sent("me/bonus"), 1);
}

// The reveal leaves the player's own prize out of the other chests, and the mega prize goes to one of
// them unless it was the player's.
TEST_F(ChestWindowTest, TheOtherChestsNeverShowThePlayersPrize) {
    struct Case {
        double server;  // the local server's draw of the chosen chest's prize
        std::vector<double> reveal;
        int mine;
        std::vector<int> shown;  // the three chests after the reveal; the middle one is the player's
    } const cases[] = {
        {0.01, {0.0, 0.99}, 50, {1, 50, 20}},  // the mega prize was the player's: two of 1..20
        {0.01, {0.5, 0.5}, 50, {5, 50, 10}},    {0.5, {0.0, 0.0}, 3, {50, 3, 1}},  // 3 is not drawn again
        {0.5, {0.99, 0.3}, 3, {5, 3, 50}},      {0.9, {0.0, 0.0}, 1, {50, 1, 3}},
        {0.05, {0.99, 0.99}, 20, {10, 20, 50}}, {0.15, {0.5, 0.8}, 10, {20, 10, 50}},
        {0.25, {0.0, 0.4}, 5, {50, 5, 3}},
    };
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE("player's " + std::to_string(c.mine));
        // A new day, and the game knows it.
        now += DAY;
        Match3::user().loadFromObject({{"bonus_day", 1}});
        ChestWindow* w = openChest();
        ASSERT_TRUE(w);
        std::vector<double> draws{c.server};
        draws.insert(draws.end(), c.reveal.begin(), c.reveal.end());
        auto script = std::make_shared<platform::ScriptedRandom>(draws);
        platform::Random::Scope random(script);
        ASSERT_NO_FATAL_FAILURE(takeWithoutInvite(w));
        driver->stepMs(3100);
        EXPECT_EQ(openedPrizes(w), c.shown);
        EXPECT_EQ(script->remaining(), 0u);
        EXPECT_FALSE(script->exhausted());
        closeAll();
    }
}

// The answer's `bonus` names the player's prize only when it is one of the prizes.
TEST_F(ChestWindowTest, ThePlayersPrizeComesFromBonusOnlyWhenItIsAPrize) {
    struct Case {
        json answer;
        int prize;
    } const cases[] = {
        {{{"random_bonus", 3}}, 3},  // the local server's answer
        {{{"random_bonus", 3}, {"bonus", 50}}, 50},
        {{{"random_bonus", 3}, {"bonus", 7}}, 3},
        {{{"random_bonus", 3}, {"bonus", 1715680800000LL}}, 3},  // a date
        {{{"random_bonus", 3}, {"bonus", "50"}}, 3},
        {json::object(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ChestWindow::playersPrize(c.answer), c.prize) << c.answer;
}

TEST_F(ChestWindowTest, TheInvitePickerComesBeforeTheRequest) {
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 1));
    ChestWindow* w = openChest();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->inviteBox()->checked());
    driver->tap(w->getButton());
    driver->stepFrames(40);
    auto* picker = top<SendRequestFriendsWindow>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->params().value<std::string>("title"), "enjoy_game_with_friends");
    EXPECT_EQ(picker->params().value<std::string>("requestType"), "invite");
    EXPECT_TRUE(picker->params().has("users"));
    EXPECT_EQ(sent("me/bonus"), 0);

    // Closed without sending: no request, and the chest can still be taken.
    driver->tap(picker->closeButton());
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<SendRequestFriendsWindow>(); }, 120));
    EXPECT_EQ(sent("me/bonus"), 0);
    EXPECT_TRUE(w->getButton()->touchable());
    EXPECT_FALSE(w->chosen()->opened());

    // Sent: the invitation's bonus comes with the rest.
    driver->tap(w->getButton());
    driver->stepFrames(40);
    picker = top<SendRequestFriendsWindow>();
    ASSERT_TRUE(picker);
    const auto onSent = *picker->params().get<SendRequestFriendsWindow::OnSendRequest>("onOnSendRequest");
    const int before = Match3::user().coins();
    auto script = std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.9, 0.5, 0.5});
    platform::Random::Scope random(script);
    onSent(json::array());  // friends without game ids yet count too
    EXPECT_EQ(sent("me/bonus"), 1);
    EXPECT_TRUE(logHas("\"invite_bonus\":5"));
    std::vector<std::string> amounts;
    for (PopupScore* p : w->popups()) amounts.push_back(p->textField()->text());
    EXPECT_EQ(amounts, (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_EQ(Match3::user().coins(), before + 9);
    // A second report of the same picker asks for nothing more.
    onSent(json::array({"17"}));
    EXPECT_EQ(sent("me/bonus"), 1);
}

// A client that cannot get the bonus: the player is told, and the window stays as it was.
struct FailingBonus : ServerCommands {
    std::shared_ptr<ServerCommands> inner;
    int failed = 0;
    void callMethod(const std::string& cmd, json params, OnOk onOk, OnFail onFail, bool blockScreen,
                    bool addToken, bool logging) override {
        if (cmd == Connection::CMD_BONUS) {
            ++failed;
            if (onFail) onFail();
            return;
        }
        inner->callMethod(cmd, std::move(params), std::move(onOk), std::move(onFail), blockScreen, addToken,
                          logging);
    }
};

TEST_F(ChestWindowTest, AFailedRequestLeavesTheChestClosed) {
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 2));
    ChestWindow* w = openChest();
    ASSERT_TRUE(w);
    auto failing = std::make_shared<FailingBonus>();
    failing->inner = ServerCommands::current();
    ServerCommands::install(failing);
    ASSERT_NO_FATAL_FAILURE(takeWithoutInvite(w));
    ASSERT_EQ(failing->failed, 1);
    ASSERT_TRUE(stepUntil([] { return top<MessageWindow>() != nullptr; }, 60));
    driver->stepFrames(40);
    EXPECT_EQ(top<MessageWindow>()->message()->text(), "The bonus is not available. Please try again later.");
    for (ChestWindowButton* chest : w->chests()) EXPECT_FALSE(chest->opened());
    EXPECT_EQ(w->chosen(), w->chests()[1]);
    EXPECT_TRUE(w->popups().empty());
    EXPECT_TRUE(w->getButton()->touchable());
    EXPECT_EQ(w->getButton()->labelField()->text(), Language::getString("get_bonus"));
    ASSERT_EQ(w->dayButtons().size(), 5u);
    EXPECT_TRUE(w->dayButtons()[1]->isCurrent());
    EXPECT_EQ(Match3::user().bonusReady(), 2);

    // Once the client can, the same window takes the chest.
    driver->tap(top<MessageWindow>()->okButton());
    ASSERT_TRUE(stepUntil([] { return top<ChestWindow>() != nullptr; }, 60));
    ServerCommands::install(failing->inner);
    driver->tap(w->getButton());
    EXPECT_TRUE(w->chosen()->opened());
    EXPECT_EQ(Match3::user().bonusReady(), 0);
}

// A game server that answers "me/bonus" with what the test gives, merged into the player as the
// client merges it.
struct GivenBonus : ServerCommands {
    std::shared_ptr<ServerCommands> inner;
    json answer;
    void callMethod(const std::string& cmd, json params, OnOk onOk, OnFail onFail, bool blockScreen,
                    bool addToken, bool logging) override {
        if (cmd != Connection::CMD_BONUS)
            return inner->callMethod(cmd, std::move(params), std::move(onOk), std::move(onFail), blockScreen,
                                     addToken, logging);
        if (const auto user = answer.find("user"); user != answer.end()) Match3::user().loadFromObject(*user);
        if (onOk) onOk(answer);
    }
};

// An answer shows only what it grants: missing or odd amounts are none, and without the lobby's coin
// counter the popups stand alone.
TEST_F(ChestWindowTest, TheWindowShowsWhatTheAnswerGrants) {
    struct Case {
        json answer;
        bool counter;
        int mine;
        std::vector<std::string> popups;
        size_t coins;
    } const cases[] = {
        {json::parse(R"({"user":{"bonus_day":0}})"), true, 0, {}, 0},
        {json::parse(R"({"random_bonus":5,"day_bonus":"many","invite_bonus":-3,"user":{"bonus_day":0}})"),
         true,
         5,
         {"5"},
         1},
        {json::parse(
             R"({"random_bonus":20,"day_bonus":10,"invite_bonus":5,"bonus":20,"user":{"bonus_day":0}})"),
         true,
         20,
         {"20", "10", "5"},
         3},
        {json::parse(R"({"random_bonus":3,"day_bonus":5,"user":{"bonus_day":0}})"), false, 3, {"3", "5"}, 0},
    };
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 1));
    auto given = std::make_shared<GivenBonus>();
    given->inner = ServerCommands::current();
    ServerCommands::install(given);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        given->answer = c.answer;
        Match3::user().loadFromObject({{"bonus_day", 2}});
        if (!c.counter) LobbyMoneyPanel::reset();  // as when the lobby is gone
        ChestWindow* w = openChest();
        ASSERT_TRUE(w);
        auto script = std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.99, 0.99});
        platform::Random::Scope random(script);
        ASSERT_NO_FATAL_FAILURE(takeWithoutInvite(w));
        EXPECT_EQ(openedPrizes(w), (std::vector<int>{-1, c.mine, -1}));
        std::vector<std::string> amounts;
        for (PopupScore* p : w->popups()) amounts.push_back(p->textField()->text());
        EXPECT_EQ(amounts, c.popups);
        EXPECT_EQ(w->flyingCoins().size(), c.coins);
        // The reveal still leaves the player's prize out.
        driver->stepMs(3100);
        const std::vector<int> shown = openedPrizes(w);
        EXPECT_EQ(std::ranges::count(shown, 50), c.mine == 50 ? 0 : 1);
        EXPECT_EQ(std::ranges::count(shown, c.mine), 1);
        EXPECT_EQ(std::ranges::count(shown, -1), 0);
        EXPECT_EQ(script->remaining(), 0u);
        closeAll();
    }
}

TEST_F(ChestWindowTest, ReadsInRussian) {
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 4));
    Language::setNewLanguage(Language::LANG_RU);
    Atlases::updateLanguage();
    ChestWindow* w = openChest();
    ASSERT_TRUE(w);
    std::vector<std::string> texts;
    const std::function<void(const platform::DisplayObject*)> collect =
        [&](const platform::DisplayObject* view) {
            if (const auto* field = dynamic_cast<const platform::TextField*>(view))
                texts.push_back(field->text());
            if (const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(view))
                for (int i = 0; i < c->numChildren(); ++i) collect(c->childAt(i));
        };
    collect(w);
    EXPECT_GE(texts.size(), 10u);
    for (const std::string& text : texts) EXPECT_EQ(text.find('{'), std::string::npos) << text;
    EXPECT_EQ(w->inviteBox()->labelField()->text(), "Пригласите друзей: +1 монета за каждого");
    EXPECT_EQ(w->dayButtons()[3]->hint, "День 4");
    snapshot("chest_ready_4_ru_640x960");
    driver->tap(w->inviteBox());
    driver->tap(w->getButton());
    driver->stepMs(3100);
    snapshot("chest_revealed_ru_640x960");
}

// Closing mid-way stops the reveal and takes the flying coins with the window.
TEST_F(ChestWindowTest, ClosingStopsEverythingThatWaits) {
    enum class How { CloseButton, BackKey, AtOnce };
    struct Case {
        int closeAtMs;
        How how;
        std::vector<bool> openedAtClose;
    } const cases[] = {
        {500, How::CloseButton, {false, true, false}},
        {500, How::AtOnce, {false, true, false}},
        {2500, How::BackKey, {true, true, false}},
    };
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeAtMs);
        now += DAY;
        Match3::user().loadFromObject({{"bonus_day", 1}});
        ChestWindow* w = openChest();
        ASSERT_TRUE(w);
        platform::Random::Scope random(
            std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.5, 0.0, 0.0}));
        ASSERT_NO_FATAL_FAILURE(takeWithoutInvite(w));
        driver->stepMs(c.closeAtMs);
        std::vector<bool> opened;
        for (ChestWindowButton* chest : w->chests()) opened.push_back(chest->opened());
        EXPECT_EQ(opened, c.openedAtClose);
        EXPECT_EQ(!w->flyingCoins().empty(), c.closeAtMs < 1000);
        std::vector<platform::Borrowed<ChestWindowButton>> chests(w->chests().begin(), w->chests().end());
        switch (c.how) {
            case How::CloseButton:
                driver->tap(w->closeButton());
                break;
            case How::BackKey:
                driver->back();
                break;
            case How::AtOnce:
                WindowHelper::hide(w);
                break;
        }
        if (c.how != How::AtOnce) {
            EXPECT_EQ(w->pendingOpenings(), 0u);
            EXPECT_TRUE(w->flyingCoins().empty());
        }
        EXPECT_FALSE(driver->find("chest_coin")) << "the coins go with the window";
        ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<ChestWindow>(); }, 60));
        for (size_t i = 0; i < chests.size(); ++i) EXPECT_FALSE(chests[i]) << "destroyed with the window";
        driver->stepMs(4000);
        EXPECT_FALSE(WindowHelper::isWndShown<ChestWindow>());
        EXPECT_FALSE(driver->find("chest_prize"));
    }
}

// The whole day: the lobby's badge says a chest waits, the player takes it without inviting, the
// counter rises by what was granted and the badge turns red; the next day the streak goes on.
TEST_F(ChestWindowTest, FromTheLobbyBadgeToTheNextDay) {
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 1));
    ChestButton* badge = Lobby::instance()->btnChest();
    EXPECT_TRUE(isGreen(badge->badge()));
    ChestWindow* w = openChest();
    ASSERT_TRUE(w);
    const int before = Match3::user().coins();
    platform::Random::Scope random(
        std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.9, 0.0, 0.0}));
    ASSERT_NO_FATAL_FAILURE(takeWithoutInvite(w));
    // 1 for the chest and 3 for the first day.
    EXPECT_EQ(Lobby::instance()->moneyPanel()->coinsField()->text(), std::to_string(before + 4));
    driver->stepMs(3500);
    driver->tap(w->closeButton());
    ASSERT_TRUE(stepUntil([] { return !WindowHelper::isWndShown<ChestWindow>(); }, 60));
    EXPECT_FALSE(isGreen(badge->badge()));
    EXPECT_EQ(FakeServer::getUserDB().coins, before + 4);

    // The same day the chest stays taken, even after signing in again.
    ASSERT_NO_FATAL_FAILURE(signInAgain());
    EXPECT_EQ(Match3::user().bonusReady(), 0);
    EXPECT_FALSE(isGreen(Lobby::instance()->btnChest()->badge()));

    // The next day brings the second day of the streak.
    now += DAY;
    ASSERT_NO_FATAL_FAILURE(signInAgain());
    EXPECT_EQ(Match3::user().bonusReady(), 2);
    EXPECT_TRUE(isGreen(Lobby::instance()->btnChest()->badge()));
    w = openChest();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->dayButtons().size(), 5u);
    EXPECT_TRUE(w->dayButtons()[0]->complete());
    EXPECT_TRUE(w->dayButtons()[1]->isCurrent());
}

// Midnight passing while the lobby is shown brings the chest back without a new sign-in: the lobby
// asks the server once for the new day's offers, and a lobby built on a later day asks at once.
TEST_F(ChestWindowTest, TheBadgeFollowsTheDeviceDay) {
    ASSERT_NO_FATAL_FAILURE(bootOn(15, 1));
    ChestWindow* w = openChest();
    ASSERT_TRUE(w);
    platform::Random::Scope random(
        std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.9, 0.0, 0.0}));
    ASSERT_NO_FATAL_FAILURE(takeWithoutInvite(w));
    driver->stepMs(3500);
    ASSERT_NO_FATAL_FAILURE(closeAll());
    ChestButton* badge = Lobby::instance()->btnChest();
    ASSERT_FALSE(isGreen(badge->badge()));
    const long asked = sent("me/common");
    driver->stepMs(2 * ChestButton::DAY_CHECK_MS);
    EXPECT_EQ(sent("me/common"), asked) << "the same day asks nothing";

    now += DAY;
    driver->stepMs(ChestButton::DAY_CHECK_MS + 100);
    EXPECT_EQ(sent("me/common"), asked + 1);
    EXPECT_EQ(Match3::user().bonusReady(), 2);
    EXPECT_TRUE(isGreen(badge->badge()));
    driver->stepMs(3 * ChestButton::DAY_CHECK_MS);
    EXPECT_EQ(sent("me/common"), asked + 1) << "once per day";

    // A day later the record is a day old again; a chest button made now (a lobby shown again) asks
    // before its first check. The chain was broken, so the first day waits.
    now += 2 * DAY;
    const auto again = std::make_unique<ChestButton>();
    driver->stepFrames(5);
    EXPECT_EQ(sent("me/common"), asked + 2);
    EXPECT_EQ(Match3::user().bonusReady(), 1);
    EXPECT_TRUE(isGreen(again->badge()));
}

}  // namespace
