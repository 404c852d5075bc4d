/*
 * Sets up two coals that glow in endless rounds, a clip that rests between plays and a still
 * picture of rails, then adds the lights and stars of the base and starts their cycles. Each coal
 * keeps its own rhythm, because its glow restarts from the end of its own fade-out.
 */
#include "UI/mapElements/MapAnimations3.h"

#include "platform/display/Image.h"
#include "platform/tween/Tween.h"

void MapAnimations3::init() {
    if ((_coal1 = addPicture("Coal1Light", -8, 600))) _coal1->setAlpha(0);
    if ((_coal2 = addPicture("Coal2Light", 588, 568))) _coal2->setAlpha(0);
    glow(_coal1, COAL1_GLOW, COAL1_GLOW.delay, 0);
    glow(_coal2, COAL2_GLOW, COAL2_GLOW.delay, 0);
    replayAfterPause(addAndPlaySimpleMovie("Map3Scallop", 168, 296, SCALLOP_FPS), SCALLOP_PAUSE_SECONDS);
    addPicture("Map3Rails", 152, 860);
    addLights();
    addStars();
    blinkLightning();
    blinkStars();
}

// The first round uses the row's delay and later ones its wait. A missing coal gets no tween, so
// its cycle ends here.
void MapAnimations3::glow(platform::Image* coal, Glow g, double delay, int64_t lateMicros) {
    auto in = startTween(coal, g.in);
    if (!in) return;
    in->setDelay(delay).fadeTo(1);
    auto out = std::make_shared<platform::Tween>(coal, g.out);
    // This delay counts from the end of the fade-in, so it is the time the coal stays fully lit.
    out->setDelay(g.stay).fadeTo(0);
    platform::Tween* raw = out.get();
    // The wait is the next round's delay.
    out->onComplete = guard([this, coal, g, raw] { glow(coal, g, g.wait, raw->carryOverMicros()); });
    in->nextTween = std::move(out);
    catchUp(*in, lateMicros);
}
