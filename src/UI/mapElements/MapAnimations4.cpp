/*
 * Starts three movies, replays each after a pause of 4 or 6 seconds, then adds blinking lights and
 * stars.
 */
#include "UI/mapElements/MapAnimations4.h"

void MapAnimations4::init() {
    replayAfterPause(addAndPlaySimpleMovie("Map4Eyes1", 18, 478), 4);
    replayAfterPause(addAndPlaySimpleMovie("Map4Eyes2", 176, 239), 6);
    replayAfterPause(addAndPlaySimpleMovie("Map4Cube", 472, 384), 4);
    addLights();
    addStars();
    blinkLightning();
    blinkStars();
}
