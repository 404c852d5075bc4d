/*
 * Offers the next chapter either free, after enough friends have helped, or for coins. init stacks
 * the window from the top: title, then friend slots or a sign-in panel, then the offer, whose top
 * depends on which of the two came before. Both buttons end in buy, which closes the window and
 * sends the request. The answer is handled without the window, by loading the new map behind a
 * loader.
 */
#include "UI/window/NewChapterWindow.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "AppLog.h"
#include "UI/MainView.h"
#include "UI/Map.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/friendelements/NewChapterFriendItem.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/panels/SocialConnectPanel.h"
#include "UI/window/ActionWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Atlases.h"
#include "managers/Episodes.h"
#include "managers/Fonts.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "managers/Requests.h"
#include "managers/Sounds.h"
#include "net/Connection.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "platform/display/Image.h"

namespace {
constexpr int TITLE_Y = 24, TITLE_WIDTH = 480, TITLE_HEIGHT = 50;
constexpr int TEXT_Y = 92, TEXT_WIDTH = 500, TEXT_HEIGHT = 64, TEXT_SIZE = 20;
constexpr int PLATE_Y = 172, PLATE_HEIGHT = 190;
// The name gap is in the slot's own units, so at scale 1.5 it takes 10 x 1.5 = 15 on the window.
constexpr float SLOT_SCALE = 1.5f, SLOT_NAME_GAP = 10;
constexpr int SIGN_IN_Y = 96;
constexpr int OFFER_GAP = 24, BUY_TEXT_HEIGHT = 64, BUTTON_GAP = 16;
// The body's lowest rows that its frame takes.
constexpr int BOTTOM_MARGIN = 30;
constexpr uint32_t TEXT_COLOR = 0x7A3A08;
}  // namespace

// The helper list is handed over here once. The slots and the offer both read it through
// helpers(), so they work from the same list.
NewChapterWindow* NewChapterWindow::show(bool afterComplete) {
    if (Episodes::isLastEpisode()) return nullptr;
    return WindowHelper::show<NewChapterWindow>(
        {{"friends", Requests::helpersUnlock()}, {"afterComplete", afterComplete}});
}

std::optional<StoreBuys::Product> NewChapterWindow::product() {
    const auto goods = StoreBuys::getStoreTypes(StoreBuys::TYPE_EPISODES);
    if (goods.empty()) return std::nullopt;
    return goods.front();
}

// Returns a reference, so the empty fallback is static and outlives the call. Otherwise the
// reference points into the window's params and is good only as long as they are.
const nlohmann::json& NewChapterWindow::helpers() const {
    static const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json* given = params().get<nlohmann::json>("friends");
    return given && given->is_array() ? *given : none;
}

