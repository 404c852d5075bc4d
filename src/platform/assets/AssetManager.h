#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Calls.h"
#include "platform/display/Texture.h"

namespace platform {

class BitmapFont;

// Loads folders of the application directory and hands out what they hold by file name without the
// extension: pictures as textures, atlases (a picture and its TextureAtlas XML) as named regions,
// bitmap fonts (registered with the text fields' font registry) and JSON files as objects.
//
// A queue loads files in turns of the runtime clock, each turn as many as about half a frame's time
// allows, so that frames are drawn while it loads; it reports its loaded ratio after each file;
// a file that is missing or broken is logged and counted as loaded, so the ratio always reaches 1
// and the queue always completes. Pictures come first, then atlas descriptions, fonts and JSON, so
// that each description finds its picture.
class AssetManager {
  public:
    using Progress = std::function<void(double ratio)>;

    AssetManager() = default;
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    // Queues every file under a folder of the application directory (recursively).
    void enqueueFolder(const std::string& folder);
    void purgeQueue();
    size_t queueLength() const { return _queue.size(); }
    // Starts the queue; progress ends with 1, and onComplete runs after it. An empty queue reports
    // 1 and completes on the next turn.
    void loadQueue(Progress onProgress, std::function<void()> onComplete = {});
    bool loading() const { return _loading; }

    void addTexture(const std::string& name, Texture texture);
    // A single texture first, else a region of any atlas; an empty texture when none has the name.
    Texture getTexture(const std::string& name) const;
    // The region names of one atlas, in the order of their names compared without regard to case.
    std::optional<std::vector<std::string>> atlasRegionNames(const std::string& atlas) const;
    std::vector<Texture> atlasTextures(const std::string& atlas) const;
    const nlohmann::json* getObject(const std::string& name) const;
    std::shared_ptr<BitmapFont> getFont(const std::string& name) const;

    // Disposes every texture and forgets everything.
    void purge();

  private:
    void step();
    void loadFile(const std::string& path);
    void loadPicture(const std::string& path, const std::string& name);
    void loadAtlas(const std::string& path, const std::string& xml);
    void loadFont(const std::string& path, const std::string& xml);

    std::vector<std::string> _queue;
    std::vector<std::string> _running;
    size_t _done = 0;
    bool _loading = false;
    Progress _onProgress;
    std::function<void()> _onComplete;
    CallHandle _next;

    std::map<std::string, Texture> _textures;
    struct Atlas {
        std::map<std::string, Texture> regions;
        std::vector<std::string> order;
    };
    std::map<std::string, Atlas> _atlases;
    std::map<std::string, nlohmann::json> _objects;
    std::map<std::string, std::shared_ptr<BitmapFont>> _fonts;
};

}  // namespace platform
