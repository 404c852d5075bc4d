/*
 * Collects typed text in one field and keeps the prompt and caret in step with it. A tap inside
 * the box leads to setFocus, which takes the focus shared by all inputs, subscribes to the stage's
 * text, key and touch events and starts SDL text input; clearFocus undoes this. In between, stage
 * events reach type and erase, which change the field and report through onChange. Edits and focus
 * changes go on to layoutText, which places text and caret and decides whether the prompt shows.
 */
#include "platform/ui/TextInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/TextInputEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/text/TextField.h"

namespace platform {

namespace {
// UTF-8 marks the second and later bytes of a character with the top bits 10: "é" is C3 A9, and A9
// & C0 is 80. Counting the other bytes therefore counts characters.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
int characters(const std::string& s) {
    return int(std::count_if(s.begin(), s.end(), [](char c) { return !continuation(c); }));
}
// The first n characters of a UTF-8 text.
std::string firstCharacters(const std::string& s, int n) {
    // Stops at the first byte of character n + 1, so no character is split. For "aéb" and n = 2 it
    // breaks at "b" with i = 3, keeping the three bytes of "aé".
    size_t i = 0;
    for (int seen = 0; i < s.size(); ++i) {
        if (!continuation(s[i]) && seen++ == n) break;
    }
    return s.substr(0, i);
}
}  // namespace

TextInput::TextInput(float width, float height, std::string fontName, float fontSize, uint32_t color)
    : _width(width), _height(height) {
    const auto makeField = [&](uint32_t rgb) {
        auto f = std::make_unique<TextField>(width, height, "", fontName, fontSize, rgb);
        f->setHAlign(HAlign::Left);
        f->setWordWrap(false);
        f->setAutoSize(AutoSize::Horizontal);
        f->setTouchable(false);
        return addChild(std::move(f));
    };
    _prompt = makeField(0x999999);
    _field = makeField(color);
    // A twelfth of the font size wide, but at least 1: size 24 gives 2, size 6 gives 1.
    _caret = addChild(std::make_unique<Quad>(std::max(1.f, fontSize / 12), fontSize, color));
    _caret->setVisible(false);
    _caret->setTouchable(false);
    setClipRect(Rect{0, 0, width, height});
    _touchSub = TouchEvent::listen(*this, [this](const TouchEvent& e) { onTouch(e); });
    layoutText();
}

const std::string& TextInput::text() const {
    return _field->text();
}

void TextInput::setText(std::string text) {
    if (_maxChars > 0 && characters(text) > _maxChars) text = firstCharacters(text, _maxChars);
    _field->setText(std::move(text));
    layoutText();
}

void TextInput::setPrompt(std::string prompt, uint32_t color) {
    _prompt->setText(std::move(prompt));
    _prompt->setColor(color);
    layoutText();
}

void TextInput::setMaxChars(int n) {
    _maxChars = std::max(0, n);
    // Sets the text again so that a lower limit cuts what is already there.
    setText(text());
}

void TextInput::setFocus() {
    if (hasFocus() || disposed()) return;
    Stage* s = stage();
    if (!s) return;
    // The old holder has to let go before typing starts below, since its clearFocus calls
    // SDL_StopTextInput and would otherwise switch off the new input's typing.
    if (_focused) _focused->clearFocus();
    _focused = this;
    _stageTextSub = s->on(TextInputEvent::TEXT_INPUT, [this](const Event& e) {
        if (auto* t = dynamic_cast<const TextInputEvent*>(&e)) type(t->text());
    });
    _stageKeySub = s->on(KeyEvent::KEY_DOWN, [this](const Event& e) {
        auto* k = dynamic_cast<const KeyEvent*>(&e);
        if (!k || k->key() != KeyEvent::Key::Other) return;
        if (k->keycode() == SDLK_BACKSPACE) {
            erase();
        } else if (k->keycode() == SDLK_RETURN || k->keycode() == SDLK_KP_ENTER) {
            // Before onEnter, so the handler finds the focus free and may give it to another
            // input.
            clearFocus();
            if (onEnter) onEnter();
        }
    });
    _stageTouchSub = TouchEvent::listen(*s, [this](const TouchEvent& e) {
        for (const Touch& t : e.touches())
            if (t.phase == TouchPhase::Began && !t.isTouching(this)) return clearFocus();
    });
    SDL_StartTextInput();
    _caret->setVisible(true);
    blink();
    layoutText();
}

void TextInput::clearFocus() {
    // Only the holder may go on; otherwise clearing an idle input would stop the typing of the one
    // in use.
    if (!hasFocus()) return;
    // Has to precede layoutText, which asks hasFocus() to show the prompt and would turn the caret
    // on again.
    _focused = nullptr;
    _stageTextSub.reset();
    _stageKeySub.reset();
    _stageTouchSub.reset();
    _blink.cancel();
    _caret->setVisible(false);
    SDL_StopTextInput();
    layoutText();
}

TextInput::~TextInput() {
    // Freed with its container, never disposed: the focus must not name it any more.
    if (hasFocus()) {
        _focused = nullptr;
        SDL_StopTextInput();
    }
}

void TextInput::onDispose() {
    // Goes before the base class disposal because it still lays out the field and caret, which are
    // children.
    clearFocus();
    _touchSub.reset();
    DisplayObjectContainer::onDispose();
}

void TextInput::blink() {
    // Each call plans one toggle and the toggle plans the next; the handle is kept so that
    // clearFocus can break the chain.
    _blink = Clocks::global().delayedCall(BLINK_SECONDS, guard([this] {
                                              _caret->setVisible(!_caret->visible());
                                              blink();
                                          }));
}

void TextInput::onTouch(const TouchEvent& e) {
    const Touch* t = e.getTouch(this, TouchPhase::Ended);
    // The release must also be inside the box, so a finger that slid off doesn't focus it. The
    // touch is in global coordinates, hence the bounds without a space.
    if (t && bounds(nullptr).contains({t->globalX, t->globalY})) setFocus();
}

void TextInput::type(const std::string& typed) {
    std::string next = text() + typed;
    if (_maxChars > 0 && characters(next) > _maxChars) next = firstCharacters(next, _maxChars);
    // In a full box the cut gives back the same text, and onChange stays silent.
    if (next == text()) return;
    _field->setText(std::move(next));
    layoutText();
    if (onChange) onChange();
}

void TextInput::erase() {
    std::string s = text();
    if (s.empty()) return;
    // Steps back from the last byte to the first byte of its character: for "aé", three bytes, cut
    // goes from 2 to 1 and "a" remains.
    size_t cut = s.size() - 1;
    while (cut > 0 && continuation(s[cut])) --cut;
    s.erase(cut);
    _field->setText(std::move(s));
    layoutText();
    if (onChange) onChange();
}

void TextInput::layoutText() {
    _prompt->setVisible(text().empty() && !hasFocus());
    const Rect tb = _field->textBounds();
    const float end = text().empty() ? 0 : tb.right();
    // Keep the end of the text, where the caret is, inside the box.
    const float shift = std::min(0.f, _width - end - 1 - _caret->quadWidth());
    // For a box 100 wide, text ending at 120 and a caret 1 wide, the shift is -22 and the caret
    // stands at 99, just inside. Text that fits isn't shifted.
    _field->setX(shift);
    _caret->setPosition(shift + end + 1, (_height - _caret->quadHeight()) / 2);
    // An edit shows the caret at once, even in the dark half of its blink.
    if (hasFocus()) _caret->setVisible(true);
}

Rect TextInput::bounds(const DisplayObject* space) const {
    // The box alone counts, not the children, since a long text reaches beyond it.
    return transformationMatrixTo(space).transformRect({0, 0, _width, _height});
}

DisplayObject* TextInput::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    return Rect{0, 0, _width, _height}.contains(local) ? this : nullptr;
}

}  // namespace platform
