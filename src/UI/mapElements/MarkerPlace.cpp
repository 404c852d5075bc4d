#include "UI/mapElements/MarkerPlace.h"

#include <array>
#include <limits>
#include <optional>

namespace {
constexpr float GAP = 10;
constexpr int CANDIDATES = 3;

platform::Rect around(platform::Point centre, float width, float height) {
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

// The whole-number area of the candidate's intersection with the first button it overlaps; none when
// it overlaps none. Edges that only touch leave no area and do not count, while a sliver thinner than
// a pixel does, with an area of 0.
std::optional<long long> overlapArea(const platform::Rect& candidate,
                                     const std::vector<platform::Rect>& others) {
    for (const platform::Rect& other : others) {
        const platform::Rect cut = candidate.intersection(other);
        if (cut.width > 0 && cut.height > 0)
            return static_cast<long long>(double(cut.width) * double(cut.height));
    }
    return std::nullopt;
}
}  // namespace

MarkerPlace MarkerPlace::choose(const platform::Rect& button, const std::vector<platform::Rect>& others,
                                float width, float height, float scale, float areaWidth, float areaHeight) {
    const int bw = int(button.width), bh = int(button.height);
    const float gap = GAP * scale;
    const float cx = float(int(button.x + float(bw >> 1))), cy = float(int(button.y + float(bh >> 1)));
    const int halfW = int(width) >> 1, halfH = int(height) >> 1;
    const std::array<platform::Point, CANDIDATES> centres{{
        {cx, button.y - float(halfH) - gap},
        {button.x + float(bw) + float(halfW) + gap, cy},
        {button.x - float(halfW) - gap, cy},
    }};

    int chosen = -1;
    long long smallest = std::numeric_limits<long long>::max();
    int smallestAt = 0;
    for (int i = 0; i < CANDIDATES; ++i) {
        const platform::Rect r = around(centres[size_t(i)], width, height);
        // A place off the top or the bottom of the map would cut the photo: it is as good as taken, and
        // worse than any overlap.
        const bool offMap = r.top() < 0 || r.bottom() > areaHeight;
        const std::optional<long long> area =
            offMap ? std::numeric_limits<long long>::max() : overlapArea(r, others);
        if (!area) {
            chosen = i;
            break;
        }
        if (*area < smallest) smallest = *area, smallestAt = i;
    }
    if (chosen < 0) chosen = smallestAt;

    const platform::Rect r = around(centres[size_t(chosen)], width, height);
    if (r.left() < 0 || r.right() > areaWidth) chosen = 0;
    return {centres[size_t(chosen)], chosen};
}
