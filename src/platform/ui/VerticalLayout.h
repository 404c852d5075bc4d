#pragma once
#include "platform/ui/Layout.h"

namespace platform {

// Rows one under another, gap apart, inside the padding.
class VerticalLayout : public Layout {
  public:
    explicit VerticalLayout(float gap = 0) : gap(gap) {}

    float gap;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0;

    Rect itemRect(int index, Point itemSize, float viewWidth) const override;
    float contentHeight(int count, Point itemSize, float viewWidth) const override;
    std::pair<int, int> visibleRange(float top, float height, int count, Point itemSize,
                                     float viewWidth) const override;
};

}  // namespace platform
