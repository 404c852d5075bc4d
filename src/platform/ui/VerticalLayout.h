#pragma once
#include "platform/text/TextLayout.h"
#include "platform/ui/Layout.h"

namespace platform {

// Rows one under another, gap apart, inside the padding; across, at the left, centred or at the right
// of the view less its side paddings.
class VerticalLayout : public Layout {
  public:
    explicit VerticalLayout(float gap = 0) : gap(gap) {}

    float gap;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    HAlign hAlign = HAlign::Left;

    Rect itemRect(int index, Point itemSize, float viewWidth) const override;
    float contentHeight(int count, Point itemSize, float viewWidth) const override;
    std::pair<int, int> visibleRange(float top, float height, int count, Point itemSize,
                                     float viewWidth) const override;
};

}  // namespace platform
