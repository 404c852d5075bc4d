/*
 * Gives the platform button a skin of named atlas pictures, an optional label and a click sound.
 * Construction reads the skin first and then makes the label, whose box is measured from the up
 * picture. A press runs from the TRIGGERED event through onTouch, which plays the sound, to
 * onCallback, which runs the owner's function. Changing the skin swaps the pictures but leaves the
 * label's box as it was.
 */
#include "UI/elements/BaseButton.h"

#include <algorithm>
#include <vector>

#include "AppLog.h"
#include "Dimansion.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "platform/text/TextField.h"

namespace {

// Magenta and black squares: a missing picture must be seen at once, not mistaken for a look.
platform::Texture placeholder(int w, int h) {
    // At least one pixel each way, so that px.data() points at real pixels even for an empty size.
    w = std::max(1, w), h = std::max(1, h);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Integer division gives squares of 8 pixels: (0,0) sums to 0 and is magenta, (8,0)
            // sums to 1 and is black, (8,8) sums to 2 and is magenta again.
            const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = magenta ? 255 : 0, p[1] = 0, p[2] = magenta ? 255 : 0, p[3] = 255;
        }
    return platform::Texture::fromPixels(w, h, px.data());
}

}  // namespace

BaseButton::BaseButton(const std::string& label, std::function<void()> onClick,
                       const std::optional<Skin>& skin, std::string hint, std::string clickSound)
    : platform::Button(platform::Texture{}),
      _onClick(std::move(onClick)),
      _clickSound(std::move(clickSound)) {
    // The parameter hides the member of the same name, hence the explicit this.
    this->hint = std::move(hint);
    readSkin(skin ? *skin : SKIN_DEFAULT);
    if (!label.empty()) createLabel(label);
    _triggerSub = on(platform::Event::TRIGGERED, [this](const platform::Event&) { onTouch(); });
}

void BaseButton::readSkin(const Skin& skin) {
    _skin = skin;
    platform::Texture up = Atlases::getTexture(skin.normal);
    if (!up) {
        // Keep the size the owner laid out for: the picture this button had, else the common button's.
        int w = int(_upTexture.width()), h = int(_upTexture.height());
        // _upTexture still holds the previous skin's picture here; it is empty on the first read,
        // and then the default skin's size is used, or the constants if that picture is missing
        // too.
        if (!_upTexture) {
            const platform::Texture common = Atlases::getTexture(SKIN_DEFAULT.normal);
            w = common ? int(common.width()) : PLACEHOLDER_WIDTH;
            h = common ? int(common.height()) : PLACEHOLDER_HEIGHT;
        }
        AppLog::tr("[BaseButton] missing up texture:", skin.normal, "- a placeholder of", w, "x", h, "shows");
        up = placeholder(w, h);
    }
    _upTexture = up;
    // A state the skin does not name keeps the texture it had, so after a change of skin an
    // earlier hover picture can remain. A state named like the normal picture shares _upTexture,
    // and with it the placeholder when the picture is missing.
    auto state = [&](const std::optional<std::string>& name, platform::Texture& tex) {
        if (name) tex = *name == skin.normal ? _upTexture : Atlases::getTexture(*name);
    };
    state(skin.hover, _hoverTexture);
    state(skin.down, _downTexture);
    state(skin.disable, _disabledTexture);
    setTexture(State::Up, _upTexture);
    setTexture(State::Over, _hoverTexture);
    setTexture(State::Down, _downTexture);
    setTexture(State::Disabled, _disabledTexture);
}

void BaseButton::changeSkin(const Skin& skin) {
    readSkin(skin);
}

platform::TextField* BaseButton::createLabel(const std::string& text) {
    // An existing label just gets the new text; its box and any format set since stay.
    if (_label) {
        _label->setText(text);
        return _label;
    }
    // A texture of 200 by 60 gives a box of 170 by 50 with the margin of 30, or 166 by 50 with 34,
    // before propValue is applied. Pictures smaller than the margins are held at 0 instead of
    // going negative.
    const int margin = Language::isInternationale() ? 30 : 34;
    const int w = Dimansion::propValue(std::max(0, int(_upTexture.width()) - margin));
    const int h = Dimansion::propValue(std::max(0, int(_upTexture.height()) - 10));
    auto label =
        std::make_unique<platform::TextField>(float(w), float(h), text, Fonts::CENTURY_BOLD,
                                              float(Dimansion::propValue(LABEL_FONT_SIZE)), LABEL_COLOR);
    label->setAutoScale(true);
    // One line that shrinks: a label broken in two on a button's face crowds its edges.
    label->setWordWrap(false);
    label->setHAlign(platform::HAlign::Center);
    label->setTouchable(false);
    label->setGlow(platform::TextField::Glow{LABEL_RIM, 2, 3});
    label->setPosition(16, 5);
    _label = addChild(std::move(label));
    return _label;
}

void BaseButton::setLabel(const std::string& text) {
    // An empty text blanks an existing label but does not create one.
    if (_label)
        _label->setText(text);
    else if (!text.empty())
        createLabel(text);
}

void BaseButton::setLabelFormat(const LabelFormat& f) {
    // Without a label the format is dropped, not remembered, so the text has to be set first.
    if (!_label) return;
    if (f.x) _label->setX(*f.x);
    if (f.y) _label->setY(*f.y);
    // The box is set as a pair, so a missing side is filled in from the label's present size.
    if (f.width || f.height)
        _label->setBoxSize(f.width.value_or(_label->boxWidth()), f.height.value_or(_label->boxHeight()));
    if (f.fontSize) _label->setFontSize(*f.fontSize);
    if (f.color) _label->setColor(*f.color);
    if (f.font) _label->setFontName(*f.font);
    if (f.bold) _label->setBold(*f.bold);
    if (f.autoScale) _label->setAutoScale(*f.autoScale);
    if (f.wordWrap) _label->setWordWrap(*f.wordWrap);
    if (f.hAlign) _label->setHAlign(*f.hAlign);
    if (f.vAlign) _label->setVAlign(*f.vAlign);
}

void BaseButton::onTouch() {
    // The sound comes first: the callback may destroy this button, so no member is touched after
    // it.
    Sounds::playEffect(_clickSound);
    onCallback();
}

void BaseButton::onCallback() {
    // A copy: the callback may destroy this button, and with it the stored function.
    if (auto fn = _onClick) fn();
}

void BaseButton::dropClickHandling() {
    // Ends the reaction to presses while the button stays on screen; _onClick is kept, so a direct
    // call of onCallback still runs it.
    _triggerSub.reset();
    setTouchHandling(false);
}

void BaseButton::onDispose() {
    _triggerSub.reset();
    setTouchHandling(false);
    _onClick = nullptr;
    _skin = {};
    _label = nullptr;
    _upTexture = _hoverTexture = _downTexture = _disabledTexture = {};
    platform::Button::onDispose();
}
