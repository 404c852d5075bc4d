#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/MediaLoader.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

class LoaderAnimation;
namespace platform {
class Image;
class Quad;
}  // namespace platform

// The story comic that fills the lobby after a won level carrying one: the comic's earlier steps at
// once, the new step fading in, and on a touch every picture flies into the lobby's comics button.
// Each step is shown once per device; the step is marked as seen when it is asked for, so closing
// the game in the middle of it does not bring it back.
class ComicsSlides : public platform::DisplayObjectContainer {
  public:
    struct Picture {
        std::string id;
        bool notToShowInWindow = false;  // shown in the layer, left out of the book
    };
    struct Step {
        int id;
        int step;
        int level;  // the book lists the step once the player's level is above this
        std::vector<Picture> imgs;
    };
    // Every comic step, in story order.
    static const std::vector<Step> COMICS_DATA;

    static constexpr double FADE_IN_SECONDS = 0.5;
    static constexpr double ADD_DELAY_SECONDS = 1;
    static constexpr double STEP_DELAY_SECONDS = 0.5;
    static constexpr double STEP_FADE_SECONDS = 1;
    static constexpr double FLIGHT_SECONDS = 0.8;
    static constexpr float FLIGHT_SCALE = 0.2f;
    static constexpr double FADE_OUT_SECONDS = 1;
    static constexpr float VEIL_ALPHA = 0.6f;

    // The file of a comic picture, under the application directory.
    static std::string picturePath(const std::string& id);
    // The level's [comic id, step], when it carries a well-formed one.
    static std::optional<std::pair<int, int>> pairOf(const nlohmann::json& level);
    static std::string historyKey(std::pair<int, int> pair);

    // Shows the level's comic step when it has one not yet seen on this device (and marks it seen at
    // once); the callback runs when the layer has gone, or at once when there is nothing to show.
    static void checkShowNextStep(const nlohmann::json& level, const std::function<void()>& callback);
    static bool wasShownOnStep(const nlohmann::json& level);
    // Opens a layer for the step. While one is open the request is dropped and its callback runs at
    // once, so that whoever waits on it goes on.
    static void show(std::pair<int, int> pair, std::function<void()> callback);
    static void updateViewStatic();

    static ComicsSlides* instance() { return _instance.get(); }
    static void reset();  // ends the layer without its callback; for tests

    // The closing flight into the lobby's comics button, then destroy.
    void hide();
    // Ends the layer at once: tweens stopped, pictures and textures freed, the callback run once.
    void destroy();
    void updateView();

    // The pictures shown, earlier steps first, and their count n over the whole comic.
    const std::vector<platform::Image*>& pictures() const { return _shown; }
    int slotCount() const { return _slots; }
    bool listening() const { return static_cast<bool>(_touchSub); }
    platform::Quad* veil() const { return _veil; }
    LoaderAnimation* spinner() const { return _spinner.get(); }

    const char* typeName() const override { return "ComicsSlides"; }

    ComicsSlides(std::pair<int, int> pair, std::function<void()> callback);
    ~ComicsSlides() override;

  protected:
    void onDispose() override;

  private:
    struct Loaded {
        const Step* step;
        std::string id;
        platform::Texture texture;
    };
    void startLoading();
    void onPictureDone(size_t index, const MediaObject& object);
    void showPictures();
    void onStepShown();
    void stopAll();

    std::pair<int, int> _pair;
    std::function<void()> _callback;
    platform::Quad* _veil = nullptr;
    platform::DisplayObjectContainer* _stepGroup = nullptr;
    platform::Borrowed<LoaderAnimation> _spinner;
    std::vector<const Step*> _loadSteps;
    std::vector<std::string> _loadIds;
    std::vector<std::optional<Loaded>> _loaded;
    std::vector<std::shared_ptr<MediaLoader>> _loaders;
    size_t _pending = 0;
    int _slots = 0;
    std::vector<platform::Image*> _shown;
    std::vector<platform::Texture> _textures;
    platform::Subscription _touchSub;
    bool _closing = false;

    static inline std::unique_ptr<ComicsSlides> _unplaced;  // the layer in its first second
    static inline platform::Borrowed<ComicsSlides> _instance;
};
