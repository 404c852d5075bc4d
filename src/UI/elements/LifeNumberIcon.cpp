/*
 * Stacks a number field over the life icon, the field covering the icon's whole area and shrinking
 * its text to fit.
 */
#include "UI/elements/LifeNumberIcon.h"

#include <string>

#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "platform/display/Image.h"

LifeNumberIcon::LifeNumberIcon(int number) {
    setTouchable(false);
    // These sizes serve when the icon texture is absent; otherwise they are replaced before the
    // icon is moved into the container.
    float w = 72, h = 66;
    if (auto icon = Atlases::getImageFromTexture(ICON)) {
        w = icon->width();
        h = icon->height();
        addChild(std::move(icon));
    }
    auto field = std::make_unique<ProportionTextField>(int(w), int(h), std::to_string(number),
                                                       Fonts::ARIAL_BLACK, FONT_SIZE, 0xFFFFFF, true);
    field->setAutoScale(true);
    _number = addChild(std::move(field));
}

void LifeNumberIcon::onDispose() {
    _number = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
