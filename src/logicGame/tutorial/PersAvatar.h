#pragma once
#include <string>

#include "platform/display/DisplayObjectContainer.h"

class PersText;
namespace platform {
class Image;
}

// The character of a tutorial step: its picture ("finish_lv_" + the step's suffix) and, when the step
// has something to say, the speech cloud at its right, a little below its top.
class PersAvatar : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* IMG_PREFIX = "finish_lv_";
    static constexpr int TEXT_Y = 30;

    PersAvatar(const std::string& suffix, const std::string& textKey);

    platform::Image* picture() const { return _picture; }
    PersText* text() const { return _text; }
    const char* typeName() const override { return "PersAvatar"; }

  protected:
    void onDispose() override;

  private:
    platform::Image* _picture = nullptr;
    PersText* _text = nullptr;
};
