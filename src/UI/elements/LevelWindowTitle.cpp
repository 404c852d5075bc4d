/*
 * Puts a plank down first and a self-shrinking text field over it, with the field's box derived
 * from the plank's size.
 */
#include "UI/elements/LevelWindowTitle.h"

#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "platform/display/Image.h"

namespace {
// Of the plate, what the text leaves free on each side for the studs.
constexpr int SIDE_MARGIN = 36;
}  // namespace

LevelWindowTitle::LevelWindowTitle(const std::string& text) {
    setTouchable(false);
    if (auto plate = Atlases::getImageFromTexture(PLATE)) _plate = addChild(std::move(plate));
    // Without the plate texture a 360 by 64 box stands in, so the text still gets a field 288 wide
    // and 56 high.
    const int w = _plate ? int(_plate->width()) : 360, h = _plate ? int(_plate->height()) : 64;
    auto field = std::make_unique<ProportionTextField>(w - 2 * SIDE_MARGIN, h - 8, text, Fonts::BOOKMAN_FONT,
                                                       FONT_SIZE, COLOR, true);
    field->setAutoScale(true);
    field->setPosition(float(SIDE_MARGIN), 2);
    _text = addChild(std::move(field));
}

std::string LevelWindowTitle::text() const {
    // Reads as empty once the title is disposed.
    return _text ? _text->text() : "";
}

void LevelWindowTitle::onDispose() {
    _plate = nullptr;
    _text = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
