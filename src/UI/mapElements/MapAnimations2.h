#pragma once
#include <array>

#include "UI/mapElements/BaseMapAnimationLayer.h"

// The desert at dusk: three fireflies that light up one after another.
class MapAnimations2 final : public BaseMapAnimationLayer {
  public:
    static constexpr float FIREFLY_FPS = 24;
    static constexpr float FIREFLY_SCALE = 3.6f;
    // The pause before firefly i (0-based) is shown: 2.5 - i seconds.
    static constexpr double FIREFLY_PAUSE_BASE = 2.5;
    static constexpr std::array<platform::Point, 3> FIREFLY_COORDS{{{50, 620}, {57, 300}, {472, 228}}};
    static constexpr std::array<StarRow, 4> STARS{
        {{283, 232, 1}, {510, 355, 3}, {456, 584, 2.2}, {306, 414, 4}}};

    explicit MapAnimations2(int mapId) : BaseMapAnimationLayer(mapId) {}

    std::span<const StarRow> starsConfig() const override { return STARS; }
    int lightsCount() const override { return 3; }
    // The firefly shown or waiting to be shown (0-based).
    int currentFirefly() const { return _current; }
    platform::MovieClip* firefly(int i) const { return _fireflies[size_t(i)]; }

    const char* typeName() const override { return "MapAnimations2"; }

  protected:
    void init() override;

  private:
    void nextFirefly();

    std::array<platform::MovieClip*, 3> _fireflies{};
    int _current = 0;
};
