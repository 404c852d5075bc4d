#pragma once
#include <array>

#include "UI/mapElements/BaseMapAnimationLayer.h"
#include "UI/mapElements/MapAnimations5.h"

// The crystal caves: a mouth and three pairs of eyes in the rock, under slow lights; no stars.
class MapAnimations6 final : public BaseMapAnimationLayer {
  public:
    explicit MapAnimations6(int mapId) : BaseMapAnimationLayer(mapId) {}

    // The table stays episode 5's, but this map shows no stars.
    std::span<const StarRow> starsConfig() const override { return MapAnimations5::STARS; }
    int lightsCount() const override { return 5; }

    const char* typeName() const override { return "MapAnimations6"; }

  protected:
    void init() override;
};
