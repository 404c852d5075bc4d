/*
 * Shows a short text with OK and, if there is something to confirm, Cancel. show packs its
 * arguments into params, createContent builds the controls with blank texts, and init fills them
 * in afterwards. Both ways out start the close first and run the callback second.
 */
#include "UI/window/MessageWindow.h"

#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "helpers/WindowHelper.h"
#include "managers/Fonts.h"
#include "managers/Language.h"

void MessageWindow::show(const std::string& msg, WindowParams::Callback onOk, const std::string& okText,
                         const std::string& title) {
    WindowParams params{{"msg", msg},
                        {"title", title.empty() ? Language::getString("have_not_internet_title") : title}};
    // An empty callback is left out altogether, because init decides by the key's presence whether
    // Cancel stays.
    if (onOk) params.set("onOk", std::move(onOk));
    if (!okText.empty()) params.set("okText", okText);
    WindowHelper::show<MessageWindow>(std::move(params));
}

void MessageWindow::createContent() {
    _title = addWndChildCenter(std::make_unique<WndSimpleTitle>(300, 60, "", 60), 30);
    auto message =
        std::make_unique<ProportionTextField>(300, 90, "", Fonts::CENTURY_BOLD, 50, 0x6E3D15, true);
    message->setAutoScale(true);
    _message = addWndChildCenter(std::move(message), 100);

    auto row = std::make_unique<platform::DisplayObjectContainer>();
    _ok = row->addChild(std::make_unique<BaseButton>(Language::getString("btn_ok"), [this] { onOkClick(); }));
    _cancel =
        row->addChild(std::make_unique<BaseButton>(Language::getString("btn_cancel"), [this] { onClose(); }));
    _cancel->setX(_ok->width() + BUTTON_GAP);
    _row = addWndChildCenter(std::move(row), ROW_Y);
}

void MessageWindow::init(WindowParams params) {
    // The base call has to come first: the fields and _params used below are ready only after it.
    BaseWindow::init(std::move(params));
    _message->setText(_params.value<std::string>("msg"));
    _title->setText(_params.value<std::string>("title"));
    if (!_params.has("onOk")) {
        _cancel->destroyButton();
        _cancel = nullptr;
        // The row was centred with two buttons in it, so it is centred again for OK alone.
        _row->setX(float(centredX(_row->width())));
    }
    if (const auto text = _params.value<std::string>("okText"); !text.empty()) _ok->setLabel(text);
}

void MessageWindow::onOkClick() {
    // The close through the base, so onCancel stays out of it.
    if (!claimClose()) return;
    BaseWindow::handleClose();
    _params.call("onOk");
}

void MessageWindow::handleClose() {
    BaseWindow::handleClose();
    // show never sets onCancel, so a dialog opened through it has no callback to run here.
    _params.call("onCancel");
}
