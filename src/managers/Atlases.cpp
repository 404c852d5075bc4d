/*
 * Holds one asset manager behind a lazily made instance and fills it in two stages: texts and
 * settings first, then the graphics. The first stage passes its parsed JSON on to the language
 * table, the local server's settings and the store; the second reports its progress as events.
 * Both stages share one callback slot and one progress counter, so a load has to finish before the
 * next one starts. The lookups go straight to the manager and return an empty or null result while
 * there is none.
 */
#include "managers/Atlases.h"

#include "AppLog.h"
#include "fakeServerPkg/ModelsDB/LocalSettings.h"
#include "managers/Language.h"
#include "managers/StoreBuys.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/files/Files.h"
#include "platform/text/FontRegistry.h"

Atlases::Atlases() = default;
Atlases::~Atlases() = default;

Atlases& Atlases::instance() {
    if (!_instance) _instance = new Atlases();
    return *_instance;
}

platform::AssetManager* Atlases::assets() {
    return instance()._assets.get();
}

// Replaces any manager that already exists, together with what it holds, so the load methods call
// this only when there is none.
void Atlases::init() {
    auto& self = instance();
    AppLog::tr("[Atlases] init :: asset manager, scale 1, mipmaps on");
    self._assets = std::make_unique<platform::AssetManager>();
    const int faces =
        platform::FontRegistry::loadVectorFaces(platform::Files::appDir() / "embedded" / "fonts");
    AppLog::tr("[Atlases] init :: vector faces", faces);
}

void Atlases::loadLanguageAndStaticData(std::function<void()> callback) {
    auto& self = instance();
    if (!self._assets) init();
    self._callback = std::move(callback);
    self._assets->enqueueFolder("lang");
    self._assets->enqueueFolder("settings");
    self._assets->loadQueue(nullptr, [&self] {
        self._progress = 0;
        updateLanguage();
        // The local server plays from the settings; a missing or broken file leaves its part empty.
        const auto object = [](const char* name) -> const nlohmann::json& {
            // Static because the lambda returns a reference: a temporary would be gone before the
            // init calls read it.
            static const nlohmann::json none;
            const nlohmann::json* o = getObject(name);
            return o ? *o : none;
        };
        LocalSettings::initLevels(object("levels"));
        LocalSettings::initEpisodes(object("episodes"));
        LocalSettings::initStore(object("store"));
        StoreBuys::updateStore(object("store"));
        self._assets->purgeQueue();
        // The slot is emptied before the call, so the callback can start the next load and store
        // its own callback there without losing it.
        if (auto cb = std::exchange(self._callback, nullptr)) cb();
    });
}

void Atlases::loadAllGraphics(std::function<void()> callback) {
    auto& self = instance();
    if (!self._assets) init();
    self._callback = std::move(callback);
    self._points = 0;
    self._progress = 0;
    for (const char* folder : {"EXT1_Android_all", "atlases", "xml_atlases", "fnt"})
        self._assets->enqueueFolder(folder);
    self._assets->loadQueue([&self](double r) { self.progress(r); },
                            [&self] {
                                self.queueDone([&self] {
                                    // Queued only once the first queue is done and purged, so the
                                    // "xml" folder forms a second pass with its own 0 to 1 ratio.
                                    self._assets->enqueueFolder("xml");
                                    self._assets->loadQueue(
                                        [&self](double r) { self.progress(r); },
                                        [&self] {
                                            self.queueDone([&self] {
                                                if (auto cb = std::exchange(self._callback, nullptr)) cb();
                                            });
                                        });
                                });
                            });
}

// The counter goes back to zero between queues; otherwise progress() would ignore the second
// queue's ratios for as long as they stayed below the first one's last value.
void Atlases::queueDone(std::function<void()> next) {
    _progress = 0;
    _assets->purgeQueue();
    next();
}

void Atlases::progress(double ratio) {
    _currentRation = static_cast<unsigned>(std::clamp(ratio, 0.0, 1.0) * 100);
    // A ratio that falls back sends nothing, so the points never shrink; an equal one still sends
    // an event of 0 points.
    if (_currentRation < _progress) return;
    const int points = static_cast<int>(_currentRation - _progress);
    _progress = _currentRation;
    _points += points;
    _events.dispatch(PreloaderEvent::PRELOADER_CHANGE, PreloaderEvent::addEventData(points));
}

void Atlases::updateLanguage() {
    const auto* table = getObject("lang_" + Language::lang());
    // Without a table for the language, the text table is set from a null JSON value.
    Language::init(table ? *table : nlohmann::json());
}

// Works before any load by making a manager itself, but registers no vector faces. The load
// methods then find a manager and skip init(), so code that needs the faces calls init() first.
void Atlases::addTexture(const std::string& name, platform::Texture texture) {
    auto& self = instance();
    if (!self._assets) self._assets = std::make_unique<platform::AssetManager>();
    self._assets->addTexture(name, std::move(texture));
}

platform::Texture Atlases::getTexture(const std::string& name) {
    auto* a = assets();
    return a ? a->getTexture(name) : platform::Texture();
}

std::unique_ptr<platform::Image> Atlases::getImageFromTexture(const std::string& name) {
    auto t = getTexture(name);
    if (!t) return nullptr;
    auto img = std::make_unique<platform::Image>(std::move(t));
    // Not quite opaque, as every picture of the game has always been drawn.
    img->setAlpha(IMAGE_ALPHA);
    return img;
}

std::unique_ptr<platform::MovieClip> Atlases::getClip(const std::string& atlas, float fps) {
    auto* a = assets();
    auto frames = a ? a->atlasTextures(atlas) : std::vector<platform::Texture>{};
    if (frames.empty()) return nullptr;
    return std::make_unique<platform::MovieClip>(std::move(frames), fps);
}

const nlohmann::json* Atlases::getObject(const std::string& name) {
    auto* a = assets();
    return a ? a->getObject(name) : nullptr;
}

// Returns early so that a call without an instance doesn't create one. The load lambdas hold a
// reference to the instance, so none of them may run after this.
void Atlases::destroyALL() {
    if (!_instance) return;
    if (_instance->_assets) _instance->_assets->purge();
    delete _instance;
    _instance = nullptr;
}
