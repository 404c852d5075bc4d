/*
 * Keys a column's blast by its column and sends its two beams half a turn apart.
 */
#include "logicGame/view/animations/VLineBlowMovieAnimation.h"

#include <numbers>

int VLineBlowMovieAnimation::rowKey() const {
    return column();
}

void VLineBlowMovieAnimation::addRightArrows() {
    addBeam(beamReach(true), 0);
}

void VLineBlowMovieAnimation::addLeftArrows() {
    addBeam(beamReach(false), std::numbers::pi_v<float>);
}
