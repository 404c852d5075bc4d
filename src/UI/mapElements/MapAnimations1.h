#pragma once
#include <array>

#include "UI/mapElements/BaseMapAnimationLayer.h"

namespace platform {
class Image;
}

// The meadow: a wheel swinging on its axle, a humming beehive and a rainbow that comes and goes with
// bursts of stars around its feet.
class MapAnimations1 final : public BaseMapAnimationLayer {
  public:
    static constexpr const char* WHEEL_TEXTURE = "WheelImg";
    static constexpr const char* BEEHIVE_CLIP = "Beehive";
    static constexpr const char* RAINBOW_TEXTURE = "rainbow";
    static constexpr float WHEEL_DEGREES = 10;
    static constexpr double WHEEL_SWING_SECONDS = 2;
    static constexpr double RAINBOW_FADE_SECONDS = 2;
    static constexpr double BURST_GROW_SECONDS = 0.6;

    struct BurstStar {
        float x, y, scale;
    };
    static constexpr std::array<BurstStar, 2> FIRST_BURST{{{60, 460, 0.3f}, {700, 410, 0.28f}}};
    static constexpr std::array<BurstStar, 3> SECOND_BURST{
        {{45, 315, 0.4f}, {80, 480, 0.28f}, {710, 475, 0.35f}}};
    static constexpr std::array<BurstStar, 4> THIRD_BURST{
        {{30, 465, 0.35f}, {60, 490, 0.3f}, {710, 275, 0.4f}, {720, 480, 0.34f}}};

    explicit MapAnimations1(int mapId) : BaseMapAnimationLayer(mapId) {}

    platform::Image* wheel() const { return _wheel; }
    platform::Image* rainbow() const { return _rainbow; }
    // The stars of the bursts still shining.
    int burstStars() const;

    const char* typeName() const override { return "MapAnimations1"; }

  protected:
    void init() override;

  private:
    void swingWheel(float toDegrees, int64_t lateMicros);
    // The rainbow's cycle, one step after another on the global clock.
    void rainbowStep(int step);
    template <size_t N>
    void burst(const std::array<BurstStar, N>& stars);

    platform::Image* _wheel = nullptr;
    platform::Image* _rainbow = nullptr;
};
