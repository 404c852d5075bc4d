#include "UI/elements/TabButton.h"

#include "Dimansion.h"
#include "platform/text/TextField.h"

TabButton::TabButton(const std::string& name, const std::string& label,
                     std::function<void(TabButton*)> onClick, const std::optional<Skin>& skin)
    : BaseButton(label, {}, skin, "", CLICK_SOUND), _onTab(std::move(onClick)) {
    setName(name);
    if (platform::TextField* field = labelField()) {
        setLabelFormat({.y = field->y() - 3,
                        .height = upTexture().height(),
                        .fontSize = float(Dimansion::propValue(LABEL_FONT_SIZE))});
    }
}

void TabButton::setSelected(bool selected) {
    if (_disabled) return;
    _selected = selected;
    setTouchable(!selected);
    setButtonState(selected ? State::Disabled : State::Up);
}

void TabButton::setDisabled() {
    _disabled = true;
    // The display button then neither changes its look under a touch nor triggers.
    setEnabled(false);
}

void TabButton::onTouch() {
    if (!_disabled) BaseButton::onTouch();
}

void TabButton::onCallback() {
    if (_disabled || !_onTab) return;
    auto fn = _onTab;  // the callback may change tabs and so this button
    fn(this);
}
