/*
 * Centres a mark picture on the badge's face and swaps it by type; clicks go through the base
 * button's callback.
 */
#include "UI/elements/CheckButton.h"

#include "managers/Atlases.h"

CheckButton::CheckButton(std::function<void()> onClick, const std::string& type)
    : BaseButton("", std::move(onClick), SKIN) {
    updateType(type);
}

const char* CheckButton::markTexture(const std::string& type) {
    if (type == TYPE_GREY) return "check_grey";
    if (type == TYPE_RED) return "uncheck";
    return "check";
}

void CheckButton::updateType(const std::string& type) {
    // The old mark goes first, so a missing texture leaves no mark rather than the former type's.
    if (_typeImg) _typeImg->dispose();
    _typeImg = nullptr;
    auto mark = Atlases::getImageFromTexture(markTexture(type));
    if (!mark) return;
    mark->setTouchable(false);
    mark->setName(markTexture(type));
    // Halved in whole pixels: a face of 41 and a mark of 20 give 10.
    mark->setPosition(float((int(_upTexture.width()) - int(mark->width())) >> 1),
                      float((int(_upTexture.height()) - int(mark->height())) >> 1));
    _typeImg = addChild(std::move(mark));
}

void CheckButton::onDispose() {
    _typeImg = nullptr;
    tutorKeys.clear();
    BaseButton::onDispose();
}
