#pragma once
#include <string>

#include "UI/elements/EarnButton.h"

class StarSparkle;
namespace platform {
class Image;
}

// One day of the daily chest's five-day streak: the coins that day brings, over the picture of a
// stack that grows with the day, with the day's number as its hint. It has no click action.
class ChestWindowDailyBtn : public EarnButton {
  public:
    static constexpr float PICTURE_SCALE = 0.7f;
    static constexpr float FADED_ALPHA = 0.5f;
    static constexpr uint32_t GLOW_COLOR = 0x6E3812;

    // The day index 0 to 4 (day number index + 1) and the coins shown as text.
    ChestWindowDailyBtn(int day, const std::string& label);

    int day() const { return _day; }
    // Marks the day against the streak's day that waits (0 when today's chest is taken): a past day
    // is complete, the waiting day carries the red mark and a sparkle that repeats while the button
    // lives, a later day is faded without a mark. With nothing to take no day takes touches.
    void showStreak(int bonusReady);
    bool isCurrent() const { return _sparkle != nullptr; }
    platform::Image* picture() const { return _picture; }
    StarSparkle* sparkle() const { return _sparkle; }

    const char* typeName() const override { return "ChestWindowDailyBtn"; }

  protected:
    void onDispose() override;

  private:
    int _day;
    platform::Image* _picture = nullptr;
    StarSparkle* _sparkle = nullptr;
};
