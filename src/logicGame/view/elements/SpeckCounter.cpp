/*
 * Builds a badge from a background and a number drawn over it; the number stays blank until
 * setCount is called.
 */
#include "logicGame/view/elements/SpeckCounter.h"

#include <string>

#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "platform/display/Image.h"

SpeckCounter::SpeckCounter() {
    setTouchable(false);
    float w = 0, h = 0;
    if (auto bg = Atlases::getImageFromTexture(PICTURE)) {
        w = bg->texture().width(), h = bg->texture().height();
        addChild(std::move(bg));
    }
    _text = addChild(std::make_unique<ProportionTextField>(int(w), int(h), "", Fonts::CENTURY_BOLD, FONT_SIZE,
                                                           COLOR, true));
    setScale(SCALE);
    // The pivot is in unscaled units, so half the texture's size is the centre whatever SCALE is.
    setPivot(w / 2, h / 2);
}

void SpeckCounter::setCount(int count) {
    if (_text) _text->setText(std::to_string(count));
}
