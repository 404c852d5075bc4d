#pragma once
#include "platform/ui/Layout.h"

namespace platform {

// Tiles left to right in rows, as many to a row as the list's width holds (or a set number), rows
// one under another.
class TiledRowsLayout : public Layout {
  public:
    TiledRowsLayout(float horizontalGap = 0, float verticalGap = 0)
        : horizontalGap(horizontalGap), verticalGap(verticalGap) {}

    float horizontalGap, verticalGap;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    // 0: as many as fit, at least one.
    int requestedColumnCount = 0;

    int columns(Point itemSize, float viewWidth) const;
    Rect itemRect(int index, Point itemSize, float viewWidth) const override;
    float contentHeight(int count, Point itemSize, float viewWidth) const override;
    std::pair<int, int> visibleRange(float top, float height, int count, Point itemSize,
                                     float viewWidth) const override;
};

}  // namespace platform
