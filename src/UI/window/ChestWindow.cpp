/*
 * Lets the player take a daily bonus by picking one of three chests, then shows what the others
 * held. _bonusReady, copied from the user, steers everything: at 0 nothing can be chosen or taken,
 * and below 6 the row of days is shown. A take runs from onGet, through the friend picker if the
 * invite box is checked, to askBonus, onAnswer and, after a pause, startReveal. The openings wait
 * on the global clock and the coins fly on the main view, so stopAll ends both when the window
 * closes or is disposed of.
 */
#include "UI/window/ChestWindow.h"

#include <algorithm>

#include "AppLog.h"
#include "Match3.h"
#include "UI/MainView.h"
#include "UI/elements/BaseCheckBox.h"
#include "UI/elements/ChestWindowButton.h"
#include "UI/elements/ChestWindowDailyBtn.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/panels/LobbyMoneyPanel.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/view/animations/PopupScore.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "net/Connection.h"
#include "net/ServerCommands.h"
#include "netuser/User.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "utils/ConvertHelper.h"
#include "utils/StringHelper.h"

namespace {
constexpr int TITLE_Y = 26, TITLE_WIDTH = 440, TITLE_HEIGHT = 60;
constexpr int DESCRIPTION_Y = 86, DESCRIPTION_WIDTH = 500, DESCRIPTION_HEIGHT = 30, DESCRIPTION_SIZE = 20;
constexpr int CHESTS_Y = 128, CHEST_STEP = 180;
constexpr int TEXT_Y = 310, TEXT_WIDTH = 520, TEXT_HEIGHT = 56, TEXT_SIZE = 20;
// Without the day row the text takes the row's place.
constexpr int COMPLETE_TEXT_Y = 372, COMPLETE_TEXT_HEIGHT = 90;
constexpr int DAYS_Y = 378;
constexpr int INVITE_Y = 486, INVITE_LABEL_WIDTH = 380, INVITE_LABEL_HEIGHT = 40;
constexpr int GET_Y = 556;
constexpr uint32_t TEXT_COLOR = 0x7A3A08;
}  // namespace

int ChestWindow::playersPrize(const nlohmann::json& answer) {
    const nlohmann::json* bonus = ConvertHelper::find(answer, "bonus");
    // Only a prize value says which prize is the player's: the local server sends no `bonus`, and a
    // server may send a date under it.
    if (bonus && bonus->is_number()) {
        const int value = ConvertHelper::getAsInt(bonus);
        // A number counts only if it is one of PRIZES; with anything else random_bonus decides,
        // the same amount onAnswer shows in the player's chest.
        if (std::ranges::find(PRIZES, value) != PRIZES.end()) return value;
    }
    return ConvertHelper::getAsInt(ConvertHelper::find(answer, "random_bonus"));
}

// The special sound is for values 1 to 5; 0 and anything from 6 up get the default. The value is
// set in createContent, so the answer means something only after that has run.
std::string ChestWindow::openSound() const {
    return _bonusReady > 0 && _bonusReady < 6 ? "LoteryPopUp2" : DEFAULT_SOUND;
}

// ---- Building --------------------------------------------------------------------------------------

