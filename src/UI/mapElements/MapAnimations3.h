#pragma once
#include <array>

#include "UI/mapElements/BaseMapAnimationLayer.h"

namespace platform {
class Image;
}

// The snowy mine: two glowing heaps of coal, a scallop that opens now and then and the rails.
class MapAnimations3 final : public BaseMapAnimationLayer {
  public:
    // One glow's endless round: fade in, stay, fade out, wait (seconds); the first round starts late
    // by its delay.
    struct Glow {
        double delay, in, stay, out, wait;
    };
    static constexpr Glow COAL1_GLOW{0, 1, 1.5, 1, 2};
    static constexpr Glow COAL2_GLOW{0.75, 1, 2, 1.2, 2.2};
    static constexpr double SCALLOP_PAUSE_SECONDS = 5;
    static constexpr float SCALLOP_FPS = 20;
    static constexpr std::array<StarRow, 5> STARS{
        {{328, 302, 1}, {261, 584, 3}, {545, 351, 2.2}, {528, 518, 4}, {392, 728, 2}}};

    explicit MapAnimations3(int mapId) : BaseMapAnimationLayer(mapId) {}

    std::span<const StarRow> starsConfig() const override { return STARS; }
    int lightsCount() const override { return 5; }
    platform::Image* coal1() const { return _coal1; }
    platform::Image* coal2() const { return _coal2; }

    const char* typeName() const override { return "MapAnimations3"; }

  protected:
    void init() override;

  private:
    void glow(platform::Image* coal, Glow g, double delay, int64_t lateMicros);

    platform::Image* _coal1 = nullptr;
    platform::Image* _coal2 = nullptr;
};
