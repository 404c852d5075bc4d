#pragma once
#include <string>

#include "platform/display/Event.h"

namespace platform {

// "textInput", sent to the stage with the text typed (UTF-8), while typing has been asked for
// (SDL_StartTextInput).
class TextInputEvent : public Event {
  public:
    static constexpr const char* TEXT_INPUT = "textInput";

    explicit TextInputEvent(std::string text) : Event(TEXT_INPUT), _text(std::move(text)) {}
    const std::string& text() const { return _text; }

  private:
    std::string _text;
};

}  // namespace platform
