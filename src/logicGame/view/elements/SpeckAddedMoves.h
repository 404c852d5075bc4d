#pragma once
#include "platform/display/DisplayObjectContainer.h"

class ProportionTextField;

// The extra-moves badge of a new plain piece: a star with "+2" (or "+5s" on a
// timed level). When its piece goes it flies to the moves counter, which then
// gains the moves. Its pivot is its top-left corner.
class SpeckAddedMoves : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* PICTURE = "small_star_fill_icon";
    static constexpr const char* FONT = "Times New Roman";
    static constexpr int FONT_SIZE = 12;
    // The text's box is this much wider than the star, centred on it.
    static constexpr int TEXT_EXCESS = 10;

    // The text for the level being played.
    static std::string label();

    explicit SpeckAddedMoves(int type);
    int type() const { return _type; }
    const ProportionTextField* text() const { return _text; }
    void destroy() { dispose(); }
    const char* typeName() const override { return "SpeckAddedMoves"; }

  private:
    int _type;
    ProportionTextField* _text = nullptr;
};
