/*
 * Makes the text lines, photos, icons and coin stakes that challenge views share. line returns a
 * field that belongs to the caller, who still has to place it and add it; the add functions hang
 * their piece on the parent and return a plain pointer to it. addStake joins line and addIcon
 * around one point.
 */
#include "UI/elements/ChallengeParts.h"

#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserPhoto.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "platform/display/Image.h"

namespace ChallengeParts {

namespace {
constexpr int STAKE_WIDTH = 90;
constexpr int ICON_GAP = 6;
}  // namespace

std::unique_ptr<ProportionTextField> line(int width, int height, const std::string& text, int size,
                                          uint32_t color, platform::HAlign align) {
    auto field =
        std::make_unique<ProportionTextField>(width, height, text, Fonts::CENTURY_BOLD, size, color, true);
    field->setAutoScale(true);
    field->setHAlign(align);
    field->setVAlign(platform::VAlign::Center);
    return field;
}

UserViewWithBoldFrame* addPhoto(platform::DisplayObjectContainer& parent, User* user, float scale, float x,
                                float y) {
    auto view = std::make_unique<UserViewWithBoldFrame>();
    view->addUserPhoto(UserPhoto::of(user));
    view->setScale(scale);
    view->setPosition(x, y);
    view->setTouchable(false);
    return parent.addChild(std::move(view));
}

platform::Image* addIcon(platform::DisplayObjectContainer& parent, const char* name, float scale, float x,
                         float y) {
    auto image = Atlases::getImageFromTexture(name);
    if (!image) return nullptr;
    image->setScale(scale);
    image->setTouchable(false);
    image->setName(name);
    // The height is read after the scale is set, so the drawn picture is centred: y 50 and a drawn
    // height of 30 put its top at 35.
    image->setPosition(x, y - image->height() / 2);
    return parent.addChild(std::move(image));
}

Stake addStake(platform::DisplayObjectContainer& parent, int coins, const char* icon, float iconScale,
               float x, float y, int size) {
    Stake stake;
    auto amount =
        line(STAKE_WIDTH, size + 10, std::to_string(coins), size, TEXT_COLOR, platform::HAlign::Right);
    // For x 100, y 50 and size 20 the field's corner is at (10, 35), and the icon's left edge
    // comes to 106.
    amount->setPosition(x - STAKE_WIDTH, y - float(size + 10) / 2);
    stake.amount = parent.addChild(std::move(amount));
    // The icon is nullptr when its texture is missing, while the amount is still set.
    stake.icon = addIcon(parent, icon, iconScale, x + ICON_GAP, y);
    return stake;
}

}  // namespace ChallengeParts