void ChestWindow::createContent() {
    _bonusReady = Match3::user().bonusReady();

    auto title =
        std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT, Language::getString("daily_chest_title"));
    title->setName("chest_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
    auto description = std::make_unique<ProportionTextField>(
        DESCRIPTION_WIDTH, DESCRIPTION_HEIGHT, Language::getString("daily_chest_description"),
        Fonts::BOOKMAN_FONT, DESCRIPTION_SIZE, TEXT_COLOR, true);
    description->setAutoScale(true);
    description->setHAlign(platform::HAlign::Center);
    description->setName("chest_description");
    _description = addWndChildCenter(std::move(description), DESCRIPTION_Y);

    for (int i = 0; i < 3; ++i) {
        auto chest =
            std::make_unique<ChestWindowButton>(guard([this](ChestWindowButton* c) { onChoose(c); }));
        chest->setName("chest_" + std::to_string(i + 1));
        chest->setScale(CHEST_SCALE);
        // The centres come out at 120, 300 and 480 for the three chests, and half of the scaled
        // picture's width is then taken off to get the left edge.
        const int centre = 300 + (i - 1) * CHEST_STEP;
        const int x = centre - int(chest->upTexture().width() * CHEST_SCALE / 2);
        // The order is relied on elsewhere: _chests[1] is the middle chest, used as the choice
        // when the player makes none.
        _chests.push_back(addWndChild(std::move(chest), x, CHESTS_Y));
    }
    // The middle chest is selected in advance, so the bonus can be taken without touching a chest.
    // With nothing to take no chest is selected.
    if (_bonusReady != 0) {
        _chosen = _chests[1];
        _chosen->setSelected(true);
    }

    const bool withRow = _bonusReady < 6;
    auto text = std::make_unique<ProportionTextField>(
        TEXT_WIDTH, withRow ? TEXT_HEIGHT : COMPLETE_TEXT_HEIGHT,
        Language::getString(withRow ? "choose_1_chest" : "daily_complete"), Fonts::BOOKMAN_FONT, TEXT_SIZE,
        TEXT_COLOR, true);
    text->setAutoScale(true);
    text->setWordWrap(true);
    text->setHAlign(platform::HAlign::Center);
    text->setVAlign(platform::VAlign::Center);
    text->setName("chest_text");
    _text = addWndChildCenter(std::move(text), withRow ? TEXT_Y : COMPLETE_TEXT_Y);
    // Remembered because _bonusReady changes with the answer: a window that opened without the row
    // has its text in that place and must not get the row later.
    _hadDayRow = withRow;
    if (withRow) buildDayRow();

    auto get = std::make_unique<BaseButton>(Language::getString("get_bonus"), [this] { onGet(); });
    get->setName("chest_get");
    _get = addWndChildCenter(std::move(get), GET_Y);
    showGet();

    const std::string coins =
        StringHelper::plural(COINS_FOR_FRIENDS, Language::getString("coin"), Language::getString("coins"),
                             Language::getString("coins5"));
    auto invite = std::make_unique<BaseCheckBox>(
        StringHelper::substitute(Language::getString("daily_plus_invite_coins"), COINS_FOR_FRIENDS, coins));
    invite->setName("chest_invite");
    invite->setLabelBox(INVITE_LABEL_WIDTH, INVITE_LABEL_HEIGHT);
    if (platform::TextField* label = invite->labelField()) label->setAutoScale(true);
    // The whole control is centred, label included: a box 37 wide gives 37 + 3 + 380 = 420.
    const float inviteWidth = invite->upTexture().width() + 3 + float(INVITE_LABEL_WIDTH);
    _invite = addWndChild(std::move(invite), centredX(inviteWidth), INVITE_Y);
    showInvite();
}

void ChestWindow::buildDayRow() {
    const float dayWidth = Atlases::getTexture(EarnButton::SKIN.normal).width() * DAY_SCALE;
    // DAY_GAP runs from one left edge to the next, so the row is one gap fewer than the days plus
    // one day's width. Five days with a gap of 90 and a width of 80 would take 4 * 90 + 80 = 440.
    const float rowWidth = float(DAY_GAP * (int(DAILY_CONFIG.size()) - 1)) + dayWidth;
    const int left = centredX(rowWidth);
    for (size_t i = 0; i < DAILY_CONFIG.size(); ++i) {
        auto day = std::make_unique<ChestWindowDailyBtn>(int(i), std::to_string(DAILY_CONFIG[i]));
        day->setScale(DAY_SCALE);
        auto* shown = addWndChild(std::move(day), left + int(i) * DAY_GAP, DAYS_Y);
        shown->showStreak(_bonusReady);
        _days.push_back(shown);
    }
}

void ChestWindow::clearDayRow() {
    // The buttons are destroyed before the list is cleared, since the list is how the window
    // reaches them.
    for (ChestWindowDailyBtn* day : _days) day->destroyButton();
    _days.clear();
}

// Label, look and touch are set together from _bonusReady, so this has to be called again whenever
// that value changes, as onAnswer does.
void ChestWindow::showGet() {
    if (!_get) return;
    const bool ready = _bonusReady != 0;
    _get->setLabel(Language::getString(ready ? "get_bonus" : "wait_day"));
    _get->setButtonState(ready ? BaseButton::State::Up : BaseButton::State::Disabled);
    _get->setTouchable(ready);
}

void ChestWindow::showInvite() {
    if (!_invite) return;
    const bool ready = _bonusReady != 0;
    _invite->setTouchable(ready);
    _invite->setAlpha(ready ? 1 : FADED_ALPHA);
}

// ---- Choosing and taking ---------------------------------------------------------------------------

void ChestWindow::onChoose(ChestWindowButton* chest) {
    // Nothing changes when there is no bonus, when the chest is already the chosen one, or when it
    // has been opened.
    if (_bonusReady == 0 || chest == _chosen || chest->opened()) return;
    // The old choice is unmarked before the new one is stored, so one chest at most is marked.
    if (_chosen) _chosen->setSelected(false);
    _chosen = chest;
    _chosen->setSelected(true);
}

