/*
 * Converts the pointer's stage positions into a display object's own coordinates. A null space
 * leaves them in stage coordinates.
 */
#include "platform/input/Touch.h"

namespace platform {

Point Touch::location(const DisplayObject* space) const {
    return space ? space->globalToLocal({globalX, globalY}) : Point{globalX, globalY};
}

Point Touch::previousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({previousGlobalX, previousGlobalY})
                 : Point{previousGlobalX, previousGlobalY};
}

Point Touch::movement(const DisplayObject* space) const {
    // Subtracts after converting both points, so the result is in the units of space.
    const Point a = location(space), b = previousLocation(space);
    return {a.x - b.x, a.y - b.y};
}

}  // namespace platform
