#pragma once
#include <string>

#include "UI/elements/CloudWithArrow.h"

class ProportionTextField;

// The character's speech: a cloud whose arrow points down to the left, at the character, holding the
// text of a language key, shrunk until it fits.
class PersText : public CloudWithArrow {
  public:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 90;
    static constexpr int FONT_SIZE = 16;
    // Keeps the words off the cloud's rounded edge.
    static constexpr int PADDING = 8;

    explicit PersText(const std::string& textKey);

    ProportionTextField* field() const { return _field; }
    const char* typeName() const override { return "PersText"; }

  protected:
    void onDispose() override;

  private:
    ProportionTextField* _field = nullptr;
};