void ChestWindow::onGet() {
    // Refuses when there is nothing to take, while a request is still unanswered, and once closing
    // has been requested; a second press therefore sends no second request.
    if (_bonusReady == 0 || _asking || closeRequested()) return;
    // Without the check mark the bonus is asked for at once. With it the request waits for the
    // picker's report in onInvited.
    if (!_invite || !_invite->checked()) return askBonus(false);
    WindowParams params{{"title", "enjoy_game_with_friends"},
                        {"requestType", "invite"},
                        {"users", Friends::invitableFriendIds()}};
    params.set("onOnSendRequest", SendRequestFriendsWindow::OnSendRequest(guard(
                                      [this](const nlohmann::json& receivers) { onInvited(receivers); })));
    WindowHelper::show<SendRequestFriendsWindow>(std::move(params));
}

void ChestWindow::onInvited(const nlohmann::json& receivers) {
    // The same conditions as in onGet are tested again, because the state may have changed while
    // the picker was open.
    if (_bonusReady == 0 || _asking || closeRequested()) return;
    // Any list says the invitations went out, to friends without game ids too.
    askBonus(receivers.is_array());
}

void ChestWindow::askBonus(bool invite) {
    // Set before the call, so that it already holds if an answer comes back at once and clears it.
    _asking = true;
    ServerCommands::call(Connection::CMD_BONUS, {{"invite", invite}},
                         guard([this](const nlohmann::json& answer) {
                             // The flag is cleared even when the window is closing; only the
                             // display of the answer is skipped then.
                             _asking = false;
                             if (!closeRequested()) onAnswer(answer);
                         }),
                         guard([this] {
                             // _bonusReady and the chosen chest are left as they were, so the
                             // player can press the button again.
                             _asking = false;
                             MessageWindow::show(Language::getString("bonus_not_available"));
                         }));
}

// ---- The answer and the reveal ---------------------------------------------------------------------

void ChestWindow::onAnswer(const nlohmann::json& answer) {
    const auto amount = [&](const char* key) {
        return ConvertHelper::getAsInt(ConvertHelper::find(answer, key));
    };
    // The client has merged the answer's player already.
    _bonusReady = Match3::user().bonusReady();
    showGet();
    // Falls back on the middle chest, so there is always one to open for the player.
    ChestWindowButton* mine = _chosen ? _chosen : _chests[1];
    const int prize = amount("random_bonus");
    mine->setOpened(prize, true);

    grant(prize, mine);
    // The current day must be found, and its popup started, before clearDayRow: grant takes the
    // start point from the button, which is destroyed there.
    ChestWindowDailyBtn* today = nullptr;
    for (ChestWindowDailyBtn* day : _days)
        if (day->isCurrent()) today = day;
    if (today) grant(amount("day_bonus"), today);
    grant(amount("invite_bonus"), _invite);

    clearDayRow();
    // The row is built anew from the updated _bonusReady, and left out once that reaches 6.
    if (_hadDayRow && _bonusReady < 6) buildDayRow();
    showInvite();

    const int leftOut = playersPrize(answer);
    // The handle is kept so that stopAll can cancel the reveal before it begins.
    _reveal = platform::Clocks::global().delayedCall(REVEAL_SECONDS,
                                                     guard([this, leftOut] { startReveal(leftOut); }));
}

void ChestWindow::grant(int amount, BaseButton* source) {
    // Nothing granted flies nowhere: a coin for no coins would tell the player of a gain.
    if (!source || amount <= 0) return;
    // Half the unscaled texture is the centre in the button's own coordinates; localToGlobal then
    // accounts for the button's scale and place. The global point serves both the popup, in window
    // coordinates, and the coin, in those of the main view.
    const platform::Point centre =
        source->localToGlobal({source->upTexture().width() / 2, source->upTexture().height() / 2});
    auto popup = std::make_unique<PopupScore>(amount, POPUP_COLOUR);
    popup->setName("chest_popup");
    const platform::Point at = _resourceBg->globalToLocal(centre);
    popup->setPosition(at.x, at.y);
    auto* shown = _resourceBg->addChild(std::move(popup));
    shown->play();
    _popups.emplace_back(shown);
    flyCoin(centre);
}

void ChestWindow::flyCoin(platform::Point from) {
    LobbyMoneyPanel* counter = LobbyMoneyPanel::instance();
    MainView* view = MainView::instance();
    platform::Juggler* clock = platform::Juggler::global();
    // Without the lobby's counter there is nowhere to fly to; the popups say it all.
    if (!counter || !view || !clock) return;
    auto coin = Atlases::getImageFromTexture(COIN);
    if (!coin) return;
    // The coin crosses the lobby above other controls and must not take their touches.
    coin->setTouchable(false);
    coin->setName("chest_coin");
    // With the pivot in the middle, the start and end points mean the coin's centre.
    coin->setPivot(coin->width() / 2, coin->height() / 2);
    const platform::Point start = view->globalToLocal(from);
    coin->setPosition(start.x, start.y);
    // The counter's own coin sits at its left end.
    const platform::Rect panel = counter->bounds(counter);
    // Half the panel's height is used on both axes: a panel 40 high with its corner at 0, 0 gives
    // the target 20, 20.
    const platform::Point end =
        view->globalToLocal(counter->localToGlobal({panel.x + panel.height / 2, panel.y + panel.height / 2}));
    auto* flying = view->addChild(std::move(coin));
    auto tween = clock->tween(flying, FLY_SECONDS, platform::Transitions::easeInOutBack);
    tween->moveTo(end.x, end.y);
    // A coin that lands disposes of itself; its entry in _coins stays but yields null, which the
    // readers of that list check for.
    tween->onComplete = [flying] { flying->dispose(); };
    _coins.emplace_back(flying);
}

