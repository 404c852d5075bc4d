/*
 * Offers a way to go on with a level or to lose it, and carries the choice to the running
 * MainGame. init() reads the level and the cause, picks the product and builds the children. A
 * purchase and the invitation bonus go through the network by separate routes and meet in grant(),
 * which adds the moves or seconds once. The lose button and the back key meet in loose(). Answers
 * come back later, so they enter through guard() and the state is checked again before the game is
 * touched.
 */
#include "UI/window/OutOfWindow.h"

#include "AppLog.h"
#include "Match3.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/TaskPanelItem.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/panels/TasksPanel.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "managers/Fonts.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "net/Connection.h"
#include "net/ServerCommands.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "utils/ConvertHelper.h"

namespace {
// The avatar's lower part reaches this far into the body.
constexpr int TITLE_Y = 52, TITLE_HEIGHT = 50, TITLE_MARGIN = 40;
// With `counters` set there is no offer below the targets, so they sit 46 lower (150 instead of
// 104).
constexpr int TASKS_Y = 104, TASKS_COUNTERS_Y = 150;
constexpr float TASKS_SCALE = 0.6f;
constexpr int OFFER_Y = 222, OFFER_HEIGHT = 32, OFFER_SIZE = 26;
constexpr int BUTTONS_Y = 258, BUTTON_GAP = 20;
// The rows are stacked by hand: the "or" text starts at 326 and is 24 high, so it ends at 350,
// exactly where the lose button begins. Changing one height means moving what stands below it.
constexpr int OR_Y = 326, OR_HEIGHT = 24, OR_SIZE = 20;
constexpr int LOOSE_Y = 350;
constexpr uint32_t TEXT_COLOR = 0x7A3A08;
}  // namespace

