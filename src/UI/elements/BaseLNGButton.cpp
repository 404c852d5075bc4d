/*
 * Builds a flag button whose click hands the button itself to the owner's callback, so one
 * callback can serve several flags and tell them apart by type().
 */
#include "UI/elements/BaseLNGButton.h"

#include "managers/Atlases.h"
#include "managers/Language.h"

BaseLNGButton::BaseLNGButton(std::string code, const std::string& label, Callback onClick)
    : BaseButton(label, {}, Skin{"flag_" + code}), _type(std::move(code)), _onFlag(std::move(onClick)) {
    if (_type != Language::lang()) return;
    setTouchable(false);
    if (auto mark = Atlases::getImageFromTexture("check")) {
        mark->setScale(2);
        mark->setTouchable(false);
        mark->setPosition(_upTexture.width() - mark->width() - 5, _upTexture.height() - mark->height() - 5);
        addChild(std::move(mark));
    }
}

void BaseLNGButton::onCallback() {
    // Called through a copy, because a callback that disposes of this button clears _onFlag while
    // it runs.
    if (auto fn = _onFlag) fn(*this);
}

void BaseLNGButton::onDispose() {
    _onFlag = nullptr;
    BaseButton::onDispose();
}
