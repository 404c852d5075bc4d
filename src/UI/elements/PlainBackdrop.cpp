/*
 * Creates the colour quad and the title once, then leaves their size and place to updateView,
 * which must run after construction and again whenever the screen size changes.
 */
#include "UI/elements/PlainBackdrop.h"

#include "Dimansion.h"
#include "managers/Fonts.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"

PlainBackdrop::PlainBackdrop(uint32_t color) {
    _bg = addChild(std::make_unique<platform::Quad>(1, 1, color));
    _title =
        addChild(std::make_unique<platform::TextField>(400, 60, "", Fonts::BOOKMAN_FONT, 40, TITLE_COLOR));
    _title->setAutoScale(true);
    _title->setHAlign(platform::HAlign::Center);
    setTouchable(false);
}

void PlainBackdrop::setTitle(const std::string& text) {
    _title->setText(text);
}

void PlainBackdrop::updateView(float titleShareOfHeight) {
    const float w = float(Dimansion::width()), h = float(Dimansion::height());
    _bg->setQuadSize(w, h);
    _title->setPosition(float(int((w - _title->width()) / 2)), float(int(h * titleShareOfHeight)));
}
