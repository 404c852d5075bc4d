/*
 * Converts the box and font size through Dimansion::propValue on the way to the base constructor;
 * this happens once, so a later change of screen size does not reach an existing field.
 */
#include "UI/elements/ProportionTextField.h"

#include "Dimansion.h"

ProportionTextField::ProportionTextField(int width, int height, std::string text, std::string fontName,
                                         int fontSize, uint32_t color, bool bold)
    : platform::TextField(float(Dimansion::propValue(width)), float(Dimansion::propValue(height)),
                          std::move(text), std::move(fontName), float(Dimansion::propValue(fontSize)),
                          color) {
    setBold(bold);
    setKerning(true);
    setTouchable(false);
}
