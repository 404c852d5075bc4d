#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "PreloaderEvent.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Texture.h"

namespace platform {
class AssetManager;
class Image;
class MovieClip;
}  // namespace platform

// The asset store: loads the data folders at start, then hands out textures, images and clips by
// name and sets the text table of the language. Its instance sends the loading progress.
class Atlases {
  public:
    static constexpr float DEFAULT_CLIP_FPS = 24;
    static constexpr float IMAGE_ALPHA = 0.9999f;

    static Atlases& instance();
    platform::EventDispatcher<PreloaderEvent>& events() { return _events; }

    // Makes the asset manager and registers the vector faces the program carries.
    static void init();
    // The "lang" and "settings" folders: the texts of the language, and the levels, episodes and store
    // for the local server and the store's catalogue; no progress events.
    static void loadLanguageAndStaticData(std::function<void()> callback);
    // The graphics, in two queues of half the progress each; ends with 100 percent sent.
    static void loadAllGraphics(std::function<void()> callback);
    // The whole percent of the graphics load sent so far.
    static int loadedPercent() { return instance()._points / 2; }
    static void updateLanguage();

    static void addTexture(const std::string& name, platform::Texture texture);
    static platform::Texture getTexture(const std::string& name);
    // A new image of the texture with alpha 0.9999, or null when no texture has the name.
    static std::unique_ptr<platform::Image> getImageFromTexture(const std::string& name);
    // A clip of every region of the atlas in the order of their names (case aside), or null.
    static std::unique_ptr<platform::MovieClip> getClip(const std::string& atlas,
                                                        float fps = DEFAULT_CLIP_FPS);
    // A parsed JSON file of the loaded folders by its name, or null.
    static const nlohmann::json* getObject(const std::string& name);
    static platform::AssetManager* assets();

    // Disposes everything loaded and drops the instance; the exit calls it (tests too).
    static void destroyALL();

  private:
    Atlases();
    ~Atlases();
    void queueDone(std::function<void()> next);
    void progress(double ratio);

    std::unique_ptr<platform::AssetManager> _assets;
    platform::EventDispatcher<PreloaderEvent> _events;
    std::function<void()> _callback;
    unsigned _currentRation = 0;
    unsigned _progress = 0;
    int _points = 0;
    static inline Atlases* _instance = nullptr;
};
