#pragma once
#include <functional>
#include <string>
#include <vector>

#include "UI/elements/BaseButton.h"
#include "UI/elements/TutorKeys.h"

namespace platform {
class Image;
}

// A round badge with a mark of its type: a ready-or-not status without a callback, or the OK and No
// buttons of a confirmation with one.
class CheckButton : public BaseButton, public TutorKeys {
  public:
    static constexpr const char* TYPE_GREEN = "green";
    static constexpr const char* TYPE_GREY = "grey";
    static constexpr const char* TYPE_RED = "red";
    static inline const Skin SKIN{"check_bg"};

    explicit CheckButton(std::function<void()> onClick = {}, const std::string& type = TYPE_GREEN);

    // Replaces the mark; a type other than the three constants shows the green mark.
    void updateType(const std::string& type);
    platform::Image* typeImg() const { return _typeImg; }
    // The texture of a type's mark.
    static const char* markTexture(const std::string& type);

    const char* typeName() const override { return "CheckButton"; }

  protected:
    void onDispose() override;

  private:
    platform::Image* _typeImg = nullptr;
};