void ChestWindow::startReveal(int playersPrize) {
    std::vector<ChestWindowButton*> others;
    // The opened test also covers the chest onAnswer fell back on when none was chosen.
    for (ChestWindowButton* chest : _chests)
        if (chest != _chosen && !chest->opened()) others.push_back(chest);
    std::vector<int> pool(PRIZES.begin(), PRIZES.end());
    // The caller has already waited REVEAL_SECONDS once; this is a further pause before the first
    // of the other chests.
    double t = REVEAL_SECONDS;
    const auto openLater = [this](ChestWindowButton* chest, int prize, double delay) {
        _openings.push_back(platform::Clocks::global().delayedCall(
            delay, guard([chest, prize] { chest->setOpened(prize); })));
    };
    // If the player missed the mega prize, one of the other chests, picked at random, shows it
    // first. With prizes a, b, c and mega, and a for the player, one chest shows mega after one
    // pause and the other b or c after two.
    if (playersPrize != MEGA_PRIZE && !others.empty()) {
        const auto mega = others.begin() + platform::Random::nextInt(int(others.size()));
        openLater(*mega, MEGA_PRIZE, t);
        t = 2 * REVEAL_SECONDS;
        others.erase(mega);
        // The player's own prize leaves the pool so that no other chest repeats it. It is not the
        // mega prize in this branch, so the last entry stays in place for the pop below.
        if (const auto same = std::ranges::find(pool, playersPrize); same != pool.end()) pool.erase(same);
    }
    // This relies on PRIZES keeping the mega prize last. It is dropped in both cases: it has
    // either been given to a chest above or won by the player.
    pool.pop_back();  // the mega prize
    for (ChestWindowButton* chest : others) {
        // Should the prizes run out, the remaining chests stay closed.
        if (pool.empty()) break;
        const auto drawn = pool.begin() + platform::Random::nextInt(int(pool.size()));
        openLater(chest, *drawn, t);
        // A drawn prize leaves the pool, so the next chest cannot draw the same entry.
        pool.erase(drawn);
        t += REVEAL_SECONDS;
    }
}

// ---- Closing ---------------------------------------------------------------------------------------

size_t ChestWindow::pendingOpenings() const {
    return size_t(
        std::ranges::count_if(_openings, [](const platform::CallHandle& h) { return h.pending(); }));
}

std::vector<platform::Image*> ChestWindow::flyingCoins() const {
    std::vector<platform::Image*> shown;
    for (const auto& coin : _coins)
        if (coin) shown.push_back(coin.get());
    return shown;
}

std::vector<PopupScore*> ChestWindow::popups() const {
    std::vector<PopupScore*> shown;
    for (const auto& popup : _popups)
        if (popup) shown.push_back(popup.get());
    return shown;
}

// Can run several times for one window, as handleClose, destroyWindow and onDispose all call it;
// later runs find the lists already empty. The popups are not touched, since they are children of
// the window.
void ChestWindow::stopAll() {
    _reveal.cancel();
    for (platform::CallHandle& opening : _openings) opening.cancel();
    _openings.clear();
    // The coins fly on the main view, outside the window: they go with it all the same.
    for (const auto& coin : _coins)
        if (platform::Image* c = coin.get()) c->dispose();
    _coins.clear();
}

void ChestWindow::handleClose() {
    // Pending openings are cancelled before the base begins to close, so no chest opens while the
    // window is leaving.
    stopAll();
    BaseWindow::handleClose();
}

void ChestWindow::destroyWindow() {
    stopAll();
    BaseWindow::destroyWindow();
}

void ChestWindow::onDispose() {
    // Covers a window disposed of without passing through either of the two methods above. The
    // pointers are then cleared before the base disposes of what they point to.
    stopAll();
    _popups.clear();
    _title = nullptr;
    _description = nullptr;
    _text = nullptr;
    _chests.clear();
    _chosen = nullptr;
    _days.clear();
    _get = nullptr;
    _invite = nullptr;
    BaseWindow::onDispose();
}
