#pragma once
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class Quad;
}  // namespace platform

// A score bar of the challenge result: a frame, a dark trough, and a fill that slides in from the
// bar's start to a share of its length in tenths, with a star riding just beyond the fill's end.
// It lies along x; the result window turns it upright.
class ChallengeScoreProgress : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* FRAME = "progress_bar_bg";
    static constexpr const char* FILL = "progress_bar_fill";
    static constexpr const char* STAR_FILLED = "small_star_fill_icon";
    static constexpr const char* STAR_EMPTY = "small_star_empty_icon";
    static constexpr uint32_t TROUGH_COLOR = 0x603215;
    static constexpr double FILL_SECONDS = 0.5;
    // The star stands here from the bar's start until the fill passes it, then this far beyond it.
    static constexpr float STAR_START = 30, STAR_BEYOND = 10;

    ChallengeScoreProgress();

    // Slides the fill to tenths of the bar (none for 0 or below) and shows the star, empty or filled.
    void showProgress(int tenths, bool emptyStar);
    void destroy() { dispose(); }

    // Where the fill's end is (0 before it moved) and where it is going.
    float fillEnd() const;
    float targetEnd() const { return _target; }
    int tenths() const { return _tenths; }
    platform::Image* star() const { return _star; }

    const char* typeName() const override { return "ChallengeScoreProgress"; }

  protected:
    void onDispose() override;

  private:
    void placeStar();

    platform::DisplayObjectContainer* _clip = nullptr;
    platform::Image* _fill = nullptr;
    platform::Image* _star = nullptr;
    float _fillWidth = 0, _height = 0;
    float _target = 0;
    int _tenths = 0;
};