void OutOfWindow::init(WindowParams params) {
    build();
    std::shared_ptr<nlohmann::json> level;
    if (const auto* given = params.get<std::shared_ptr<nlohmann::json>>("levelData")) level = *given;
    _counters = params.value<bool>("counters", false);
    const MainGame* game = MainGame::instance();
    // A running game decides whether time or moves ran out; the level record is asked only when
    // there is no game, and no record at all counts as a level with moves.
    const bool timed = game ? game->isTimed()
                            : level && ConvertHelper::getAsInt(ConvertHelper::find(*level, "time_limit")) > 0;
    // The product may be empty. The window still opens then, with 0 in the offer and on the buy
    // button, and both onBuy() and grant() return early.
    _product = StoreBuys::getProductByID(timed ? StoreBuys::BUY_30_SECONDS : StoreBuys::BUY_10_MOVES);
    const int bodyWidth = _bgImg ? int(_bgImg->quadWidth()) : 520;

    addAvatar();
    // The barrel is tested first, so on a timed level it still gives "bomb_exploded" and not
    // "out_of_time".
    const char* titleKey = _counters ? "bomb_exploded" : timed ? "out_of_time" : "out_of_moves";
    auto title = std::make_unique<WndSimpleTitle>(bodyWidth - 2 * TITLE_MARGIN, TITLE_HEIGHT,
                                                  Language::getString(titleKey), TITLE_SIZE);
    title->setName("out_of_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);

    auto tasks = std::make_unique<TasksPanel>(level, TasksPanel::itemClass<WindowTaskItem>(), true);
    tasks->setScale(TASKS_SCALE);
    _tasksPanel = addWndChildCenter(std::move(tasks), _counters ? TASKS_COUNTERS_Y : TASKS_Y);

    // When this branch is skipped, _offer, _buy, _bonus and _or stay null, so code that uses them
    // outside the branch has to test them first.
    if (!_counters) {
        const int quantity = _product ? _product->quantity : 0;
        auto offer = std::make_unique<ProportionTextField>(
            bodyWidth - 2 * TITLE_MARGIN, OFFER_HEIGHT,
            "+" + std::to_string(quantity) + " " + Language::getString(timed ? "seconds" : "moves"),
            Fonts::BOOKMAN_FONT, OFFER_SIZE, TEXT_COLOR, true);
        offer->setName("out_of_offer");
        _offer = addWndChildCenter(std::move(offer), OFFER_Y);

        auto row = std::make_unique<platform::DisplayObjectContainer>();
        auto buy = std::make_unique<BuyForCoinsMiddleButton>(
            _product ? _product->coins : 0, Language::getString("buy_for"), [this] { onBuy(); });
        buy->setName("out_of_buy");
        _buy = row->addChild(std::move(buy));
        const bool bonusReady = Match3::user().bonusMoves() == 1;
        auto bonus = std::make_unique<BaseButton>(
            Language::getString(bonusReady ? "bonus_moves" : "bonus_moves_wait"), [this] { onBonus(); },
            BaseButton::SKIN_GREEN_MIDDLE);
        bonus->setName("out_of_bonus");
        _bonus = row->addChild(std::move(bonus));
        // The bonus button stands beside the buy button and is centred on its height: with a buy
        // button 200 wide and 60 high and a bonus button 50 high, it lands at x 220, y 5.
        _bonus->setX(_buy->width() + BUTTON_GAP);
        _bonus->setY((_buy->height() - _bonus->height()) / 2);
        if (!bonusReady) {
            _bonus->setTouchable(false);
            _bonus->setButtonState(BaseButton::State::Disabled);
        }
        addWndChildCenter(std::move(row), BUTTONS_Y);

        auto orText = std::make_unique<ProportionTextField>(bodyWidth - 2 * TITLE_MARGIN, OR_HEIGHT,
                                                            Language::getString("or"), Fonts::BOOKMAN_FONT,
                                                            OR_SIZE, TEXT_COLOR, true);
        _or = addWndChildCenter(std::move(orText), OR_Y);
    }
    auto loose = std::make_unique<BaseButton>(
        Language::getString("loose_instantly"), [this] { onLoose(); }, BaseButton::SKIN_ORANGE_MIDDLE);
    loose->setName("out_of_loose");
    _loose = addWndChildCenter(std::move(loose), LOOSE_Y);
    // The base comes last because it takes the params over: everything above reads the argument,
    // which is moved from after this line.
    BaseWindow::init(std::move(params));
}

// ---- Buying and the bonus --------------------------------------------------------------------------

void OutOfWindow::onBuy() {
    // The window stays open while the purchase runs; grant() closes it on success. A failure is
    // only logged, so the player can choose again. That callback captures nothing and needs no
    // guard().
    if (!_product || closeRequested()) return;
    // An answer after the window or the level has gone grants nothing.
    Connection::buyForCoins(*_product, guard([this](const nlohmann::json&) { grant(); }),
                            [] { AppLog::tr("[OutOfWindow] onBuy :: the purchase failed"); });
}

void OutOfWindow::onBonus() {
    if (closeRequested()) return;
    // Without a social network there is nobody to invite: the connect window opens instead, and
    // this one stays as it is.
    if (SNConnection::isNO()) {
        WindowHelper::show<SocialConnectWindow>();
        return;
    }
    WindowParams params{{"title", "enjoy_game_with_friends"},
                        {"requestType", "invite"},
                        {"users", Friends::invitableFriendIds()}};
    // The picker looks this entry up by its type, hence the explicit OnSendRequest around the
    // lambda. Its presence also makes the picker preselect all the friends it lists.
    params.set("onOnSendRequest",
               OnSendRequest(guard([this](const nlohmann::json& receivers) { onInvited(receivers); })));
    WindowHelper::show<SendRequestFriendsWindow>(std::move(params));
}

void OutOfWindow::onInvited(const nlohmann::json& receivers) {
    // Without a list the network did not say whom it reached: no bonus is asked for.
    if (!receivers.is_array() || closeRequested()) return;
    ServerCommands::call(Connection::CMD_BONUS_MOVES, nlohmann::json::object(),
                         guard([this](const nlohmann::json&) {
                             // The button changes before grant(), which closes the window. Should
                             // grant() find the level already decided, the button still shows the
                             // bonus as used.
                             showBonusTaken();
                             grant();
                         }));
}

void OutOfWindow::showBonusTaken() {
    if (!_bonus) return;
    _bonus->setLabel(Language::getString("bonus_moves_wait"));
    _bonus->setTouchable(false);
}

void OutOfWindow::grant() {
    // A purchase and a bonus can be under way together; the first answer to get through sets
    // _granted, and the other one stops here.
    if (_granted || !_product) return;
    MainGame* game = MainGame::instance();
    if (!game || game->isResultDecided()) return;
    _granted = true;
    // onClose() and not handleCloseClick(), whose override would lose the level.
    onClose();
    // The quantity is added to what is left: with a quantity of 10 and 0 moves remaining, the game
    // goes on with 10.
    if (game->isTimed())
        game->addGameTimer(_product->quantity);
    else
        game->setMoves(game->moves() + _product->quantity);
}

// ---- Losing ----------------------------------------------------------------------------------------

void OutOfWindow::onLoose() {
    // A refused claim means that the window is already closing, so this tap must not report a loss
    // as well.
    if (!claimClose()) return;
    BaseWindow::handleClose();
    loose();
}

void OutOfWindow::handleCloseClick() {
    BaseWindow::handleCloseClick();
    loose();
}

void OutOfWindow::loose() {
    // Without a running game there is nothing to lose and the call does nothing. The status tells
    // the game whether a barrel or the lack of moves or time ended the level.
    if (MainGame* game = MainGame::instance())
        game->looseGame(_counters ? StaticData::STATUS_LOOSE_BAD_MOVE : StaticData::STATUS_LOOSE_NO_MOVES);
}

void OutOfWindow::destroyWindow() {
    // The panel is taken down before the base destroys the window, and the pointer is cleared so
    // that a repeated call skips it.
    if (_tasksPanel) _tasksPanel->destroyPanel();
    _tasksPanel = nullptr;
    AvatarWindow::destroyWindow();
}

void OutOfWindow::onDispose() {
    // These point at children that were handed over to the display tree, so they are dropped
    // before the base disposes of it. showBonusTaken() relies on the null.
    _title = nullptr;
    _tasksPanel = nullptr;
    _offer = nullptr;
    _buy = nullptr;
    _bonus = nullptr;
    _or = nullptr;
    _loose = nullptr;
    AvatarWindow::onDispose();
}
