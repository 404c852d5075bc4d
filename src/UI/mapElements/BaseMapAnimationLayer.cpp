/*
 * Gives map layers their building blocks: star and light cycles that restart themselves, clips,
 * delayed calls and listeners. The add methods create the children and fill the lists that the
 * blink methods animate, so adding must come first. In both cycles a fade-in is linked to a
 * fade-out, and the end of one chosen fade-out starts the next round, handing on how far the clock
 * ran past it. Callbacks are wrapped in guard, and onDispose cancels what is still pending.
 */
#include "UI/mapElements/BaseMapAnimationLayer.h"

#include <algorithm>

#include "AppLog.h"
#include "Dimansion.h"
#include "managers/Atlases.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

namespace {
// The delay of light k of a cycle: the lights come one after another.
constexpr double LIGHT_STEP_SECONDS = 4;
// With no third light to start the next cycle, the cycle's own length does.
constexpr double LIGHT_CYCLE_SECONDS = 16;
}  // namespace

BaseMapAnimationLayer::BaseMapAnimationLayer(int mapId) : _mapId(mapId) {
    setName("map_decoration");
    // The map takes the touches that land on its decoration.
    setTouchable(false);
    // Clips that stand over the map's edge must not widen the picture area, which centres the map.
    setClipRect(platform::Rect{0, 0, float(Dimansion::MAP_HD_WIDTH), float(Dimansion::MAP_HD_HEIGHT)});
}

void BaseMapAnimationLayer::destroy() {
    dispose();
}

// ---- stars ----

void BaseMapAnimationLayer::addStars() {
    const auto rows = starsConfig();
    if (rows.empty()) return;
    // One test before the loop covers every row, so the log gets one line and the images below
    // need no null check.
    if (!Atlases::getTexture(STAR_TEXTURE)) {
        AppLog::tr("[BaseMapAnimationLayer] map", _mapId, ": no picture", STAR_TEXTURE, "- no stars");
        return;
    }
    for (const StarRow& row : rows) {
        auto star = Atlases::getImageFromTexture(STAR_TEXTURE);
        star->setPivot(star->quadWidth() / 2, star->quadHeight() / 2);
        star->setPosition(row.x, row.y);
        star->setScale(STAR_SCALE);
        star->setAlpha(0);
        _stars.push_back(addChild(std::move(star)));
    }
}

void BaseMapAnimationLayer::blinkStars() {
    startStarCycle(0);
}

// Runs one round: each star waits for its own delay, fades in for 1 s and out for 1 s. The last
// row sets the period: with a delay of 4 there, the next round starts after 4 + 1 + 1 = 6 s. If no
// star was built, n is 0 and nothing starts.
void BaseMapAnimationLayer::startStarCycle(int64_t lateMicros) {
    const auto rows = starsConfig();
    const size_t n = std::min(rows.size(), _stars.size());
    for (size_t i = 0; i < n; ++i) {
        platform::Image* star = _stars[i];
        auto in = startTween(star, STAR_FADE_SECONDS);
        if (!in) return;
        in->setDelay(rows[i].delay).fadeTo(1);
        auto out = std::make_shared<platform::Tween>(star, STAR_FADE_SECONDS);
        out->fadeTo(0);
        const bool isLast = i + 1 == rows.size();
        // The callback takes a raw pointer because a shared one, stored in the tween's own
        // onComplete, would make the tween keep itself alive.
        platform::Tween* outRaw = out.get();
        out->onComplete = guard([this, outRaw, star, isLast] { onStarsComplete(*outRaw, star, isLast); });
        // The fade-out is not put on the clock here; it follows the fade-in as its next tween, so
        // the row's delay applies only once.
        in->nextTween = std::move(out);
        catchUp(*in, lateMicros);
    }
}

void BaseMapAnimationLayer::onStarsComplete(const platform::Tween& tween, platform::Image*, bool isLast) {
    // If the step ran 10 ms past the end of the fade-out, the next round begins 10 ms in, and the
    // error does not add up over the rounds.
    if (isLast) startStarCycle(tween.carryOverMicros());
}

