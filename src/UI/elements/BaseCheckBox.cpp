#include "UI/elements/BaseCheckBox.h"

#include "Dimansion.h"
#include "managers/Atlases.h"
#include "platform/text/TextField.h"

BaseCheckBox::BaseCheckBox(const std::string& label, std::function<void()> onCheck, const Skin& skin)
    : BaseButton(label, {}, skin, "", CLICK_SOUND), _onCheck(std::move(onCheck)) {
    const float w = _upTexture.width(), h = _upTexture.height();
    if (auto mark = Atlases::getImageFromTexture("check")) {
        mark->setTouchable(false);
        mark->setPosition(float((int(w) - int(mark->width())) >> 1),
                          float((int(h) - int(mark->height())) >> 1));
        _mark = addChild(std::move(mark));
    }
    // Owners format and fill the label later, so the box has one even without a text.
    platform::TextField* field = createLabel(label);
    field->setHAlign(platform::HAlign::Left);
    field->setVAlign(platform::VAlign::Center);
    field->setColor(LABEL_COLOR);
    // The buttons' dark rim keeps a pale label readable on a coloured face; around this dark label on
    // the window's paper it only smudges the letters.
    field->setGlow(std::nullopt);
    field->setPosition(w + 3, float((int(h) - int(field->boxHeight())) >> 1));
    // The label is part of the box: a tap on it ticks the box too.
    field->setTouchable(true);
}

void BaseCheckBox::setChecked(bool checked) {
    _checked = checked;
    if (_mark) _mark->setVisible(checked);
}

void BaseCheckBox::setLabelBox(int width, int height) {
    const float h = float(Dimansion::propValue(height));
    setLabelFormat(
        {.y = (_upTexture.height() - h) / 2, .width = float(Dimansion::propValue(width)), .height = h});
}

void BaseCheckBox::onCallback() {
    setChecked(!_checked);
    if (auto fn = _onCheck) fn();
}

void BaseCheckBox::onDispose() {
    _onCheck = nullptr;
    _mark = nullptr;
    BaseButton::onDispose();
}
