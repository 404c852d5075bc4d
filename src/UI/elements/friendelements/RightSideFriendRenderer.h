#pragma once
#include "UI/elements/friendelements/SideFriendRenderer.h"

// The narrow row of the ranking beside a window in landscape.
class RightSideFriendRenderer : public SideFriendRenderer {
  public:
    static constexpr Sizes NARROW{210, 50, 20, 80, 14, true};

    explicit RightSideFriendRenderer(Ranking ranking) : SideFriendRenderer(std::move(ranking), NARROW) {}

    const char* typeName() const override { return "RightSideFriendRenderer"; }
};
