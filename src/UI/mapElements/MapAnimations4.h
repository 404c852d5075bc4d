#pragma once
#include <array>

#include "UI/mapElements/BaseMapAnimationLayer.h"

// The deep mine: eyes blinking in the dark and a cube that turns over now and then.
class MapAnimations4 final : public BaseMapAnimationLayer {
  public:
    static constexpr std::array<StarRow, 5> STARS{
        {{545, 140, 2}, {295, 455, 1}, {675, 575, 1.5}, {555, 365, 2.1}, {220, 725, 3}}};

    explicit MapAnimations4(int mapId) : BaseMapAnimationLayer(mapId) {}

    std::span<const StarRow> starsConfig() const override { return STARS; }
    int lightsCount() const override { return 3; }

    const char* typeName() const override { return "MapAnimations4"; }

  protected:
    void init() override;
};
