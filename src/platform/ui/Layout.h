#pragma once
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display/Geometry.h"

namespace platform {

// Where a list puts its rows. Every row of a list has the size of its first row, so a layout finds
// the rows in view without measuring the others.
class Layout {
  public:
    virtual ~Layout() = default;

    // The place of the row of an item, in the list's content space.
    virtual Rect itemRect(int index, Point itemSize, float viewWidth) const = 0;
    virtual float contentHeight(int count, Point itemSize, float viewWidth) const = 0;
    // The items whose rows overlap the content from top to top + height: [first, last).
    virtual std::pair<int, int> visibleRange(float top, float height, int count, Point itemSize,
                                             float viewWidth) const = 0;

  protected:
    // Rows of rowHeight, rowStep apart from firstY on: those that overlap [top, top + height).
    static std::pair<int, int> rowsInView(float top, float height, float firstY, float rowStep,
                                          float rowHeight, int rows) {
        if (rows <= 0 || rowStep <= 0 || height <= 0) return {0, 0};
        const int first = int(std::floor((top - firstY - rowHeight) / rowStep)) + 1;
        const int last = int(std::ceil((top + height - firstY) / rowStep));
        return {std::clamp(first, 0, rows), std::clamp(last, 0, rows)};
    }
};

}  // namespace platform
