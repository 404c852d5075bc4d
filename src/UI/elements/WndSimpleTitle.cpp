/*
 * Fixes font, colour, top alignment and shrinking for titles, leaving box, text and size to the
 * caller.
 */
#include "UI/elements/WndSimpleTitle.h"

#include "managers/Fonts.h"

WndSimpleTitle::WndSimpleTitle(int width, int height, std::string text, int fontSize)
    : ProportionTextField(width, height, std::move(text), Fonts::BOOKMAN_FONT, fontSize, COLOR, true) {
    setVAlign(platform::VAlign::Top);
    setAutoScale(true);
}