// ---- lights ----

void BaseMapAnimationLayer::addLights() {
    // Names count from 1 and stored indexes from 0. When light 2 is missing, _lightIndex holds 0
    // and 2, so the third light keeps its own delay and its part in restarting the cycle.
    for (int k = 1; k <= lightsCount(); ++k) {
        const std::string name = "map_" + std::to_string(_mapId) + "_light_" + std::to_string(k);
        auto light = Atlases::getImageFromTexture(name);
        if (!light) {
            AppLog::tr("[BaseMapAnimationLayer] map", _mapId, ": no picture", name,
                       "- that light is left out");
            continue;
        }
        // The height scales with the width: a picture 375 wide gets scale 2 on the 750 wide map.
        // The lower bound of 1 prevents a division by zero.
        light->setScale(float(Dimansion::MAP_HD_WIDTH) / std::max(1.f, light->quadWidth()));
        light->setPosition(0, 0);
        light->setAlpha(0);
        _lights.push_back(addChild(std::move(light)));
        _lightIndex.push_back(k - 1);
    }
}

void BaseMapAnimationLayer::blinkLightning() {
    startLightCycle(0);
}

// Runs one round in which light k waits 4k seconds, then fades in for 4 s and out for 4 s. Each
// light thus rises while the one before it falls. The third begins at 8 s and ends at 16 s, which
// starts the next round.
void BaseMapAnimationLayer::startLightCycle(int64_t lateMicros) {
    bool restarts = false;
    for (size_t i = 0; i < _lights.size(); ++i) {
        platform::Image* light = _lights[i];
        const int index = _lightIndex[i];
        auto in = startTween(light, LIGHT_FADE_SECONDS);
        if (!in) return;
        in->setDelay(LIGHT_STEP_SECONDS * index).fadeTo(LIGHT_PEAK_ALPHA);
        auto out = std::make_shared<platform::Tween>(light, LIGHT_FADE_SECONDS);
        out->fadeTo(0);
        const bool isThird = index == LIGHT_CYCLE_INDEX;
        // Remembers whether some light of this round will restart the cycle; if none will, the
        // delayed call after the loop has to.
        restarts = restarts || isThird;
        platform::Tween* outRaw = out.get();
        out->onComplete = guard([this, outRaw, light, isThird] { onLightComplete(*outRaw, light, isThird); });
        in->nextTween = std::move(out);
        catchUp(*in, lateMicros);
    }
    // A missing third picture must not stop the others after one round.
    if (!restarts && !_lights.empty() && lightsCount() > LIGHT_CYCLE_INDEX)
        later(LIGHT_CYCLE_SECONDS, [this] { startLightCycle(0); });
}

void BaseMapAnimationLayer::onLightComplete(const platform::Tween& tween, platform::Image*, bool isThird) {
    if (isThird) startLightCycle(tween.carryOverMicros());
}

// ---- clips, pictures, calls ----

platform::MovieClip* BaseMapAnimationLayer::addAndPlaySimpleMovie(const std::string& atlas, float x, float y,
                                                                  float fps, bool loop) {
    auto clip = Atlases::getClip(atlas, fps);
    if (!clip) {
        AppLog::tr("[BaseMapAnimationLayer] map", _mapId, ": no clip", atlas, "- it is left out");
        return nullptr;
    }
    clip->setName(atlas);
    clip->setPosition(x, y);
    clip->setLoop(loop);
    platform::MovieClip* raw = addChild(std::move(clip));
    _movies.push_back(raw);
    // The clip is on the juggler as well as in the child list, so onDispose must take it off both.
    if (platform::Juggler* clock = platform::Juggler::global()) clock->add(*raw);
    raw->play();
    return raw;
}

