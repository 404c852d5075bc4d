#include "UI/panels/SocialConnectPanel.h"

#include "Dimansion.h"
#include "managers/Language.h"
#include "net/LocalConnection.h"
#include "net/social/BaseSNButton.h"
#include "net/social/SNConnection.h"
#include "platform/text/TextField.h"

namespace {
// The network's mark stands on a tile at the left of its button (design px of the 300 x 80 face);
// the name fills the rest, centred on the plate, whose middle is 38 px down (its shadow takes the
// lowest rows).
constexpr int LABEL_X = 76, LABEL_RIGHT_MARGIN = 14, LABEL_Y = 8, LABEL_BOTTOM_MARGIN = 12;
}  // namespace

SocialConnectPanel::SocialConnectPanel(std::function<void()> callback) : _callback(std::move(callback)) {
    const auto stored = LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK);
    const std::string sn = stored.is_string() ? stored.get<std::string>() : "";
    if (sn == SNConnection::PLATFORM_FB || sn == SNConnection::PLATFORM_VK ||
        sn == SNConnection::PLATFORM_OK) {
        addButton(sn);
    } else {
        for (const char* type :
             {SNConnection::PLATFORM_FB, SNConnection::PLATFORM_VK, SNConnection::PLATFORM_OK})
            addButton(type);
    }
    setScale(PANEL_SCALE);
}

void SocialConnectPanel::addButton(const std::string& type) {
    auto button = std::make_unique<BaseSNButton>(type, Language::getString("sn_connecting_" + type),
                                                 _life.guard([this](const std::string&) {
                                                     if (_callback) _callback();
                                                 }));
    button->setName("sn_" + type);
    // The panel is shown small: a label of the standard size would be hard to read.
    const float face = button->upTexture().width(), faceHeight = button->upTexture().height();
    button->setLabelFormat(
        {.x = float(Dimansion::propValue(LABEL_X)),
         .y = float(Dimansion::propValue(LABEL_Y)),
         .width = float(Dimansion::propValue(int(face) - LABEL_X - LABEL_RIGHT_MARGIN)),
         .height = float(Dimansion::propValue(int(faceHeight) - LABEL_Y - LABEL_BOTTOM_MARGIN)),
         .fontSize = LABEL_SIZE,
         .color = LABEL_COLOR,
         .wordWrap = false,
         .vAlign = platform::VAlign::Center});
    // On the glossy faces a pale label fades: a dark rim keeps it readable at any size.
    if (auto* label = button->labelField()) label->setGlow(platform::TextField::Glow{LABEL_RIM, 2, 3});
    float y = 0;
    if (!_buttons.empty()) y = _buttons.back()->y() + _buttons.back()->height() + BUTTON_GAP;
    button->setY(y);
    _buttons.push_back(addChild(std::move(button)));
}

void SocialConnectPanel::destroyPanel() {
    dispose();
}

void SocialConnectPanel::onDispose() {
    for (BaseSNButton* b : _buttons) b->destroyButton();
    _buttons.clear();
    _life.revoke();
    DisplayObjectContainer::onDispose();
}
