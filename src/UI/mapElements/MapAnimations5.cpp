/*
 * Sets up the eyes and one movie per entry of BALL_COORDS, each replaying after a pause, then adds
 * the lights and stars before blinking them.
 */
#include "UI/mapElements/MapAnimations5.h"

#include "platform/core/Random.h"
#include "platform/display/MovieClip.h"

void MapAnimations5::init() {
    replayAfterPause(addAndPlaySimpleMovie("Map5Yeys1", 236, 446), EYES_PAUSE_SECONDS, true);
    for (size_t i = 0; i < BALL_COORDS.size(); ++i) {
        const platform::Point at = BALL_COORDS[i];
        platform::MovieClip* ball = addAndPlaySimpleMovie("Map5Balls" + std::to_string(i + 1), at.x, at.y);
        if (!ball) continue;
        ball->setScale(BALL_SCALE);
        replayAfterPause(
            ball,
            [] {
                // The + 1 keeps the longest pause in the draw: 7 - 3 + 1 gives five values, 3 to
                // 7.
                return double(BALL_PAUSE_MIN +
                              platform::Random::nextInt(BALL_PAUSE_MAX - BALL_PAUSE_MIN + 1));
            },
            true);
    }
    addLights();
    addStars();
    blinkLightning();
    blinkStars();
}
