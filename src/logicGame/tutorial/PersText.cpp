/*
 * Fills a speech cloud with one translated text field, inset by PADDING and scaled down when the
 * words need more room.
 */
#include "logicGame/tutorial/PersText.h"

#include "Dimansion.h"
#include "UI/elements/HintBubble.h"
#include "UI/elements/ProportionTextField.h"
#include "managers/Fonts.h"
#include "managers/Language.h"

PersText::PersText(const std::string& textKey)
    : CloudWithArrow({.w = WIDTH, .h = HEIGHT, .p = POSITION_LEFTDOWN}) {
    setTouchable(false);
    // 200 by 90 less 8 on each side leaves the words 184 by 74.
    auto field = std::make_unique<ProportionTextField>(WIDTH - 2 * PADDING, HEIGHT - 2 * PADDING,
                                                       Language::getString(textKey), Fonts::CENTURY_BOLD,
                                                       FONT_SIZE, HintBubble::TEXT_COLOR);
    field->setAutoScale(true);
    field->setPosition(float(Dimansion::propValue(PADDING)), float(Dimansion::propValue(PADDING)));
    field->setName("pers_text_field");
    // Only observed: the next line hands the field over.
    _field = field.get();
    addContentChild(std::move(field));
}

void PersText::onDispose() {
    _field = nullptr;
    CloudWithArrow::onDispose();
}