// Works from the clip's COMPLETE event. The pause function is called again at each end, so it may
// give a different length every time. The delayed call makes the clip visible in either case,
// which changes nothing if it was not hidden.
void BaseMapAnimationLayer::replayAfterPause(platform::MovieClip* clip, std::function<double()> pause,
                                             bool hideWhilePaused) {
    if (!clip) return;
    listen(clip, platform::Event::COMPLETE, [this, clip, pause = std::move(pause), hideWhilePaused] {
        clip->stop();
        if (hideWhilePaused) clip->setVisible(false);
        later(pause(), [clip] {
            clip->setVisible(true);
            clip->play();
        });
    });
}

void BaseMapAnimationLayer::replayAfterPause(platform::MovieClip* clip, double pause, bool hideWhilePaused) {
    replayAfterPause(
        clip, [pause] { return pause; }, hideWhilePaused);
}

void BaseMapAnimationLayer::later(double seconds, std::function<void()> fn) {
    // Calls that have run are dropped before a new one is stored; otherwise the list would grow
    // with each round of an endless cycle.
    std::erase_if(_calls, [](const platform::CallHandle& h) { return !h.pending(); });
    _calls.push_back(platform::Clocks::global().delayedCall(seconds, guard(std::move(fn))));
}

platform::Image* BaseMapAnimationLayer::addPicture(const std::string& name, float x, float y) {
    auto image = Atlases::getImageFromTexture(name);
    if (!image) {
        AppLog::tr("[BaseMapAnimationLayer] map", _mapId, ": no picture", name, "- it is left out");
        return nullptr;
    }
    image->setName(name);
    image->setPosition(x, y);
    return addChild(std::move(image));
}

// A null target gives null as well, so callers can pass a picture that was not found and simply
// skip the animation. A null transition means linear.
std::shared_ptr<platform::Tween> BaseMapAnimationLayer::startTween(platform::DisplayObject* target,
                                                                   double seconds,
                                                                   platform::Transition transition) {
    platform::Juggler* clock = platform::Juggler::global();
    if (!target || !clock) return nullptr;
    return clock->tween(target, seconds, transition ? transition : platform::Transitions::linear);
}

void BaseMapAnimationLayer::catchUp(platform::Tween& tween, int64_t lateMicros) {
    // A tween made while the clock steps waits for the next step; it makes up for the part of this
    // step that came after the tween it follows had ended.
    if (lateMicros > 0) tween.advanceTime(double(lateMicros) * 1e-6);
}

void BaseMapAnimationLayer::listen(platform::DisplayObject* child, const std::string& type,
                                   std::function<void()> fn) {
    if (!child) return;
    _subscriptions.push_back(child->on(type, guard([fn = std::move(fn)](const platform::Event&) { fn(); })));
}

// A clip counts once for being on the clock and once more for each tween it has, since clips are
// children too.
size_t BaseMapAnimationLayer::heldBy(const platform::Juggler& clock) const {
    size_t n = 0;
    for (const platform::MovieClip* movie : _movies) n += clock.contains(movie);
    for (int i = 0; i < numChildren(); ++i) n += clock.countTweens(childAt(i));
    return n;
}

// Calls and listeners go first, so that none of them can start a clip or a tween again during the
// teardown. Clips and tweens then leave the clock while their objects still exist.
void BaseMapAnimationLayer::onDispose() {
    for (platform::CallHandle& call : _calls) call.cancel();
    _calls.clear();
    _subscriptions.clear();
    platform::Juggler* clock = platform::Juggler::global();
    for (platform::MovieClip* movie : _movies) {
        movie->stop();
        if (clock) clock->remove(movie);
    }
    _movies.clear();
    // Goes from the last child to the first, so a child that leaves the list on disposal does not
    // shift those still to be visited.
    for (int i = numChildren() - 1; i >= 0; --i) {
        platform::DisplayObject* child = childAt(i);
        if (clock) clock->removeTweens(child);
        child->dispose();
    }
    // These lists hold plain pointers to children that are now disposed, so they must not outlast
    // them.
    _stars.clear();
    _lights.clear();
    _lightIndex.clear();
    DisplayObjectContainer::onDispose();
}