void NewChapterWindow::init(WindowParams params) {
    // Stored before anything is built, because addFriendSlots and addOffer read the helpers
    // through params(). Left to the base call at the end, they would find no helpers and offer the
    // chapter for coins every time.
    _params = std::move(params);
    build();
    _product = product();
    if (!_product) AppLog::tr("[NewChapterWindow] the store sells no chapter: no buy button");

    auto title = std::make_unique<WndSimpleTitle>(
        TITLE_WIDTH, TITLE_HEIGHT, Language::getString("new_chapter_window_title"), TITLE_SIZE);
    title->setName("new_chapter_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);

    int offerTop = 0;
    if (SNConnection::isNO()) {
        // Friends' help needs a network: signing in is offered, and the window gives way to it.
        auto panel = std::make_unique<SocialConnectPanel>(guard([this] { onClose(); }));
        panel->setName("new_chapter_sign_in");
        panel->setScale(SocialConnectPanel::PANEL_SCALE);
        _signIn = _resourceBg->addChild(std::move(panel));
        _signIn->setPosition(float(centredX(_signIn->width())), float(Dimansion::propValue(SIGN_IN_Y)));
        // The panel's height is known only once it is scaled and placed, so the offer's top is
        // measured: a panel at 96 that is 200 high gives 96 + 200 + 24 = 320.
        offerTop = int(_signIn->y() + _signIn->height()) + OFFER_GAP;
    } else {
        auto text = std::make_unique<ProportionTextField>(TEXT_WIDTH, TEXT_HEIGHT,
                                                          Language::getString("new_chapter_window_desc1"),
                                                          Fonts::BOOKMAN_FONT, TEXT_SIZE, TEXT_COLOR, true);
        text->setWordWrap(true);
        text->setAutoScale(true);
        text->setName("new_chapter_text");
        _text = addWndChildCenter(std::move(text), TEXT_Y);
        addFriendSlots();
        // Worked out from constants, 172 + 190 + 24 = 386, so the offer keeps its place even when
        // the plate's texture is missing.
        offerTop = PLATE_Y + PLATE_HEIGHT + OFFER_GAP;
    }
    addOffer(offerTop);
    // Runs after addOffer because it measures the panel and the offer as one block.
    if (_signIn) centreSignInOffer();
    BaseWindow::init(_params);
}

void NewChapterWindow::centreSignInOffer() {
    // Without the friends' plate the sign-in and the offer are shorter than the body: they stand in
    // the middle of the room under the title, not at its top with an empty third below.
    if (!_bgImg || !_title) return;
    // The offer is either text with an optional buy button or "open" alone, so some entries are
    // null and both loops skip them.
    const std::array<platform::DisplayObject*, 4> parts{_signIn, _buyText, _buy, _open};
    float bottom = 0;
    for (const platform::DisplayObject* part : parts)
        if (part) bottom = std::max(bottom, part->y() + part->height());
    const float roomTop = _title->y() + _title->height();
    const float roomBottom = _bgImg->height() - float(Dimansion::propValue(BOTTOM_MARGIN));
    const float top = _signIn->y();
    // With the title ending at 74, the room ending at 570 and a block from 96 to 400, the spare
    // height is 496 - 304 = 192. Half of it puts the block's top at 74 + 96 = 170, a shift of 74.
    // floor keeps the shift whole.
    const float shift = std::floor(roomTop + (roomBottom - roomTop - (bottom - top)) / 2 - top);
    // The block only ever moves down. One that is too tall for the room, or already low enough,
    // stays where it was built.
    if (shift <= 0) return;
    for (platform::DisplayObject* part : parts)
        if (part) part->setY(part->y() + shift);
}

void NewChapterWindow::addFriendSlots() {
    if (auto plate = Atlases::getImageFromTexture(PLATE)) {
        plate->setTouchable(false);
        _plate = addWndChildCenter(std::move(plate), PLATE_Y);
    }
    // Without the plate's texture the slots spread over a centred area of 500 by 190, so they
    // still get sensible places.
    const float plateX = _plate ? _plate->x() : float(centredX(float(TEXT_WIDTH)));
    const float plateW = _plate ? _plate->width() : float(TEXT_WIDTH);
    const float plateH = _plate ? _plate->height() : float(PLATE_HEIGHT);
    const float plateY = _plate ? _plate->y() : float(PLATE_Y);
    const nlohmann::json& records = helpers();
    for (size_t i = 0; i < _slots.size(); ++i) {
        auto slot = std::make_unique<NewChapterFriendItem>();
        slot->setName("new_chapter_slot_" + std::to_string(i));
        slot->setScale(SLOT_SCALE);
        // Slot i shows the i-th helper, when he is one of the player's app friends.
        if (i < records.size()) {
            const std::string id = Friends::idOf(records[i], "user_id");
            const auto& known = Friends::appFriendsObj();
            // An empty or unknown id leaves the slot without a user. The helper still counts in
            // addOffer, which goes by the number of records and not by the filled slots.
            if (const auto it = known.find(id); !id.empty() && it != known.end()) slot->setUser(it->second);
        }
        // The names of neighbouring slots keep apart: each within its third of the plate.
        const float third = plateW / float(_slots.size());
        if (auto* name = slot->text(); name && slot->photo()) {
            // The box is sized inside the scaled slot, so the third is divided by the scale first:
            // a plate 500 wide gives 166.7 / 1.5 - 10, about 101.
            const float width = third / SLOT_SCALE - SLOT_NAME_GAP;
            name->setBoxSize(width, name->boxHeight());
            name->setX(slot->photo()->x() - width / 2);
        }
        // The slot must be in _resourceBg before it is measured in that parent's coordinates.
        NewChapterFriendItem* placed = _resourceBg->addChild(std::move(slot));
        // Each slot, photo and name together, in the middle of its third of the plate.
        const platform::Rect box = placed->bounds(_resourceBg);
        // The last term allows for a slot whose drawn area does not start at its origin. With
        // plateX 100 and thirds of 160, slot 1 has its middle at 340. A box 100 wide that starts
        // 20 left of the origin gives x = 340 - 50 + 20 = 310, so it covers 290 to 390.
        placed->setPosition(plateX + third * (float(i) + 0.5f) - box.width / 2 - (box.x - placed->x()),
                            plateY + (plateH - box.height) / 2 - (box.y - placed->y()));
        _slots[i] = placed;
    }
}

void NewChapterWindow::addOffer(int top) {
    if (int(helpers().size()) >= COUNT_HELPERS) {
        auto open = std::make_unique<BaseButton>(
            Language::getString("open"), [this] { onOpen(); }, BaseButton::SKIN_ORANGE);
        open->setName("new_chapter_open");
        _open = addWndChildCenter(std::move(open), top);
        return;
    }
    auto text = std::make_unique<ProportionTextField>(TEXT_WIDTH, BUY_TEXT_HEIGHT,
                                                      Language::getString("new_chapter_window_desc2"),
                                                      Fonts::BOOKMAN_FONT, TEXT_SIZE, TEXT_COLOR, true);
    text->setWordWrap(true);
    text->setAutoScale(true);
    text->setName("new_chapter_buy_text");
    _buyText = addWndChildCenter(std::move(text), top);
    // With nothing to sell the text stands alone and _buy stays null.
    if (!_product) return;
    auto buy = std::make_unique<BuyForCoinsMiddleButton>(_product->coins, Language::getString("open_for"),
                                                         [this] { onBuy(); });
    buy->setName("new_chapter_buy");
    _buy = addWndChildCenter(std::move(buy), top + BUY_TEXT_HEIGHT + BUTTON_GAP);
}

void NewChapterWindow::onOpen() {
    buy(true);
}

void NewChapterWindow::onBuy() {
    buy(false);
}

void NewChapterWindow::buy(bool byHelpers) {
    // The product is checked first, so a missing one returns without claiming the close.
    if (!_product || !claimClose()) return;
    handleClose();
    // This points to a string literal, and neither callback below captures the window, so both can
    // run after it is gone.
    const char* how = byHelpers ? "open" : "buy";
    // Every answer but a refusal (onFail) has opened the chapter.
    auto onOk = [](const nlohmann::json&) { enterNextChapter(); };
    auto onFail = [how] { AppLog::tr("[NewChapterWindow]", how, ":: refused"); };
    // Enough friends helped: the server opens the chapter at the price given, with no coin check here.
    if (byHelpers)
        Connection::callMethod(Connection::CMD_PAYMENT_PRODUCT,
                               {{"id", _product->id}, {"product_coins", _product->coins}}, std::move(onOk),
                               std::move(onFail));
    else
        Connection::buyForCoins(*_product, std::move(onOk), std::move(onFail));
}

void NewChapterWindow::enterNextChapter() {
    Connection::shell().showTransitionLoader([] {
        Sounds::playEffect(UNLOCK_SOUND);
        // The loader is hidden by the map's own callback, so it stays up until the map calls back.
        Map::gotoCurrentUserEpisode([] { Connection::shell().hideTransitionLoader(); });
    });
}

void NewChapterWindow::handleCloseClick() {
    // Read before the base starts the close, so the choice does not depend on what closing does to
    // the params. buy calls handleClose and not this method.
    const bool afterComplete = params().value<bool>("afterComplete");
    BaseWindow::handleCloseClick();
    if (afterComplete) ActionWindow::checkAction();
}

void NewChapterWindow::onDispose() {
    _title = nullptr;
    _text = nullptr;
    _plate = nullptr;
    _slots = {};
    _signIn = nullptr;
    _buyText = nullptr;
    _open = nullptr;
    _buy = nullptr;
    BaseWindow::onDispose();
}
