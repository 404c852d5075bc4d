/*
 * Lays out a task plate from the size of its own texture: the label is measured up from the foot
 * and the check mark hangs over the top-right corner. Completion drives both the mark's colour and
 * whether the button takes touches.
 */
#include "UI/elements/EarnButton.h"

#include <algorithm>

#include "Dimansion.h"
#include "UI/elements/CheckButton.h"
#include "platform/text/TextField.h"

namespace {
constexpr int SIDE_PADDING = 8;
constexpr int FOOT_PADDING = 10;
}  // namespace

EarnButton::EarnButton(const std::string& label, std::function<void()> onClick)
    : BaseButton("", std::move(onClick), SKIN) {
    const float w = _upTexture.width(), h = _upTexture.height();
    // The label sits on the plate's foot, one line height per line of its text.
    const int lines = 1 + int(std::ranges::count(label, '\n'));
    // The height grows upwards with the line count: a label with one line break has 2 lines, so 44
    // design pixels. The clamps below keep position and width from going negative on a small
    // plate.
    const float height = float(Dimansion::propValue(lines * LINE_HEIGHT));
    platform::TextField* field = createLabel(label);
    setLabelFormat({.x = float(SIDE_PADDING),
                    .y = std::max(0.f, h - height - float(FOOT_PADDING)),
                    .width = std::max(0.f, w - 2 * float(SIDE_PADDING)),
                    .height = height,
                    .fontSize = float(Dimansion::propValue(LABEL_FONT_SIZE)),
                    .vAlign = platform::VAlign::Center});
    field->setWordWrap(lines > 1);

    auto check = std::make_unique<CheckButton>(std::function<void()>{}, CheckButton::TYPE_RED);
    // The mark is display only: its action is empty and it takes no touches itself.
    check->setTouchable(false);
    check->setScale(CHECK_SCALE);
    check->setName("earn_check");
    // Half over the corner, so the mark reads as a badge of the plate.
    check->setPosition(w - check->width() * 0.75f, -check->height() * 0.25f);
    _check = addChild(std::move(check));
}

void EarnButton::setComplete(bool complete) {
    _complete = complete;
    if (_check) _check->updateType(complete ? CheckButton::TYPE_GREEN : CheckButton::TYPE_RED);
    // Setting false turns touches on again, so a subclass that wants the button dead must switch
    // them off after this call.
    setTouchable(!complete);
}

void EarnButton::onDispose() {
    _check = nullptr;
    BaseButton::onDispose();
}
