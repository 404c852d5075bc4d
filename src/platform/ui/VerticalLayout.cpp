/*
 * Computes the place of each row, the total height and the rows in view from one fixed item size,
 * with each row starting itemSize.y + gap below the one before.
 */
#include "platform/ui/VerticalLayout.h"

namespace platform {

Rect VerticalLayout::itemRect(int index, Point itemSize, float viewWidth) const {
    const float room = viewWidth - paddingLeft - paddingRight - itemSize.x;
    // In a view of 100 with side paddings of 10 and an item 40 wide, room is 40, so x is 10, 30 or
    // 50.
    const float x = paddingLeft + (hAlign == HAlign::Center ? room / 2 : hAlign == HAlign::Right ? room : 0);
    return {x, paddingTop + float(index) * (itemSize.y + gap), itemSize.x, itemSize.y};
}

float VerticalLayout::contentHeight(int count, Point itemSize, float) const {
    // The last row has no gap after it.
    const float rows = count > 0 ? float(count) * itemSize.y + float(count - 1) * gap : 0;
    return paddingTop + rows + paddingBottom;
}

std::pair<int, int> VerticalLayout::visibleRange(float top, float height, int count, Point itemSize,
                                                 float) const {
    return rowsInView(top, height, paddingTop, itemSize.y + gap, itemSize.y, count);
}

}  // namespace platform
