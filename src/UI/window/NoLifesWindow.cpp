/*
 * Shows how long until the next life and sells a refill for coins. createContent builds the
 * controls and ends by starting the countdown, which then follows events from the user's
 * dispatcher through two subscriptions. Those handlers hold this window, so the subscriptions are
 * released when it is disposed of. A purchase closes the window only after the request succeeds.
 */
#include "UI/window/NoLifesWindow.h"

#include "AppLog.h"
#include "Match3.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/window/ActionWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "net/Connection.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "utils/ConvertHelper.h"
#include "utils/StringHelper.h"

namespace {
constexpr int TITLE_Y = 24, TITLE_WIDTH = 480, TITLE_HEIGHT = 50;
constexpr int PICTURE_Y = 84;
constexpr int PLATE_Y = 240;
// The DY values count from the plate's top. The label covers 250 to 278 and the time 278 to 322,
// so they meet without overlapping, and the text at 348 stays clear of both.
constexpr int LABEL_DY = 10, LABEL_HEIGHT = 28, LABEL_SIZE = 18;
constexpr int TIME_DY = 38, TIME_HEIGHT = 44, TIME_SIZE = 34;
constexpr int TEXT_Y = 348, TEXT_WIDTH = 500, TEXT_HEIGHT = 70, TEXT_SIZE = 20;
constexpr int BUY_Y = 432;
constexpr int ASK_Y = 520;
constexpr uint32_t LABEL_COLOR = 0xFFF1C8;
constexpr uint32_t TIME_COLOR = 0xFFFFFF;
constexpr uint32_t TEXT_COLOR = 0x7A3A08;
}  // namespace

void NoLifesWindow::createContent() {
    auto title = std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT, Language::getString("no_lifes"));
    title->setName("no_lives_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);

    if (auto picture = Atlases::getImageFromTexture("no_lives_element_2")) {
        picture->setTouchable(false);
        addWndChildCenter(std::move(picture), PICTURE_Y);
    }
    // The plate's width also sets the width of the label and the time. Without its texture they
    // take the text's 500.
    float plateW = TEXT_WIDTH;
    if (auto plate = Atlases::getImageFromTexture("no_lives_element_1")) {
        plate->setTouchable(false);
        // Read before the move below, which hands the plate over and leaves this pointer empty.
        plateW = plate->width();
        addWndChildCenter(std::move(plate), PLATE_Y);
    }
    auto label = std::make_unique<ProportionTextField>(int(plateW), LABEL_HEIGHT,
                                                       Language::getString("time_to_next_life"),
                                                       Fonts::CENTURY_BOLD, LABEL_SIZE, LABEL_COLOR, true);
    label->setAutoScale(true);
    addWndChildCenter(std::move(label), PLATE_Y + LABEL_DY);
    auto time = std::make_unique<ProportionTextField>(int(plateW), TIME_HEIGHT, ZERO_TIME,
                                                      Fonts::CENTURY_BOLD, TIME_SIZE, TIME_COLOR, true);
    time->setName("no_lives_time");
    _time = addWndChildCenter(std::move(time), PLATE_Y + TIME_DY);

    auto text = std::make_unique<ProportionTextField>(TEXT_WIDTH, TEXT_HEIGHT,
                                                      Language::getString("ask_help_no_lifes_wnd_descr"),
                                                      Fonts::CENTURY_BOLD, TEXT_SIZE, TEXT_COLOR, true);
    text->setWordWrap(true);
    text->setVAlign(platform::VAlign::Center);
    text->setAutoScale(true);
    addWndChildCenter(std::move(text), TEXT_Y);

    // The refill is the catalogue's last lives good; a catalogue without one leaves nothing to sell.
    const auto lives = StoreBuys::getStoreTypes(StoreBuys::TYPE_LIFES);
    if (lives.empty()) {
        AppLog::tr("[NoLifesWindow] the store sells no lives: no buy button");
    } else {
        // Kept as a copy because the list is local to this method, while onBuy needs the product
        // later.
        _product = lives.back();
        auto buy = std::make_unique<BuyForCoinsMiddleButton>(_product->coins, Language::getString("buy_for"),
                                                             [this] { onBuy(); });
        buy->setName("no_lives_buy");
        _buy = addWndChildCenter(std::move(buy), BUY_Y);
    }

    auto ask = std::make_unique<BaseButton>(
        Language::getString("ask_friends"), [] { SendRequestFriendsWindow::show(); },
        BaseButton::SKIN_ORANGE_MIDDLE);
    ask->setName("no_lives_ask");
    _ask = addWndChildCenter(std::move(ask), ASK_Y);
    // Comes after _time is created, so the field shows the real time left from the start.
    updateRecoveryLifeTime();
}

void NoLifesWindow::init(WindowParams params) {
    build();
    BaseWindow::init(std::move(params));
}

void NoLifesWindow::updateRecoveryLifeTime() {
    // The time left now, as the lobby's tab shows it, not a zero until the record's next tick.
    if (_time) _time->setText(StringHelper::convertToHHMMSS(Match3::user().recoveryTimeLeft()));
    // With no recovery running there is nothing to follow, so subscriptions from an earlier call
    // are dropped.
    if (Match3::user().recoveryLifeTime() <= 0) {
        _timerUpdate.reset();
        _timerComplete.reset();
        return;
    }
    // Assigning to the members replaces what an earlier call stored, so calling this method again
    // does not pile up handlers.
    _timerUpdate = User::dispatcher().add(UserEvent::RECOVERY_TIMER_UPDATE, [this](const UserEvent& e) {
        const int left = ConvertHelper::getAsInt(ConvertHelper::find(e.params(), "currentTime"));
        if (_time) _time->setText(StringHelper::convertToHHMMSS(left));
    });
    // Only the text changes here and both subscriptions stay, so if another countdown starts while
    // the window is open, its updates show in the same field.
    _timerComplete = User::dispatcher().add(UserEvent::RECOVERY_TIMER_COMPLETE, [this](const UserEvent&) {
        if (_time) _time->setText(ZERO_TIME);
    });
}

void NoLifesWindow::onBuy() {
    if (!_product) return;
    const User& user = Match3::user();
    // Lives can fill up while the window is open. At 5 of 5, say, the player gets a message, no
    // request is sent and the window stays. The comparison also covers a count above the maximum.
    if (user.lifes() >= user.maxLifes()) {
        MessageWindow::show(Language::getString("max_lifes"));
        return;
    }
    // The callback holds this and runs when the answer comes, so it goes through guard. The
    // failure callback is empty: after a refusal the window stays open and the player can try
    // again or ask friends.
    Connection::buyForCoins(*_product, guard([this](const nlohmann::json&) { onClose(); }), {});
}

void NoLifesWindow::handleCloseClick() {
    // Read before the close, like the other parameters that decide what follows it. Without the
    // flag, closing leads to no further action from here.
    const bool afterComplete = params().value<bool>("afterComplete");
    BaseWindow::handleCloseClick();
    if (afterComplete) ActionWindow::checkAction();
}

void NoLifesWindow::onDispose() {
    // The dispatcher is shared and not owned by this window, so the handlers are released first,
    // before the fields they write to are cleared.
    _timerUpdate.reset();
    _timerComplete.reset();
    _title = nullptr;
    _time = nullptr;
    _buy = nullptr;
    _ask = nullptr;
    BaseWindow::onDispose();
}
