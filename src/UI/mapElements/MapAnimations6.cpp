/*
 * Starts four movies that replay after pauses of 3 to 5 seconds, then adds lights and sets them
 * blinking.
 */
#include "UI/mapElements/MapAnimations6.h"

void MapAnimations6::init() {
    replayAfterPause(addAndPlaySimpleMovie("Map6Mouth1", 272, 92), 4);
    replayAfterPause(addAndPlaySimpleMovie("Map6Eyes1", 96, 564), 5);
    replayAfterPause(addAndPlaySimpleMovie("Map6Eyes2", 401, 139), 4);
    replayAfterPause(addAndPlaySimpleMovie("Map6Eyes3", 402, 130), 3);
    addLights();
    blinkLightning();
}
