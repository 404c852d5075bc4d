#include "UI/mapElements/MapAnimations6.h"

void MapAnimations6::init() {
    replayAfterPause(addAndPlaySimpleMovie("Map6Mouth1", 271, 134), 4);
    replayAfterPause(addAndPlaySimpleMovie("Map6Eyes1", 108, 540), 5);
    replayAfterPause(addAndPlaySimpleMovie("Map6Eyes2", 392, 232), 4);
    replayAfterPause(addAndPlaySimpleMovie("Map6Eyes3", 393, 223), 3);
    addLights();
    blinkLightning();
}
