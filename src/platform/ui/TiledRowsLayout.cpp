/*
 * Places equal tiles on a grid by arithmetic alone, so no tile needs to exist to be measured. The
 * column count comes first and the other methods derive their rows from it; they must be given the
 * same item size and view width to agree. Visible rows are found by rowsInView and turned back
 * into item indexes.
 */
#include "platform/ui/TiledRowsLayout.h"

namespace platform {

int TiledRowsLayout::columns(Point itemSize, float viewWidth) const {
    if (requestedColumnCount > 0) return requestedColumnCount;
    const float step = itemSize.x + horizontalGap;
    if (step <= 0) return 1;
    // One gap is added because n tiles have only n - 1 gaps: for a room of 100, tiles of 30 and
    // gaps of 5, 105 / 35 gives 3.
    const float room = viewWidth - paddingLeft - paddingRight + horizontalGap;
    return std::max(1, int(std::floor(room / step)));
}

Rect TiledRowsLayout::itemRect(int index, Point itemSize, float viewWidth) const {
    const int cols = columns(itemSize, viewWidth);
    const int row = index / cols, col = index % cols;
    return {paddingLeft + float(col) * (itemSize.x + horizontalGap),
            paddingTop + float(row) * (itemSize.y + verticalGap), itemSize.x, itemSize.y};
}

float TiledRowsLayout::contentHeight(int count, Point itemSize, float viewWidth) const {
    const int cols = columns(itemSize, viewWidth);
    // Rounds up, so a part-filled row counts: 7 tiles in 3 columns make 3 rows.
    const int rows = (count + cols - 1) / cols;
    const float tiles = rows > 0 ? float(rows) * itemSize.y + float(rows - 1) * verticalGap : 0;
    return paddingTop + tiles + paddingBottom;
}

std::pair<int, int> TiledRowsLayout::visibleRange(float top, float height, int count, Point itemSize,
                                                  float viewWidth) const {
    const int cols = columns(itemSize, viewWidth);
    const int rows = (count + cols - 1) / cols;
    const auto [first, last] =
        rowsInView(top, height, paddingTop, itemSize.y + verticalGap, itemSize.y, rows);
    // The last row may be part-filled: 3 rows of 3 would give 9, held to a count of 7.
    return {std::min(count, first * cols), std::min(count, last * cols)};
}

}  // namespace platform
