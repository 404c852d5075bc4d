#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/Transitions.h"

namespace platform {
class Image;
class Juggler;
class MovieClip;
class Tween;
}  // namespace platform

// An episode's living map: twinkling stars, light overlays as wide as the map and small clips, over
// the map picture and under the level buttons. The map puts the layer in its picture area, so every
// position is in design map pixels (750 x 1000) and the layer scales with the picture.
//
// Everything the layer starts (tweens of its children, clips on the global clock, delayed calls) is
// tied to its life: disposing it cancels all of it at once, so nothing of an old layer runs on after
// the map is rebuilt. A missing picture or clip is left out with one log line; the rest runs.
class BaseMapAnimationLayer : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* STAR_TEXTURE = "star_lightning_2";
    static constexpr float STAR_SCALE = 0.4f;
    static constexpr double STAR_FADE_SECONDS = 1;
    static constexpr double LIGHT_FADE_SECONDS = 4;
    static constexpr float LIGHT_PEAK_ALPHA = 0.6f;
    // The light whose fade-out starts the next cycle of lights.
    static constexpr int LIGHT_CYCLE_INDEX = 2;
    static constexpr float DEFAULT_MOVIE_FPS = 18;

    struct StarRow {
        float x, y;
        double delay;  // seconds from the start of a cycle
    };

    // Builds the layer of a class and starts its animations; a virtual hook cannot run from the
    // constructor of the base.
    template <class Layer>
    static std::unique_ptr<Layer> create(int mapId) {
        auto layer = std::make_unique<Layer>(mapId);
        static_cast<BaseMapAnimationLayer&>(*layer).init();
        return layer;
    }

    explicit BaseMapAnimationLayer(int mapId);

    int mapId() const { return _mapId; }
    // Stops everything the layer started and disposes it.
    void destroy();

    // One row [x, y, delay] per star; the stars' cycle begins again when the last row has faded out.
    virtual std::span<const StarRow> starsConfig() const { return {}; }
    // Light k (1-based) is the texture "map_<episode>_light_<k>".
    virtual int lightsCount() const { return 0; }

    const std::vector<platform::Image*>& stars() const { return _stars; }
    const std::vector<platform::Image*>& lights() const { return _lights; }
    const std::vector<platform::MovieClip*>& movies() const { return _movies; }

    // What the layer has on a clock now: its clips and the tweens of its children. A count of a
    // clock's objects that must not depend on the moment of the map's cycles leaves these out.
    size_t heldBy(const platform::Juggler& clock) const;

    const char* typeName() const override { return "BaseMapAnimationLayer"; }

  protected:
    // Builds the content and starts it; empty here.
    virtual void init() {}

    void addStars();
    void blinkStars();
    void onStarsComplete(const platform::Tween& tween, platform::Image* star, bool isLast);
    void addLights();
    void blinkLightning();
    void onLightComplete(const platform::Tween& tween, platform::Image* light, bool isThird);

    // A clip of the whole atlas, placed, added and playing on the global clock; null (logged) when
    // the pack has no such atlas.
    platform::MovieClip* addAndPlaySimpleMovie(const std::string& atlas, float x, float y,
                                               float fps = DEFAULT_MOVIE_FPS, bool loop = true);
    // At the end of each loop the clip stops on its first frame (hidden too, when asked) and plays
    // again after the pause the function gives; null clips are ignored.
    void replayAfterPause(platform::MovieClip* clip, std::function<double()> pause,
                          bool hideWhilePaused = false);
    void replayAfterPause(platform::MovieClip* clip, double pause, bool hideWhilePaused = false);
    // Runs fn after the delay on the global clock, unless the layer has gone first.
    void later(double seconds, std::function<void()> fn);
    // A picture added to the layer, or null (logged) when the pack lacks it.
    platform::Image* addPicture(const std::string& name, float x, float y);
    // A tween of a child on the global clock, already added; null without a clock.
    std::shared_ptr<platform::Tween> startTween(platform::DisplayObject* target, double seconds,
                                                platform::Transition transition = nullptr);
    // Advances a tween that starts a new round of an endless cycle by what the clock's step ran past
    // the end of the round before, so that the cycle keeps its period exactly.
    static void catchUp(platform::Tween& tween, int64_t lateMicros);
    // Listens to a child for as long as the layer lives.
    void listen(platform::DisplayObject* child, const std::string& type, std::function<void()> fn);

    void onDispose() override;

  private:
    void startStarCycle(int64_t lateMicros);
    void startLightCycle(int64_t lateMicros);

    int _mapId;
    std::vector<platform::Image*> _stars;
    std::vector<platform::Image*> _lights;
    std::vector<int> _lightIndex;  // the table index of each light shown (missing ones are left out)
    std::vector<platform::MovieClip*> _movies;
    std::vector<platform::CallHandle> _calls;
    std::vector<platform::Subscription> _subscriptions;
};
