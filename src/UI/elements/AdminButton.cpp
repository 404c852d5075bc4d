/*
 * Draws a button face in one colour at run time, so no atlas picture is needed, and lays a centred
 * label over it. A press arrives as the TRIGGERED event and is passed on to the stored callback.
 */
#include "UI/elements/AdminButton.h"

#include "managers/Fonts.h"
#include "platform/draw/Canvas.h"
#include "platform/text/TextField.h"

namespace {

platform::Bitmap drawFace(uint32_t color) {
    platform::Canvas canvas(AdminButton::WIDTH, AdminButton::HEIGHT);
    canvas.fillRoundedRect({0, 0, float(AdminButton::WIDTH), float(AdminButton::HEIGHT)},
                           AdminButton::CORNER_RADIUS, color);
    return canvas.toBitmap();
}

platform::Texture face(uint32_t color) {
    // The redraw function captures just the colour, by value, so it does not depend on the button
    // being alive.
    return platform::textureOf(drawFace(color), [color] { return drawFace(color); });
}

}  // namespace

AdminButton::AdminButton(const std::string& text, std::function<void()> callback, uint32_t color)
    : platform::Button(face(color)), _callback(std::move(callback)) {
    auto label = std::make_unique<platform::TextField>(float(WIDTH), float(HEIGHT), text,
                                                       Fonts::HELVETICA_FONT, 14, 0xFFFFFF);
    label->setHAlign(platform::HAlign::Center);
    label->setVAlign(platform::VAlign::Center);
    label->setTouchable(false);
    _label = addChild(std::move(label));
    _triggerSub = on(platform::Event::TRIGGERED, [this](const platform::Event&) {
        // Called through a copy, because the callback may dispose this button and onDispose
        // empties the stored function.
        if (auto fn = _callback) fn();
    });
}

void AdminButton::onDispose() {
    _triggerSub.reset();
    _callback = nullptr;
    _label = nullptr;
    platform::Button::onDispose();
}
