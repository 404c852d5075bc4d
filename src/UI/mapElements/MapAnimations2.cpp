/*
 * Passes a turn round a ring of looping clips: the one on show hides when its loop ends, and the
 * next appears after a pause. _current names the clip whose turn it is, already during its pause.
 * The star and light cycles of the base run independently beside it.
 */
#include "UI/mapElements/MapAnimations2.h"

#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"

void MapAnimations2::init() {
    for (size_t i = 0; i < _fireflies.size(); ++i) {
        const platform::Point at = FIREFLY_COORDS[i];
        platform::MovieClip* fly =
            addAndPlaySimpleMovie("Fireflies" + std::to_string(i + 1), at.x, at.y, FIREFLY_FPS, true);
        _fireflies[i] = fly;
        if (!fly) continue;
        fly->setScale(FIREFLY_SCALE);
        fly->setVisible(false);
        fly->stop();
        listen(fly, platform::Event::COMPLETE, [this, i] {
            // Only the clip whose turn it is may pass the turn on.
            if (size_t(_current) == i) nextFirefly();
        });
    }
    // _current starts at 0 and moves on first, so the second firefly opens after 2.5 - 1 = 1.5 s;
    // the third then waits 0.5 s and the first 2.5 s.
    nextFirefly();
    addLights();
    addStars();
    blinkLightning();
    blinkStars();
}

void MapAnimations2::nextFirefly() {
    if (platform::MovieClip* fly = _fireflies[size_t(_current)]) {
        fly->setVisible(false);
        fly->stop();
    }
    // The order is second, third, first, ...; a firefly the pack lacks is passed over.
    for (size_t tries = 0; tries < _fireflies.size(); ++tries) {
        _current = (_current + 1) % int(_fireflies.size());
        if (_fireflies[size_t(_current)]) break;
    }
    platform::MovieClip* next = _fireflies[size_t(_current)];
    if (!next) return;
    later(FIREFLY_PAUSE_BASE - _current, [next] {
        next->setVisible(true);
        next->play();
    });
}
