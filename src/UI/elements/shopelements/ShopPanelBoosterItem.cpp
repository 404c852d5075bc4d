/*
 * Lays out one booster row and runs its two ways of getting boosters. The constructor takes the
 * booster's packs from StoreBuys and gives each a button that leads straight to
 * PurchaseResultWindow, while updateBooster() refreshes the count in the frame. The free booster
 * takes a longer path: addBtnFree() adds the button, a click opens the friend picker, the sent
 * invitations trigger the server command, and its answer greys the button. The later steps of that
 * path may outlive the row, so they carry the booster's id and a guarded callback.
 */
#include "UI/elements/shopelements/ShopPanelBoosterItem.h"

#include <algorithm>

#include "Match3.h"
#include "UI/elements/BoosterInFrame.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/shopelements/BuyBoosterButton.h"
#include "UI/panels/shoppanels/BaseWindowTab.h"
#include "UI/window/PurchaseResultWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "net/Connection.h"
#include "net/ServerCommands.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "platform/display/Image.h"

namespace {
constexpr int FRAME_X = 40, FRAME_Y = 14;
constexpr int FREE_Y = 130;
constexpr int TEXT_X = 190, TITLE_Y = 14, TITLE_WIDTH = 270, TITLE_HEIGHT = 36, TITLE_SIZE = 24;
constexpr int DESCRIPTION_Y = 54, DESCRIPTION_WIDTH = 260, DESCRIPTION_HEIGHT = 120, DESCRIPTION_SIZE = 16;
constexpr int PACK_X = 480, PACK_WIDTH = 66, PACK_SIZE = 22, PACK_Y = 14, PACK_STEP = 56;
constexpr uint32_t TITLE_COLOR = 0xBD4303;
constexpr uint32_t TEXT_COLOR = 0x7A3A08;
}  // namespace

// Whether the booster is opened is read once here and handed to the frame and the buttons, so a
// row built while it was locked has to be built anew to show the change.
ShopPanelBoosterItem::ShopPanelBoosterItem(int boosterId)
    : _boosterId(boosterId), _opened(Match3::user().isBoosterOpened(boosterId)) {
    const std::string id = std::to_string(_boosterId);
    setName("shop_booster_item_" + id);
    _rowHeight = BaseWindowTab::addRowBackground(*this, BACKGROUND, _rowHeight);
    if (!_opened) hint = Language::getString("booster_locked");

    auto frame = std::make_unique<BoosterInFrame>(_boosterId, std::function<void()>{}, _opened);
    frame->setPosition(FRAME_X, FRAME_Y);
    // The counter is filled by updateBooster() at the end of the constructor.
    frame->addCounter();
    _frame = addChild(std::move(frame));

    auto title = std::make_unique<ProportionTextField>(TITLE_WIDTH, TITLE_HEIGHT,
                                                       Language::getString("booster_title_" + id),
                                                       Fonts::BOOKMAN_FONT, TITLE_SIZE, TITLE_COLOR, true);
    title->setAutoScale(true);
    title->setHAlign(platform::HAlign::Left);
    title->setPosition(TEXT_X, TITLE_Y);
    _title = addChild(std::move(title));
    auto description = std::make_unique<ProportionTextField>(
        DESCRIPTION_WIDTH, DESCRIPTION_HEIGHT, Language::getString("booster_description_" + id),
        Fonts::CENTURY_BOLD, DESCRIPTION_SIZE, TEXT_COLOR, true);
    description->setWordWrap(true);
    description->setAutoScale(true);
    description->setHAlign(platform::HAlign::Left);
    description->setVAlign(platform::VAlign::Top);
    description->setPosition(TEXT_X, DESCRIPTION_Y);
    addChild(std::move(description));

    std::vector<StoreBuys::Product> packs;
    for (StoreBuys::Product& p : StoreBuys::getStoreTypes(StoreBuys::TYPE_BOOSTERS))
        if (p.boosterId == _boosterId) packs.push_back(std::move(p));
    // The sort is stable, so packs of equal quantity keep the order of the catalogue.
    std::stable_sort(packs.begin(), packs.end(),
                     [](const auto& a, const auto& b) { return a.quantity < b.quantity; });
    int y = PACK_Y;
    // Each pack takes one step of 56 downwards: 14, 70, 126 and so on. A booster without packs
    // simply gets no buttons.
    for (const StoreBuys::Product& p : packs) {
        auto size = std::make_unique<ProportionTextField>(PACK_WIDTH, PACK_STEP - 10,
                                                          std::to_string(p.quantity) + "x",
                                                          Fonts::CENTURY_BOLD, PACK_SIZE, TEXT_COLOR, true);
        size->setHAlign(platform::HAlign::Right);
        size->setVAlign(platform::VAlign::Center);
        size->setPosition(PACK_X, float(y));
        addChild(std::move(size));
        // buyForCoins is passed as a plain function, so the button's callback holds no pointer to
        // this row.
        auto buy = std::make_unique<BuyBoosterButton>(p, _opened, &PurchaseResultWindow::buyForCoins);
        // The button is centred on the quantity's box, which is 46 high: one 40 high sits 3 below
        // y.
        buy->setPosition(float(PACK_X + PACK_WIDTH + 8), float(y) + (PACK_STEP - 10 - buy->height()) / 2);
        _buy.push_back(addChild(std::move(buy)));
        y += PACK_STEP;
    }
    updateBooster();
}

