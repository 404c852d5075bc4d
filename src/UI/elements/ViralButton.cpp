/*
 * Adds a plate and a number to the round button's lower right and refreshes the number on each
 * REQUESTS_UPDATE. The number is read from Requests every time, so the button keeps no count of
 * its own. Its text is empty until the first update.
 */
#include "UI/elements/ViralButton.h"

#include <string>

#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Requests.h"
#include "netuser/User.h"
#include "platform/display/Image.h"

namespace {
constexpr uint32_t COUNT_COLOR = 0xFFFFFF;
constexpr int COUNT_SIZE = 18;
}  // namespace

ViralButton::ViralButton(std::function<void()> onClick) : LobbyRoundButton(PICTURE, std::move(onClick)) {
    auto plate = Atlases::getImageFromTexture(PLATE);
    // Without the plate picture these sizes still give the number a box and a place.
    const float pw = plate ? plate->width() : 44, ph = plate ? plate->height() : 26;
    // The plate sticks out by a tenth of its width: on a picture 80 wide, a plate of 44 runs from
    // 40.4 to 84.4.
    const float x = float(_upTexture.width()) - pw * 0.9f, y = float(_upTexture.height()) - ph;
    if (plate) {
        plate->setTouchable(false);
        plate->setPosition(x, y);
        addChild(std::move(plate));
    }
    auto count = std::make_unique<ProportionTextField>(int(pw), int(ph), "", Fonts::CENTURY_BOLD, COUNT_SIZE,
                                                       COUNT_COLOR, true);
    count->setAutoScale(true);
    count->setHAlign(platform::HAlign::Center);
    count->setVAlign(platform::VAlign::Center);
    count->setPosition(x, y);
    count->setName("count");
    _count = addChild(std::move(count));
    follow(UserEvent::REQUESTS_UPDATE, [this] { updateCurrentCount(); });
}

void ViralButton::updateCurrentCount() {
    // Anything other than an array counts as 0 requests.
    const auto& toMe = Requests::requestsToMe();
    if (_count) _count->setText(std::to_string(toMe.is_array() ? toMe.size() : 0));
}

void ViralButton::onDispose() {
    _count = nullptr;
    LobbyRoundButton::onDispose();
}
