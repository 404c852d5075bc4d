#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Tween;
}
class ProportionTextField;

// The big word of praise in the middle of the screen with its spoken sound: for a long chain of
// combinations after one move ("Nice one!", "Brilliant!", "Magnificent!") and for a chest piece
// arriving on the board. One shows at a time; the others wait in their order, and an index already
// waiting or showing is not asked for twice. The queue lives on the root view, apart from the level,
// so a praise asked for at the end of a level still plays after the level screen has gone.
class PromotionText : public platform::DisplayObjectContainer {
  public:
    static constexpr int NICE_ONE = 0;
    static constexpr int BRILLIANT = 1;
    static constexpr int MAGNIFICENT = 2;
    static constexpr int CHEST_ON_FIELD = 10;

    static constexpr double APPEAR_TIME = 0.3;
    static constexpr double DISAPPEAR_TIME = 1.0;
    static constexpr int APPEAR_RISE = 20;
    static constexpr int DISAPPEAR_RISE = 100;

    struct Look {
        int idx;
        int fontSize;    // design units before the screen's scale
        int boxHeight;   // the same
        int fontNumber;  // "Bookman_" + this
        const char* key;
        const char* sound;  // followed by the variant 0, 1 or 2
    };
    // FONT_SIZE, COLORS, the texts and the sounds by praise index; null for an index not in the table.
    static const Look* look(int idx);

    // The praise for the model's count of combinations since the last move: 3, 6 and every multiple
    // of 9 speak; other counts say nothing.
    static void say(int count);
    // The praise index of a count, -1 for none.
    static int indexForCount(int count);
    // Asks for the praise of an index.
    static void showText(int idx);

    explicit PromotionText(int idx);
    void play();
    void destroyPromo();
    int idx() const { return _idx; }
    const ProportionTextField* word() const { return _word; }

    // The indexes waiting or showing, the head first.
    static std::vector<int> queued();
    // Ends every praise and forgets the queue and the sound variants; for the end of the run and tests.
    static void reset();

    const char* typeName() const override { return "PromotionText"; }

  private:
    struct Entry {
        int idx;
        platform::Borrowed<PromotionText> text;
    };
    static void showNext();
    static bool tweenRunning();

    static inline std::vector<Entry> _stack;
    static inline std::shared_ptr<platform::Tween> _tw;
    static inline std::array<int, 4> _counters{};  // by the position of the index in the table

    ProportionTextField* _word = nullptr;
    int _idx;
};