void ShopPanelBoosterItem::updateBooster() {
    if (_frame) _frame->setCounterValue(std::to_string(Match3::user().boosterCount(_boosterId)));
}

// A second call changes nothing, since the button is there already. State 1 gives a button that
// can be clicked; 0 gives the waiting label greyed out; any other value gives the waiting label
// without touch but in the normal look.
void ShopPanelBoosterItem::addBtnFree() {
    if (_free) return;
    const int state = Match3::user().bonusBooster();
    auto free = std::make_unique<BaseButton>(
        Language::getString(state == 1 ? "bonus_booster" : "bonus_moves_wait"), [this] { onFree(); },
        BaseButton::SKIN_GREEN_MIDDLE);
    free->setName("shop_booster_free");
    free->setScale(FREE_SCALE);
    const float frameCentre = _frame ? _frame->x() + _frame->width() / 2 : FRAME_X;
    // The button is centred under the frame but kept at least 4 from the row's left edge. With the
    // frame's centre at 100, a button 160 wide starts at 20, and one 200 wide would start at 0 and
    // is moved to 4.
    free->setPosition(std::max(4.f, frameCentre - free->width() / 2), FREE_Y);
    _free = addChild(std::move(free));
    if (state != 1) showFreeTaken(state == 0);
}

// Used both for a button that starts out taken and for one taken just now. Nothing in this class
// makes the button clickable again. The null check covers a row whose pointers onDispose() has
// cleared.
void ShopPanelBoosterItem::showFreeTaken(bool greyed) {
    if (!_free) return;
    _free->setLabel(Language::getString("bonus_moves_wait"));
    _free->setTouchable(false);
    if (greyed) _free->setButtonState(BaseButton::State::Disabled);
}

// When isNO() holds, the click only opens the connect window; the player has to click again to
// reach the friend picker.
void ShopPanelBoosterItem::onFree() {
    if (SNConnection::isNO()) {
        WindowHelper::show<SocialConnectWindow>();
        return;
    }
    // The invitations that went out earn the booster even when the shop has closed meanwhile; only
    // the button's new look needs the row.
    const int boosterId = _boosterId;
    const std::function<void()> relabel = guard([this] { showFreeTaken(true); });
    // The lambda is stored as an OnSendRequest, not as auto, so the window's parameters carry that
    // std::function type. It captures the id and relabel by value and never reads a member of the
    // row.
    const OnSendRequest onSent = [boosterId, relabel](const nlohmann::json& receivers) {
        // Any list, an empty one too, says the invitations went out; without one nothing is owed.
        if (!receivers.is_array()) return;
        // The answer's user (the day's booster taken, the new counts) is merged before the callback,
        // and its "boosters_update" has shown the gift already.
        ServerCommands::call(Connection::CMD_BONUS_BOOSTER, {{"booster_id", boosterId}},
                             [relabel](const nlohmann::json&) { relabel(); });
    };
    WindowHelper::show<SendRequestFriendsWindow>({{"title", "enjoy_game_with_friends"},
                                                  {"requestType", "invite"},
                                                  {"users", Friends::invitableFriendIds()},
                                                  {"onOnSendRequest", onSent}});
}

// The children belong to the container, so the pointers are dropped before the base class disposes
// of them. Afterwards updateBooster() and showFreeTaken() do nothing.
void ShopPanelBoosterItem::onDispose() {
    _frame = nullptr;
    _title = nullptr;
    _buy.clear();
    _free = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
