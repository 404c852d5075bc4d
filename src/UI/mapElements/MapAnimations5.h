#pragma once
#include <array>

#include "UI/mapElements/BaseMapAnimationLayer.h"

// The lagoon: a pair of eyes under the water and four balls that bob up at odd moments.
class MapAnimations5 final : public BaseMapAnimationLayer {
  public:
    static constexpr double EYES_PAUSE_SECONDS = 5;
    static constexpr float BALL_SCALE = 3.6f;
    // A ball comes back after a whole number of seconds drawn evenly from this range.
    static constexpr int BALL_PAUSE_MIN = 3;
    static constexpr int BALL_PAUSE_MAX = 7;
    static constexpr std::array<platform::Point, 4> BALL_COORDS{
        {{-32, 495}, {581, 228}, {184, 148}, {35, -27}}};
    static constexpr std::array<StarRow, 3> STARS{{{363, 475, 2}, {516, 545, 1}, {456, 584, 1.5}}};

    explicit MapAnimations5(int mapId) : BaseMapAnimationLayer(mapId) {}

    std::span<const StarRow> starsConfig() const override { return STARS; }
    int lightsCount() const override { return 5; }

    const char* typeName() const override { return "MapAnimations5"; }

  protected:
    void init() override;
};
