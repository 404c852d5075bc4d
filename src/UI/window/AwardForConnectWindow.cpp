#include "UI/window/AwardForConnectWindow.h"

#include "UI/elements/ProportionTextField.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "net/ServerCommands.h"

namespace {
constexpr uint32_t TEXT_COLOR = 0x6E3D15;
}

void AwardForConnectWindow::createContent() {
    auto text = std::make_unique<ProportionTextField>(300, 90, Language::getString("award_sn_descr"),
                                                      Fonts::CENTURY_BOLD, 30, TEXT_COLOR, true);
    text->setAutoScale(true);
    text->setHAlign(platform::HAlign::Center);
    addWndChildCenter(std::move(text), 40);
    auto coins = std::make_unique<ProportionTextField>(300, 50, std::to_string(COINS), Fonts::CENTURY_BOLD,
                                                       44, TEXT_COLOR, true);
    coins->setHAlign(platform::HAlign::Center);
    addWndChildCenter(std::move(coins), 130);
    _good = addWndChildCenter(
        std::make_unique<BaseButton>(Language::getString("good"), [this] { onClose(); }), 200);
}

void AwardForConnectWindow::handleClose() {
    ServerCommands::call("me/save", {{"coins_20", 1}},
                         guard([this](const nlohmann::json&) { BaseWindow::handleClose(); }),
                         guard([this] { BaseWindow::handleClose(); }));
}
