/*
 * Stacks a booster's picture and a small plate on a button face; the plate then carries either a
 * count text or a plus. A new frame has neither until addCounter or addPlus is called, and each of
 * these disposes of the other's child before it adds its own, so the two are not shown together.
 * Both are placed from the plate position given to the constructor.
 */
#include "UI/elements/BoosterInFrame.h"

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"

std::optional<platform::Point> BoosterInFrame::pictureOffset(int boosterId) {
    for (const Offset& o : BOOSTERS_COORS)
        if (o.boosterId == boosterId) return o.offset;
    return std::nullopt;
}

BoosterInFrame::BoosterInFrame(int boosterId, std::function<void()> onClick, bool opened, float scale,
                               float plateX, float plateY, float plateScale)
    : BaseButton("", std::move(onClick), SKIN_BOOSTER_ITEM),
      _boosterId(boosterId),
      _opened(opened),
      _platePos{plateX, plateY} {
    setScale(scale);
    // Booster 2 takes "booster_2" when opened and "booster_grey_2" when not; the same name later
    // marks the picture in the tree.
    const std::string name = std::string("booster_") + (opened ? "" : "grey_") + std::to_string(boosterId);
    if (auto picture = Atlases::getImageFromTexture(name)) {
        const auto offset = pictureOffset(boosterId);
        // An id missing from BOOSTERS_COORS is only logged, and its picture still shows, at the
        // default point.
        if (!offset) AppLog::tr("[BoosterInFrame] no picture offset for booster", boosterId);
        const platform::Point at = offset.value_or(platform::Point{});
        picture->setPosition(float(Dimansion::propValue(int(at.x))), float(Dimansion::propValue(int(at.y))));
        picture->setName(name);
        _picture = addChild(std::move(picture));
    }
    if (auto plate = Atlases::getImageFromTexture("rect_bg")) {
        plate->setScale(plateScale);
        plate->setPosition(plateX, plateY);
        _plate = addChild(std::move(plate));
    }
}

void BoosterInFrame::addCounter() {
    if (_plus) _plus->dispose();
    _plus = nullptr;
    // A repeated call keeps the present field together with its text.
    if (_counter) return;
    const int w = _plate ? int(_plate->width()) : 0, h = _plate ? int(_plate->height()) : 0;
    auto counter =
        std::make_unique<ProportionTextField>(w, h, "", Fonts::CENTURY_BOLD, 14, COUNTER_COLOR, true);
    counter->setPosition(_platePos.x, _platePos.y);
    _counter = addChild(std::move(counter));
}

void BoosterInFrame::setCounterValue(const std::string& text) {
    if (_counter) _counter->setText(text);
}

void BoosterInFrame::addPlus() {
    if (_counter) _counter->dispose();
    _counter = nullptr;
    if (_plus) return;
    auto plus = Atlases::getImageFromTexture("add_icon");
    if (!plus) return;
    const float plateW = _plate ? _plate->width() : 0;
    // A plate 40 wide and a plus 72 wide give a scale of 0.5: the plus is then 36 wide and,
    // starting 2 in from the plate's edge, leaves 2 free on either side.
    if (plus->width() > 0) plus->setScale((plateW - 4) / plus->width());
    plus->setPosition(_platePos.x + 2, _platePos.y + 2);
    _plus = addChild(std::move(plus));
}

void BoosterInFrame::onDispose() {
    _picture = _plate = _plus = nullptr;
    _counter = nullptr;
    BaseButton::onDispose();
}
