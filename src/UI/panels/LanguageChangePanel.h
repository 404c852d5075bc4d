#pragma once
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

class BaseLNGButton;

// One flag per language of the game, side by side. The current language's flag is marked and takes
// no touch; the other switches every text and the spoken sounds at once.
class LanguageChangePanel : public platform::DisplayObjectContainer {
  public:
    static constexpr float FLAG_GAP = 40;

    LanguageChangePanel();

    const std::vector<BaseLNGButton*>& flags() const { return _flags; }
    void destroyPanel() { dispose(); }

    const char* typeName() const override { return "LanguageChangePanel"; }

  protected:
    void onDispose() override;

  private:
    static void onFlag(const BaseLNGButton& flag);

    std::vector<BaseLNGButton*> _flags;
};
