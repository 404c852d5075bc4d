#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Quad;
class TextField;
class TouchEvent;

// A one-line box the player types into. A tap focuses it: typing is asked of the system (the
// on-screen keyboard of a phone), the typed text arrives through the stage and is appended,
// Backspace takes the last character back and Enter ends the typing. A press anywhere else on the
// stage, or another input taking the focus, ends it too. The end of a long text stays in view.
class TextInput : public DisplayObjectContainer {
  public:
    static constexpr double BLINK_SECONDS = 0.5;

    TextInput(float width, float height, std::string fontName = {}, float fontSize = 12,
              uint32_t color = 0x000000);
    ~TextInput() override;

    const std::string& text() const;
    // Cut to maxChars; onChange is for the player's typing only.
    void setText(std::string text);
    // Shown in its own colour while the text is empty.
    void setPrompt(std::string prompt, uint32_t color = 0x999999);
    // Characters (not bytes) the text may hold; 0 for no limit.
    int maxChars() const { return _maxChars; }
    void setMaxChars(int n);

    bool hasFocus() const { return _focused == this; }
    // Needs the input to be on the stage.
    void setFocus();
    void clearFocus();

    std::function<void()> onChange;
    // Enter was pressed; the focus has gone.
    std::function<void()> onEnter;

    TextField* field() const { return _field; }
    Quad* caret() const { return _caret; }

    Rect bounds(const DisplayObject* space) const override;
    DisplayObject* hitTest(Point local) override;
    const char* typeName() const override { return "TextInput"; }

  protected:
    void onDispose() override;

  private:
    void onTouch(const TouchEvent& e);
    void type(const std::string& typed);
    void erase();
    void layoutText();
    void blink();

    static inline TextInput* _focused = nullptr;

    float _width, _height;
    int _maxChars = 0;
    TextField* _field;
    TextField* _prompt;
    Quad* _caret;
    Subscription _touchSub, _stageTextSub, _stageKeySub, _stageTouchSub;
    CallHandle _blink;
};

}  // namespace platform
