/*
 * Reports the outcome of a purchase on a plate with a text and an OK button. buyForCoins() runs
 * the purchase and sends either answer to show(), which passes it on as the `result` param.
 * createContent() builds the children without knowing the result, and init() then fills in the
 * text. placeAvatar() and offsetY() belong together: the second reads the position the first has
 * set.
 */
#include "UI/window/PurchaseResultWindow.h"

#include "UI/elements/BaseButton.h"
#include "UI/elements/WndSimpleTitle.h"
#include "helpers/WindowHelper.h"
#include "managers/Atlases.h"
#include "managers/Language.h"
#include "net/Connection.h"
#include "platform/display/Image.h"

namespace {
constexpr int MESSAGE_Y = 120, MESSAGE_WIDTH = 500, MESSAGE_HEIGHT = 180, MESSAGE_SIZE = 32;
constexpr int OK_Y = 350;
// How much of the avatar rises above the plate.
constexpr float AVATAR_RISE = 0.6f;
}  // namespace

void PurchaseResultWindow::show(bool result) {
    WindowHelper::show<PurchaseResultWindow>({{"result", result}});
}

void PurchaseResultWindow::buyForCoins(const StoreBuys::Product& product) {
    Connection::buyForCoins(
        product, [](const nlohmann::json&) { show(true); }, [] { show(false); });
}

void PurchaseResultWindow::createContent() {
    if (auto avatar = Atlases::getImageFromTexture(AVATAR)) {
        avatar->setTouchable(false);
        _avatar = _resourceBg->addChild(std::move(avatar));
    }
    // Created empty: the result is not known until init() sets the text.
    auto message = std::make_unique<WndSimpleTitle>(MESSAGE_WIDTH, MESSAGE_HEIGHT, "", MESSAGE_SIZE);
    message->setVAlign(platform::VAlign::Center);
    message->setWordWrap(true);
    message->setName("purchase_result_text");
    _message = addWndChildCenter(std::move(message), MESSAGE_Y);
    auto ok = std::make_unique<BaseButton>(
        Language::getString("btn_ok"),
        [this] {
            // The claim keeps a second tap on OK from starting the close again.
            if (claimClose()) handleClose();
        },
        BaseButton::SKIN_GREEN_SMALL);
    ok->setName("purchase_result_ok");
    _ok = addWndChildCenter(std::move(ok), OK_Y);
    placeAvatar();
}

void PurchaseResultWindow::init(WindowParams params) {
    build();
    const bool done = params.value<bool>("result");
    if (_message) _message->setText(Language::getString(done ? "purchase_window_ok" : "purchase_window_no"));
    BaseWindow::init(std::move(params));
}

void PurchaseResultWindow::placeAvatar() {
    if (!_avatar || !_bgImg) return;
    // A negative y lifts the avatar over the plate's edge: at a height of 200 it sits at -120,
    // with 120 above the plate and 80 on it.
    _avatar->setPosition((_bgImg->width() - _avatar->width()) / 2, -_avatar->height() * AVATAR_RISE);
}

int PurchaseResultWindow::offsetY() const {
    // Turns the rise into a positive distance at the window's scale: y -120 at scale 0.5 gives 60.
    // Without an avatar there is no rise.
    return _avatar ? int(-_avatar->y() * _resourceBg->scaleY()) : 0;
}

void PurchaseResultWindow::updateView() {
    // The avatar is placed first, so that offsetY() returns the current rise when the base lays
    // the window out.
    placeAvatar();
    BaseWindow::updateView();
}

void PurchaseResultWindow::onDispose() {
    _message = nullptr;
    _ok = nullptr;
    _avatar = nullptr;
    BaseWindow::onDispose();
}
